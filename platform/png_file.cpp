// Writing an encoded PNG to a file: the same for both encoders (libpng's on the desktop, our own
// in the browser, where there is no libpng).
#include <cstdio>

#include "platform/png_writer.h"

namespace quendal::platform {

bool WritePng(const Image& image, const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!EncodePng(image, bytes)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

}  // namespace quendal::platform
