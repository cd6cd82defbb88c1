/*
 * Implements a bounds-checked pixel store whose writes through SetPixel and Fill keep only the
 * kColourMask bits.
 */
#include "platform/image.h"

#include <algorithm>

namespace quendal::platform {

std::unique_ptr<Image> Image::Create(int width, int height) {
    // Widening to int64_t before multiplying keeps a size such as 65536 x 65536 from overflowing
    // int and slipping past the limit.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return nullptr;
    return std::make_unique<Image>(width, height);
}

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), 0) {}

Colour Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
}

void Image::SetPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = c & kColourMask;
}

void Image::Fill(Colour c) {
    std::fill(pixels_.begin(), pixels_.end(), c & kColourMask);
}

}  // namespace quendal::platform
