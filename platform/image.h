// An off-screen image: 32-bit pixels in the window's own format (0x00BBGGRR), row-major, top row
// first. Every image is compatible with the window and with every other image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace quendal::platform {

class Image {
  public:
    // The largest image accepted (a guard against absurd sizes, not a real limit).
    static constexpr int64_t kMaxPixels = int64_t(1) << 24;

    // A new image filled with black, or nullptr when the size is not positive or too large.
    static std::unique_ptr<Image> Create(int width, int height);

    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    uint32_t* Row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint32_t* Row(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
    uint32_t* Pixels() { return pixels_.data(); }
    const uint32_t* Pixels() const { return pixels_.data(); }

    // Outside the image: 0 is answered and nothing is written.
    Colour GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Colour c);
    void Fill(Colour c);

    friend bool operator==(const Image& a, const Image& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

  private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

}  // namespace quendal::platform
