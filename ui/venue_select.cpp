#include "ui/venue_select.h"

#include <algorithm>

#include "gfx/popup.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

namespace {

int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace

VenueSelectPanel::~VenueSelectPanel() = default;

bool VenueSelectPanel::Create(Window& window, const Bitmap* background) {
    auto panel = std::make_unique<Bitmap>();
    if (!panel->LoadFromResource(kPanel)) return false;
    panel_ = std::move(panel);
    const Rect client = window.ClientRect();
    x_ = FloorHalf(client.right - panel_->Width());
    y_ = FloorHalf(client.bottom - panel_->Height());
    background_ = background;

    // Each entry is only its focused look; the words are part of the panel.
    buttons_ = std::make_unique<ButtonGroup>();
    buttons_->AddButton(kLocalBar, x_, y_ + 5, kLocalBar, 0, 0, 0);
    buttons_->AddButton(kCardRoom, x_, y_ + 41, kCardRoom, 0, 0, 0);
    buttons_->AddButton(kVegas, x_, y_ + 78, kVegas, 0, 0, 0);
    buttons_->AddButton(kTournament, x_, y_ + 115, kTournament, 0, 0, 0);
    buttons_->AddButton(kBack, x_, y_ + 150, kBack, 0, 0, 0);
    buttons_->FocusButton(kLocalBar, nullptr, nullptr, 0, 0);

    window.SetTimer(uint32_t(kPanel), Popup::kTickMs);
    height_ = 0;
    ready_ = false;
    return true;
}

void VenueSelectPanel::Paint(DrawContext& dc) {
    if (!panel_) return;
    if (height_ < panel_->Height()) {
        panel_->DrawStretched(dc, x_, y_, panel_->Width(), height_);
        return;
    }
    panel_->DrawTransparent(dc, x_, y_, kVenuePanelKey);
    if (buttons_) buttons_->PaintAll(dc);
}

void VenueSelectPanel::GetRect(Rect& rect) const {
    rect =
        panel_ ? Rect::FromSize(x_, y_, panel_->Width(), panel_->Height()) : Rect{x_, y_, x_, y_};
}

void VenueSelectPanel::Step(Window& window) {
    const int w = panel_->Width();
    const int h = panel_->Height();
    if (height_ == h) {
        // The last frame: rounded corners over the menu's picture, then the focused entry.
        ComposeOnWindow(window, Rect::FromSize(x_, y_, w, h), [&](DrawContext& memory) {
            if (background_) background_->DrawPart(memory, 0, 0, x_, y_, w, h);
            panel_->DrawTransparent(memory, 0, 0, kVenuePanelKey);
        });
        DrawContext dc = window.GetDC();
        buttons_->PaintAll(dc);
        window.ReleaseDC(dc);
        window.KillTimer(uint32_t(kPanel));
        ready_ = true;
        return;
    }
    height_ = std::min(h, height_ + Popup::kGrowth);
    DrawContext dc = window.GetDC();
    if (height_ == h) {
        panel_->Draw(dc, x_, y_);
    } else {
        panel_->DrawStretched(dc, x_, y_, w, height_);
    }
    window.ReleaseDC(dc);
}

ScreenCode VenueSelectPanel::HandleMessage(Window& window, uint32_t message,
                                           platform::WParam wParam, platform::LParam lParam,
                                           platform::LResult& result) {
    result = 0;
    switch (message) {
        case platform::WM_PAINT: {
            DrawContext dc = window.BeginPaint();
            Paint(dc);
            window.EndPaint(dc);
            return kHandled;
        }
        case platform::WM_TIMER:
            if (wParam != platform::WParam(kPanel) || !panel_) return kNotHandled;
            if (!ready_) Step(window);
            return kHandled;
        case platform::WM_KEYUP:
            if (!ready_ || !buttons_) return kHandled;
            switch (int(wParam)) {
                case platform::VK_DOWN:
                    buttons_->FocusNext(&window, panel_.get(), x_, y_);
                    return kHandled;
                case platform::VK_UP:
                    buttons_->FocusPrevious(&window, panel_.get(), x_, y_);
                    return kHandled;
                case platform::VK_RETURN:
                    return buttons_->FocusedId();
                case platform::VK_ESCAPE:
                    return kBack;
                default:
                    return kNotHandled;
            }
        case platform::WM_LBUTTONDOWN:
            if (ready_ && buttons_) {
                pressed_ = buttons_->HitTest(platform::LowWord(uintptr_t(lParam)),
                                             platform::HighWord(uintptr_t(lParam)));
            }
            return kHandled;
        case platform::WM_LBUTTONUP: {
            if (!ready_ || !buttons_) return kHandled;
            const int32_t hit = buttons_->HitTest(platform::LowWord(uintptr_t(lParam)),
                                                  platform::HighWord(uintptr_t(lParam)));
            const int32_t code = hit == pressed_ ? hit : 0;
            pressed_ = 0;
            return code;
        }
        default:
            return kNotHandled;
    }
}

}  // namespace quendal
