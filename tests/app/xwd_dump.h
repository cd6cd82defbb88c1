// Reading an X screen dump (the XWD format `xwd` writes) of a true-colour screen, 24 or 32 bits a
// pixel, into 0xRRGGBB pixels: for the probes that look at what the game put on the screen.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quendal::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace xwd_detail {

inline uint32_t Big32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
           uint32_t(d[at + 3]);
}

// The colour component under `mask`, scaled to 8 bits.
inline uint32_t Component(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
}

}  // namespace xwd_detail

// False, with the reason in `why`, for a file that is not such a dump.
inline bool ReadXwd(const char* file, Picture& out, std::string& why) {
    using xwd_detail::Big32;
    using xwd_detail::Component;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (d.size() < 100 || Big32(d, 4) != 7) {
        why = "not an XWD dump";
        return false;
    }
    const uint32_t width = Big32(d, 16), height = Big32(d, 20), byteOrder = Big32(d, 28);
    const uint32_t bits = Big32(d, 44), bytesPerLine = Big32(d, 48);
    const uint32_t masks[3] = {Big32(d, 56), Big32(d, 60), Big32(d, 64)};
    const size_t data = size_t(Big32(d, 0)) + size_t(Big32(d, 76)) * 12;
    if (Big32(d, 8) != 2 || (bits != 32 && bits != 24) || width > 16384 || height > 16384 ||
        data + size_t(height) * bytesPerLine > d.size()) {
        why = "only true-colour dumps of 24 or 32 bits are read";
        return false;
    }
    out.width = int(width);
    out.height = int(height);
    out.rgb.resize(size_t(width) * height);
    const size_t bytes = bits / 8;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = data + size_t(y) * bytesPerLine + size_t(x) * bytes;
            uint32_t pixel = 0;
            for (size_t b = 0; b < bytes; ++b) {
                const uint32_t byte = d[at + b];
                pixel |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
            }
            out.rgb[size_t(y) * width + x] = (Component(pixel, masks[0]) << 16) |
                                             (Component(pixel, masks[1]) << 8) |
                                             Component(pixel, masks[2]);
        }
    }
    return true;
}

}  // namespace quendal::test
