// Reads pixels out of an X screen dump (the XWD format that `xwd -root` writes).
// Usage: xwd-probe FILE X Y [X Y ...]   prints each pixel as RRGGBB on its own line.
// Exit 1 when the file is not a dump it understands or a point lies outside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t Big32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
           uint32_t(d[at + 3]);
}

// The colour component under `mask`, scaled to 8 bits.
uint32_t Component(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s FILE X Y [X Y ...]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (d.size() < 100 || Big32(d, 4) != 7) {
        std::fprintf(stderr, "%s: not an XWD dump\n", argv[1]);
        return 1;
    }
    const uint32_t headerSize = Big32(d, 0);
    const uint32_t format = Big32(d, 8);
    const uint32_t width = Big32(d, 16);
    const uint32_t height = Big32(d, 20);
    const uint32_t byteOrder = Big32(d, 28);
    const uint32_t bitsPerPixel = Big32(d, 44);
    const uint32_t bytesPerLine = Big32(d, 48);
    const uint32_t masks[3] = {Big32(d, 56), Big32(d, 60), Big32(d, 64)};
    const uint32_t colours = Big32(d, 76);
    const size_t data = size_t(headerSize) + size_t(colours) * 12;
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
        data + size_t(height) * bytesPerLine > d.size()) {
        std::fprintf(stderr, "%s: only true-colour dumps of 24 or 32 bits are read\n", argv[1]);
        return 1;
    }
    const size_t bytes = bitsPerPixel / 8;
    for (int i = 2; i + 1 < argc; i += 2) {
        const long x = std::strtol(argv[i], nullptr, 10);
        const long y = std::strtol(argv[i + 1], nullptr, 10);
        if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) {
            std::fprintf(stderr, "%ld,%ld lies outside the %ux%u screen\n", x, y, width, height);
            return 1;
        }
        const size_t at = data + size_t(y) * bytesPerLine + size_t(x) * bytes;
        uint32_t pixel = 0;
        for (size_t b = 0; b < bytes; ++b) {
            const uint32_t byte = d[at + b];
            pixel |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
        }
        std::printf("%02X%02X%02X\n", Component(pixel, masks[0]), Component(pixel, masks[1]),
                    Component(pixel, masks[2]));
    }
    return 0;
}
