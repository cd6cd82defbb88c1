// PNG files without libpng, for the browser build (where the headless backend's screenshots
// land in the page's memory file system): 8-bit RGB, the image data in stored (uncompressed)
// deflate blocks. The same pixels always give the same bytes.
#include <algorithm>

#include "platform/png_writer.h"

namespace quendal::platform {
namespace {

// The table is filled once, on the first call, by the initialiser of `filled`. The inversion on
// entry undoes the one on exit, so an earlier result passed as `crc` continues the sum over
// further data.
uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    static const bool filled = [] {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return true;
    }();
    (void)filled;
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(v >> shift));
}

// The length counts the body alone, while the checksum covers type and body; `start` is therefore
// taken after the length has been written.
void PutChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& body) {
    PutBigEndian(out, uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

// Answers false, with `out` left empty, for an image without pixels.
bool EncodePng(const Image& image, std::vector<unsigned char>& out) {
    out.clear();
    if (image.Width() <= 0 || image.Height() <= 0) return false;
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.assign(kSignature, kSignature + sizeof kSignature);
    std::vector<unsigned char> header;
    PutBigEndian(header, uint32_t(image.Width()));
    PutBigEndian(header, uint32_t(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);

    std::vector<unsigned char> raw;  // each row: filter byte 0, then R, G, B per pixel
    // A 240 by 320 image takes 320 * 721 = 230720 bytes.
    raw.reserve(size_t(image.Height()) * (1 + size_t(image.Width()) * 3));
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0);
        const uint32_t* in = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            raw.push_back((unsigned char)(in[x] & 0xFF));
            raw.push_back((unsigned char)((in[x] >> 8) & 0xFF));
            raw.push_back((unsigned char)((in[x] >> 16) & 0xFF));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block has a 16-bit length, so 65535 is its limit: 230720 bytes become three
        // full blocks and one of 34115.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n >= raw.size();
        // Bit 0 marks the last block; the type bits stay 0 for stored data, and the rest pads to a
        // whole byte.
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 34115 (0x8543) is written 43
        // 85 BC 7A.
        z.insert(z.end(), {(unsigned char)(n & 0xFF), (unsigned char)(n >> 8),
                           (unsigned char)(~n & 0xFF), (unsigned char)((~n >> 8) & 0xFF)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32, which ends the zlib stream, is taken over the raw rows and not the block headers.
    // Unlike the block lengths it is stored high byte first.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(z, (b << 16) | a);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return true;
}

}  // namespace quendal::platform
