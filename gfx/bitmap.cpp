/*
 * Holds one image with its size, fills it from a resource, a drawing context or a window, and
 * paints it. Fresh captures and cuts are finished before Take swaps them in, so a failed one
 * leaves the earlier image in place. The drawing methods do nothing while no image is held.
 */
#include "gfx/bitmap.h"

#include "platform/resources.h"

namespace quendal {

using platform::DrawContext;
using platform::Image;
using platform::Rect;

// The size is read from the member, as the parameter is empty after the move. A null image resets
// the size to 0 by 0.
void Bitmap::Take(std::unique_ptr<Image> image) {
    image_ = std::move(image);
    width_ = image_ ? image_->Width() : 0;
    height_ = image_ ? image_->Height() : 0;
}

// Unlike a failed capture, a failed load drops the image held before.
bool Bitmap::LoadFromResource(int32_t id) {
    Take(platform::LoadBitmapResource(id));
    return IsLoaded();
}

bool Bitmap::CaptureFromContext(const DrawContext& dc, const Rect& rect, bool copy) {
    std::unique_ptr<Image> image = Image::Create(rect.Width(), rect.Height());
    if (!image) return false;
    // Without copy, the image gets the size of rect but nothing is drawn into it.
    if (copy) {
        DrawContext into = DrawContext::ForImage(*image);
        into.CopyFrom(0, 0, rect.Width(), rect.Height(), dc, rect.left, rect.top);
    }
    Take(std::move(image));
    return true;
}

// The result is kept in a variable so that the context is released on failure too.
bool Bitmap::CaptureFromWindow(platform::Window& window, const Rect& rect) {
    DrawContext dc = window.GetDC();
    const bool ok = CaptureFromContext(dc, rect, true);
    window.ReleaseDC(dc);
    return ok;
}

// Only target changes, and only on success; the sheet is freed on return.
bool Bitmap::CutFromResource(int32_t id, const Rect& rect, Bitmap& target) {
    const std::unique_ptr<Image> sheet = platform::LoadBitmapResource(id);
    if (!sheet) return false;
    std::unique_ptr<Image> piece = Image::Create(rect.Width(), rect.Height());
    if (!piece) return false;
    DrawContext into = DrawContext::ForImage(*piece);
    into.Copy(0, 0, rect.Width(), rect.Height(), *sheet, rect.left, rect.top);
    target.Take(std::move(piece));
    return true;
}

void Bitmap::Draw(DrawContext& dc, int x, int y) const {
    if (image_) dc.Copy(x, y, *image_);
}

void Bitmap::DrawPart(DrawContext& dc, int x, int y, int sx, int sy, int w, int h) const {
    if (image_) dc.Copy(x, y, w, h, *image_, sx, sy);
}

void Bitmap::DrawStretched(DrawContext& dc, int x, int y, int w, int h) const {
    if (image_) dc.CopyStretched(x, y, w, h, *image_, 0, 0, width_, height_);
}

void Bitmap::DrawTransparent(DrawContext& dc, int x, int y, platform::Colour key) const {
    if (image_) dc.CopyTransparent(x, y, width_, height_, *image_, 0, 0, key);
}

void Bitmap::InvalidateAt(platform::Window& window, int x, int y) const {
    window.Invalidate(Rect::FromSize(x, y, width_, height_));
}

// Draws off screen and shows the result in one copy. The callback's coordinates start at the
// corner of area: with area at (100, 50), a point drawn at (10, 5) appears at (110, 55). If no
// image can be made, draw is not called.
bool ComposeOnWindow(platform::Window& window, const Rect& area,
                     const std::function<void(DrawContext&)>& draw) {
    std::unique_ptr<Image> image = Image::Create(area.Width(), area.Height());
    if (!image) return false;
    DrawContext memory = DrawContext::ForImage(*image);
    draw(memory);
    DrawContext dc = window.GetDC();
    dc.Copy(area.left, area.top, *image);
    window.ReleaseDC(dc);
    return true;
}

}  // namespace quendal
