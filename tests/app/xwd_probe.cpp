// Reads pixels out of an X screen dump (the XWD format that `xwd -root` writes).
// Usage: xwd-probe FILE X Y [X Y ...]   prints each pixel as RRGGBB on its own line.
// Exit 1 when the file is not a dump it understands or a point lies outside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/xwd_dump.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s FILE X Y [X Y ...]\n", argv[0]);
        return 2;
    }
    quendal::test::Picture dump;
    std::string why;
    if (!quendal::test::ReadXwd(argv[1], dump, why)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const long x = std::strtol(argv[i], nullptr, 10);
        const long y = std::strtol(argv[i + 1], nullptr, 10);
        if (x < 0 || y < 0 || x >= dump.width || y >= dump.height) {
            std::fprintf(stderr, "%ld,%ld lies outside the %dx%d screen\n", x, y, dump.width,
                         dump.height);
            return 1;
        }
        const uint32_t rgb = dump.At(int(x), int(y));
        std::printf("%02X%02X%02X\n", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    return 0;
}
