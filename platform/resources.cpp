/*
 * Turns entries of the registered resource table into usable images and parsed waves. An unknown
 * number or an entry of another kind is reported as failure.
 */
#include "platform/resources.h"

#include <cstring>

#include "platform/resource_entry.h"

namespace quendal::platform {

std::unique_ptr<Image> LoadBitmapResource(int32_t id) {
    const ResourceEntry* entry = FindResource(id);
    if (!entry || entry->kind != ResourceKind::Bitmap || !entry->data) return nullptr;
    if (entry->width <= 0 || entry->height <= 0) return nullptr;
    // Widened before multiplying so the product is not computed in 32-bit int; a 2 x 3 bitmap
    // needs 24 bytes, and a shorter entry would be read past its end.
    const size_t needed = size_t(entry->width) * size_t(entry->height) * 4;
    if (entry->size < needed) return nullptr;
    std::unique_ptr<Image> image = Image::Create(entry->width, entry->height);
    if (!image) return nullptr;
    // Stored as R, G, B, 0 bytes: the pixel value 0x00BBGGRR read byte by byte.
    const unsigned char* p = entry->data;
    uint32_t* out = image->Pixels();
    const size_t count = size_t(entry->width) * size_t(entry->height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        // The fourth byte is skipped, leaving the pixel's top byte 0.
        out[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    return image;
}

bool LoadWaveResource(int32_t id, WaveInfo& out) {
    const ResourceEntry* entry = FindResource(id);
    if (!entry || entry->kind != ResourceKind::Wave) return false;
    return ParseWave(entry->data, entry->size, out);
}

}  // namespace quendal::platform
