// The roll-down every panel over a screen shares, popups and the panels that are Screens of
// their own alike: the panel's picture centred in the window unrolls from its top edge,
// kGrowth pixels every kTickMs (squeezed into the height unrolled so far), lies whole and
// opaque after the last growth, and on the tick after that its owner draws the final frame:
// the ground (what lay under the panel) and the picture over it in one copy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gfx/bitmap.h"
#include "platform/platform.h"

namespace quendal {

class RollDown {
  public:
    static constexpr int kGrowth = 15;      // pixels unrolled per tick
    static constexpr uint32_t kTickMs = 5;  // period of the roll-down timer

    // Loads picture `id` and centres it in the window. False, and nothing changed, when it
    // can't be loaded.
    bool Load(platform::Window& window, int32_t id);
    // Puts another picture of the same size in the loaded one's place (a panel that writes
    // words on its picture), before the first tick, so that the whole picture rolls down.
    void Replace(std::unique_ptr<Bitmap> picture) { picture_ = std::move(picture); }
    // The ground of the final frame: a snapshot of the window under the panel, taken now...
    void TakeSnapshot(platform::Window& window);
    // ...or the owner's picture of the whole window (not owned), of which the part under the
    // panel is drawn.
    void SetGround(const Bitmap* picture) { ground_ = picture; }
    // Nothing unrolled yet; the timer `timerId` starts ticking.
    void Start(platform::Window& window, uint32_t timerId);

    // One tick: unrolls kGrowth pixels more and draws the picture so far on the window. False,
    // drawing nothing, once the whole picture is down: the final frame is due.
    bool Grow(platform::Window& window);
    // The final frame, in one copy: the ground, then `over` (in the panel's coordinates).
    void Compose(platform::Window& window,
                 const std::function<void(platform::DrawContext&)>& over) const;
    // The usual final frame: the ground, then the picture with `key` pixels transparent.
    void Compose(platform::Window& window, platform::Colour key) const;

    // The picture squeezed into the height unrolled so far (nothing before the first tick).
    void PaintSqueezed(platform::DrawContext& dc) const;
    // Until the whole picture is down, PaintSqueezed and true: nothing else of the panel is
    // drawn yet. False once it is down (or with no picture).
    bool PaintUnrolling(platform::DrawContext& dc) const;
    // The whole picture in its place, `key` pixels transparent.
    void PaintDown(platform::DrawContext& dc, platform::Colour key) const;
    // Draws the snapshot back where the panel is, at once (nothing without one).
    void Restore(platform::Window& window) const;

    // The panel's place; empty at its corner while nothing is loaded.
    platform::Rect Bounds() const;
    int X() const { return x_; }
    int Y() const { return y_; }
    int Height() const { return height_; }
    // The whole picture is down.
    bool IsDown() const { return picture_ && height_ == picture_->Height(); }
    const Bitmap* Picture() const { return picture_.get(); }
    const Bitmap* Snapshot() const { return snapshot_.get(); }

  private:
    std::unique_ptr<Bitmap> picture_;
    std::unique_ptr<Bitmap> snapshot_;
    const Bitmap* ground_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int height_ = 0;
};

}  // namespace quendal
