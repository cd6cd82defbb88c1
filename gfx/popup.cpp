/*
 * Runs a modal panel from creation through its unrolling to the answer of a button. Create loads
 * the panel and starts the timer, OnTimer passes each tick to the roll-down until that has no
 * growth left, then draws the final frame and opens the popup. ButtonPopup ignores keys and pen
 * until then.
 */
#include "gfx/popup.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

void Popup::Paint(DrawContext& dc) {
    if (opened_) {
        roll_.PaintDown(dc, KeyColor());
    } else {
        roll_.PaintSqueezed(dc);
    }
}

void Popup::GetRect(Rect& rect) const {
    rect = roll_.Bounds();
}

bool Popup::Create(Window& window) {
    if (!roll_.Load(window, BitmapId())) return false;
    // The snapshot needs the loaded panel's size and must be taken before the first tick draws
    // over the window.
    roll_.TakeSnapshot(window);
    roll_.Start(window, uint32_t(BitmapId()));
    opened_ = false;
    return true;
}

ScreenCode Popup::OnTimer(Window& window, uint32_t timerId) {
    if (!roll_.Picture() || timerId != uint32_t(BitmapId())) return kNotHandled;
    if (roll_.Grow(window)) return kHandled;
    // The final frame: the whole panel over the snapshot, corners transparent, with whatever
    // the concrete popup draws on it.
    opened_ = true;
    // Paint works in window coordinates while the image starts at the panel's corner, so the
    // origin is shifted: with X() at 40, a pixel drawn at 40 lands in column 0. opened_ is already
    // set because Paint chooses its picture by it.
    roll_.Compose(window, [&](DrawContext& memory) {
        memory.SetOrigin(-X(), -Y());
        Paint(memory);
        memory.SetOrigin(0, 0);
    });
    window.KillTimer(timerId);
    return kHandled;
}

void Popup::Erase(Window& window) {
    roll_.Restore(window);
}

// ButtonPopup

void ButtonPopup::Paint(DrawContext& dc) {
    Popup::Paint(dc);
    if (IsOpened() && buttons_) buttons_->PaintAll(dc);
}

bool ButtonPopup::Create(Window& window) {
    if (!Popup::Create(window)) return false;
    auto group = std::make_unique<ButtonGroup>();
    if (!CreateButtons(*group)) {
        // The owner deletes a popup that failed; its timer must not outlive it.
        window.KillTimer(uint32_t(BitmapId()));
        return false;
    }
    buttons_ = std::move(group);
    if (buttons_->FocusedId() == 0) buttons_->FocusFirstSelectable(nullptr, nullptr, 0, 0);
    return true;
}

ScreenCode ButtonPopup::OnKey(Window& window, int key, platform::LParam) {
    if (!IsOpened() || !buttons_) return kHandled;
    switch (key) {
        case platform::VK_RIGHT:
            buttons_->FocusNext(&window, Panel(), X(), Y());
            return kHandled;
        case platform::VK_LEFT:
            buttons_->FocusPrevious(&window, Panel(), X(), Y());
            return kHandled;
        case platform::VK_RETURN: {
            const int32_t code = buttons_->FocusedId();
            if (code > 0) Erase(window);
            return code;
        }
        default:
            return kNotHandled;
    }
}

ScreenCode ButtonPopup::OnPenDown(Window&, int x, int y, platform::WParam) {
    if (IsOpened() && buttons_) pressed_ = buttons_->HitTest(x, y);
    return kHandled;
}

ScreenCode ButtonPopup::OnPenUp(Window& window, int x, int y, platform::WParam) {
    if (!IsOpened() || !buttons_) return kHandled;
    const int32_t hit = buttons_->HitTest(x, y);
    // Pressing one button and lifting over another answers nothing. Nor does a pen that went down
    // during the unrolling, since pressed_ was then left at 0.
    if (hit != pressed_) {
        pressed_ = 0;
        return kHandled;
    }
    if (hit != 0) Erase(window);
    pressed_ = 0;
    return hit;
}

}  // namespace quendal
