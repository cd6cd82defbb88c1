/*
 * Keeps a panel's picture, its place and the height unrolled so far, and draws each stage of the
 * roll-down. Load must come first, since the snapshot and the final frame take their area from the
 * picture; the snapshot must precede the first Grow. Once Grow answers false, the owner calls
 * Compose.
 */
#include "gfx/roll_down.h"

#include <algorithm>

#include "common/floor_half.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

bool RollDown::Load(Window& window, int32_t id) {
    // Loading into a local first keeps the former picture and place when the resource fails.
    auto picture = std::make_unique<Bitmap>();
    if (!picture->LoadFromResource(id)) return false;
    picture_ = std::move(picture);
    const Rect client = window.ClientRect();
    x_ = FloorHalf(client.right - picture_->Width());
    y_ = FloorHalf(client.bottom - picture_->Height());
    return true;
}

void RollDown::TakeSnapshot(Window& window) {
    snapshot_ = std::make_unique<Bitmap>();
    snapshot_->CaptureFromWindow(window, Bounds());
}

void RollDown::Start(Window& window, uint32_t timerId) {
    window.SetTimer(timerId, kTickMs);
    height_ = 0;
}

bool RollDown::Grow(Window& window) {
    if (!picture_) return false;
    const int w = picture_->Width();
    const int h = picture_->Height();
    if (height_ == h) return false;
    // The last step is cut to fit: a picture 40 high grows to 15, 30 and 40, and the fourth tick
    // returns false.
    height_ = std::min(h, height_ + kGrowth);
    DrawContext dc = window.GetDC();
    if (height_ == h) {
        picture_->Draw(dc, x_, y_);
    } else {
        picture_->DrawStretched(dc, x_, y_, w, height_);
    }
    window.ReleaseDC(dc);
    return true;
}

void RollDown::Compose(Window& window, const std::function<void(DrawContext&)>& over) const {
    if (!picture_) return;
    ComposeOnWindow(window, Bounds(), [&](DrawContext& memory) {
        if (snapshot_) {
            snapshot_->Draw(memory, 0, 0);
        } else if (ground_) {
            // The ground covers the whole window, so the part under the panel is read from (x_,
            // y_); the snapshot, which goes before it, is already panel-sized.
            ground_->DrawPart(memory, 0, 0, x_, y_, picture_->Width(), picture_->Height());
        }
        over(memory);
    });
}

void RollDown::Compose(Window& window, platform::Colour key) const {
    // The other Compose returns early without a picture, so picture_ is set whenever this lambda
    // runs.
    Compose(window, [&](DrawContext& memory) { picture_->DrawTransparent(memory, 0, 0, key); });
}

void RollDown::PaintSqueezed(DrawContext& dc) const {
    if (picture_) picture_->DrawStretched(dc, x_, y_, picture_->Width(), height_);
}

bool RollDown::PaintUnrolling(DrawContext& dc) const {
    if (!picture_ || IsDown()) return false;
    PaintSqueezed(dc);
    return true;
}

void RollDown::PaintDown(DrawContext& dc, platform::Colour key) const {
    if (picture_) picture_->DrawTransparent(dc, x_, y_, key);
}

void RollDown::Restore(Window& window) const {
    if (!snapshot_) return;
    DrawContext dc = window.GetDC();
    snapshot_->Draw(dc, x_, y_);
    window.ReleaseDC(dc);
}

Rect RollDown::Bounds() const {
    return picture_ ? Rect::FromSize(x_, y_, picture_->Width(), picture_->Height())
                    : Rect{x_, y_, x_, y_};
}

}  // namespace quendal
