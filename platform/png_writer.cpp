/*
 * Encodes an image as PNG in memory with libpng, which hands its output piece by piece to a
 * callback that appends to the caller's vector. The vector is emptied at the start and again on
 * failure, so a false result leaves no partial data.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <memory>

namespace quendal::platform {
namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const Image& image, std::vector<unsigned char>& out) {
    out.clear();
    if (image.Width() <= 0 || image.Height() <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before setjmp: libpng reports errors by jumping back there, which would skip the
    // destructor of a vector created later.
    std::vector<png_byte> row(size_t(image.Width()) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, WriteToVector, NoFlush);
    png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* in = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            // Red is in the lowest byte, so pixel 0x00112233 is written as 33, 22, 11.
            row[size_t(x) * 3] = png_byte(in[x] & 0xFF);
            row[size_t(x) * 3 + 1] = png_byte((in[x] >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = png_byte((in[x] >> 16) & 0xFF);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace quendal::platform
