// Finds a screenshot of the device screen in an X screen dump: where the PNG (240 x 320, as the
// headless program writes it), every pixel magnified to a SCALE x SCALE square, appears exactly.
// Usage: screen-find DUMP.xwd SHOT.png SCALE [OUT.png]
// prints "X Y", the corner's place in the dump; with OUT.png also writes the dump as a PNG file.
// Exit 1 when it is not there (or a file cannot be read), 2 on a wrong call.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/xwd_dump.h"

namespace {

using quendal::test::Picture;

bool ReadPng(const char* file, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file)) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(size_t(out.width) * size_t(out.height));
    for (size_t i = 0; i < out.rgb.size(); ++i) {
        out.rgb[i] =
            (uint32_t(bytes[3 * i]) << 16) | (uint32_t(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    }
    return true;
}

bool WritePng(const char* file, const Picture& picture) {
    std::vector<uint8_t> bytes(picture.rgb.size() * 3);
    for (size_t i = 0; i < picture.rgb.size(); ++i) {
        bytes[3 * i] = uint8_t(picture.rgb[i] >> 16);
        bytes[3 * i + 1] = uint8_t(picture.rgb[i] >> 8);
        bytes[3 * i + 2] = uint8_t(picture.rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, file, 0, bytes.data(), 0, nullptr) != 0;
}

bool MatchesAt(const Picture& dump, const Picture& shot, int scale, int ox, int oy) {
    for (int y = 0; y < shot.height * scale; ++y) {
        for (int x = 0; x < shot.width * scale; ++x) {
            if (dump.At(ox + x, oy + y) != shot.At(x / scale, y / scale)) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc == 4 || argc == 5 ? std::atoi(argv[3]) : 0;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "usage: %s DUMP.xwd SHOT.png SCALE [OUT.png] (SCALE 1 to 16)\n",
                     argv[0]);
        return 2;
    }
    Picture dump, shot;
    std::string why;
    if (!quendal::test::ReadXwd(argv[1], dump, why)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
        return 1;
    }
    if (!ReadPng(argv[2], shot) || shot.width == 0 || shot.height == 0) {
        std::fprintf(stderr, "%s: not a PNG file\n", argv[2]);
        return 1;
    }
    if (argc == 5 && !WritePng(argv[4], dump)) {
        std::fprintf(stderr, "%s: cannot write it\n", argv[4]);
        return 1;
    }
    const int w = shot.width * scale, h = shot.height * scale;
    for (int oy = 0; oy + h <= dump.height; ++oy) {
        for (int ox = 0; ox + w <= dump.width; ++ox) {
            // The corner pixel first: almost every place fails there at once.
            if (dump.At(ox, oy) != shot.At(0, 0)) continue;
            if (MatchesAt(dump, shot, scale, ox, oy)) {
                std::printf("%d %d\n", ox, oy);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "%s at scale %d is not in %s\n", argv[2], scale, argv[1]);
    return 1;
}
