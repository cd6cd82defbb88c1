#include "gfx/popup.h"

#include <algorithm>

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

namespace {

int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace

ScreenCode Popup::HandleMessage(Window& window, uint32_t message, platform::WParam wParam,
                                platform::LParam lParam, platform::LResult& result) {
    result = 0;
    switch (message) {
        case platform::WM_PAINT: {
            DrawContext dc = window.BeginPaint();
            Paint(dc);
            window.EndPaint(dc);
            return kHandled;
        }
        case platform::WM_KEYUP:
            return OnKey(window, int(wParam), lParam);
        case platform::WM_TIMER:
            return OnTimer(window, uint32_t(wParam));
        case platform::WM_LBUTTONDOWN:
            return OnPenDown(window, platform::LowWord(uintptr_t(lParam)),
                             platform::HighWord(uintptr_t(lParam)), wParam);
        case platform::WM_LBUTTONUP:
            return OnPenUp(window, platform::LowWord(uintptr_t(lParam)),
                           platform::HighWord(uintptr_t(lParam)), wParam);
        default:
            return kNotHandled;
    }
}

void Popup::Paint(DrawContext& dc) {
    if (!panel_) return;
    if (opened_) {
        panel_->DrawTransparent(dc, x_, y_, KeyColor());
    } else {
        panel_->DrawStretched(dc, x_, y_, panel_->Width(), height_);
    }
}

void Popup::GetRect(Rect& rect) const {
    rect =
        panel_ ? Rect::FromSize(x_, y_, panel_->Width(), panel_->Height()) : Rect{x_, y_, x_, y_};
}

bool Popup::Create(Window& window) {
    auto panel = std::make_unique<Bitmap>();
    if (!panel->LoadFromResource(BitmapId())) return false;
    panel_ = std::move(panel);
    const Rect client = window.ClientRect();
    x_ = FloorHalf(client.right - panel_->Width());
    y_ = FloorHalf(client.bottom - panel_->Height());
    under_ = std::make_unique<Bitmap>();
    under_->CaptureFromWindow(window, Rect::FromSize(x_, y_, panel_->Width(), panel_->Height()));
    window.SetTimer(uint32_t(BitmapId()), kTickMs);
    height_ = 0;
    opened_ = false;
    return true;
}

ScreenCode Popup::OnKey(Window&, int, platform::LParam) {
    return kNotHandled;
}

ScreenCode Popup::OnPenDown(Window&, int, int, platform::WParam) {
    return kNotHandled;
}

ScreenCode Popup::OnPenUp(Window&, int, int, platform::WParam) {
    return kNotHandled;
}

ScreenCode Popup::OnTimer(Window& window, uint32_t timerId) {
    if (!panel_ || timerId != uint32_t(BitmapId())) return kNotHandled;
    const int w = panel_->Width();
    const int h = panel_->Height();
    if (height_ == h) {
        // The final frame: the whole panel over the snapshot, corners transparent, with
        // whatever the concrete popup draws on it.
        opened_ = true;
        ComposeOnWindow(window, Rect::FromSize(x_, y_, w, h), [&](DrawContext& memory) {
            if (under_) under_->Draw(memory, 0, 0);
            memory.SetOrigin(-x_, -y_);
            Paint(memory);
            memory.SetOrigin(0, 0);
        });
        window.KillTimer(timerId);
        return kHandled;
    }
    height_ = std::min(h, height_ + kGrowth);
    DrawContext dc = window.GetDC();
    if (height_ == h) {
        panel_->Draw(dc, x_, y_);
    } else {
        panel_->DrawStretched(dc, x_, y_, w, height_);
    }
    window.ReleaseDC(dc);
    return kHandled;
}

void Popup::Erase(Window& window) {
    if (!under_) return;
    DrawContext dc = window.GetDC();
    under_->Draw(dc, x_, y_);
    window.ReleaseDC(dc);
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
    if (hit != pressed_) {
        pressed_ = 0;
        return kHandled;
    }
    if (hit != 0) Erase(window);
    pressed_ = 0;
    return hit;
}

}  // namespace quendal
