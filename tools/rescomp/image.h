// A plain RGBA picture as the compiler handles it before it is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rescomp {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Straight (not premultiplied) colour with alpha, row-major, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

    uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void Set(int x, int y, uint32_t argb) {
        if (Contains(x, y)) at(x, y) = argb;
    }
    void Fill(int x, int y, int w, int h, uint32_t argb) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, argb);
    }
    // Copies src's rectangle (sx, sy, w, h) to (dx, dy), clipped to both pictures.
    void Blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (src.Contains(sx + i, sy + j)) Set(dx + i, dy + j, src.at(sx + i, sy + j));
    }
};

constexpr uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
constexpr uint32_t Opaque(Rgb c) {
    return Opaque(c.r, c.g, c.b);
}
constexpr Rgb ColourOf(uint32_t argb) {
    return Rgb{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}
constexpr uint8_t AlphaOf(uint32_t argb) {
    return uint8_t(argb >> 24);
}

}  // namespace rescomp
