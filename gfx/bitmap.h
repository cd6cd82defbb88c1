// Pictures by resource number, drawn on a context with one of four copies (plain, partial,
// stretched, transparent with a key colour), and the off-screen composition that redraws part of
// the window in one copy so that no half-drawn state is ever seen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/draw_context.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "platform/types.h"

namespace quendal {

// Key colours (0x00BBGGRR) and label colours with a fixed role.
constexpr platform::Colour kPanelKey = 0x143910;       // roll-down panels
constexpr platform::Colour kVenuePanelKey = 0x2E571A;  // the venue selection panel
constexpr platform::Colour kCardKey = 0x6699CC;        // card fronts and backs
constexpr platform::Colour kTableKey = 0x0000FF;  // the table's buttons, captions, dealer marker
constexpr platform::Colour kLabelColour = 0xFFFFFF;
constexpr platform::Colour kDisabledLabelColour = 0x808080;

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // Replaces whatever is held by the bitmap resource `id`. On failure the bitmap is empty.
    // Answers whether an image is now held.
    bool LoadFromResource(int32_t id);
    bool IsLoaded() const { return image_ != nullptr; }

    // Takes an image of `rect`'s size, with the context's pixels inside `rect` when `copy` is
    // set (black otherwise). False, and nothing changed, when no such image can be made.
    bool CaptureFromContext(const platform::DrawContext& dc, const platform::Rect& rect, bool copy);
    // The same from the window's own pixels, always copying.
    bool CaptureFromWindow(platform::Window& window, const platform::Rect& rect);
    // Cuts `rect` out of the sprite sheet `id` into `target` (the sheet is loaded for this one
    // piece and let go again). False, leaving `target` untouched, when the sheet is missing.
    static bool CutFromResource(int32_t id, const platform::Rect& rect, Bitmap& target);

    // Each draws nothing while the bitmap is empty.
    void Draw(platform::DrawContext& dc, int x, int y) const;
    void DrawPart(platform::DrawContext& dc, int x, int y, int sx, int sy, int w, int h) const;
    void DrawStretched(platform::DrawContext& dc, int x, int y, int w, int h) const;
    // Leaves every target pixel whose image pixel equals `key` exactly as it was.
    void DrawTransparent(platform::DrawContext& dc, int x, int y, platform::Colour key) const;

    // Marks (x, y, x + width, y + height) of the window for repainting, without erasing.
    void InvalidateAt(platform::Window& window, int x, int y) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const platform::Image* GetImage() const { return image_.get(); }

  private:
    void Take(std::unique_ptr<platform::Image> image);

    std::unique_ptr<platform::Image> image_;
    int width_ = 0;
    int height_ = 0;
};

// A bitmap that may not exist at all counts as not loaded.
inline bool IsLoaded(const Bitmap* bitmap) {
    return bitmap != nullptr && bitmap->IsLoaded();
}

// Redraws `area` of the window in one copy: `draw` paints the area into an off-screen image of
// its size, in image coordinates ((0, 0) is the area's top left corner), which is then copied
// to the window. False when the image cannot be made (nothing is drawn).
bool ComposeOnWindow(platform::Window& window, const platform::Rect& area,
                     const std::function<void(platform::DrawContext&)>& draw);

}  // namespace quendal
