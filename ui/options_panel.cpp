#include "ui/options_panel.h"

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

int32_t SpeedOfButton(int32_t id) {
    switch (id) {
        case OptionsPanel::kSpeed0:
            return 0;
        case OptionsPanel::kSpeed2:
            return 2;
        case OptionsPanel::kSpeed3:
            return 3;
        default:
            return 1;
    }
}

int32_t ButtonOfSpeed(int32_t speed) {
    switch (speed) {
        case 0:
            return OptionsPanel::kSpeed0;
        case 2:
            return OptionsPanel::kSpeed2;
        case 3:
            return OptionsPanel::kSpeed3;
        default:
            return OptionsPanel::kSpeed1;
    }
}

}  // namespace

OptionsPanel::OptionsPanel(int32_t sound, int32_t speed) : speed_(speed), sound_(sound) {}

OptionsPanel::~OptionsPanel() = default;

ButtonGroup& OptionsPanel::RowGroup(int row) const {
    switch (row) {
        case kSoundRow:
            return *soundButtons_;
        case kSpeedRow:
            return *speedButtons_;
        default:
            return *okButtons_;
    }
}

const ButtonGroup* OptionsPanel::RowButtons(int row) const {
    if (!okButtons_) return nullptr;
    return &RowGroup(row);
}

bool OptionsPanel::Create(Window& window, const Bitmap* under) {
    auto panel = std::make_unique<Bitmap>();
    if (!panel->LoadFromResource(kPanel)) return false;
    panel_ = std::move(panel);
    const Rect client = window.ClientRect();
    x_ = FloorHalf(client.right - panel_->Width());
    y_ = FloorHalf(client.bottom - panel_->Height());
    under_ = under;

    // No normal looks: an option not in force shows only the panel's own picture.
    soundButtons_ = std::make_unique<ButtonGroup>();
    soundButtons_->AddButton(kSoundOn, x_ + 23, y_ + 51, kSoundOn, 0, 0, kSoundOn + 1);
    soundButtons_->AddButton(kSoundOff, x_ + 89, y_ + 51, kSoundOff, 0, 0, kSoundOff + 1);
    soundButtons_->FocusButton(sound_ != 0 ? kSoundOn : kSoundOff, nullptr, nullptr, 0, 0);
    mode_ = kSoundRow;

    speedButtons_ = std::make_unique<ButtonGroup>();
    const int32_t speeds[] = {kSpeed0, kSpeed1, kSpeed2, kSpeed3};
    for (int i = 0; i < 4; ++i) {
        speedButtons_->AddButton(speeds[i], x_ + 26 + 25 * i, y_ + 111, speeds[i], 0, 0,
                                 speeds[i] + 1);
    }
    speedButtons_->SelectButton(ButtonOfSpeed(speed_), nullptr, nullptr, 0, 0);

    okButtons_ = std::make_unique<ButtonGroup>();
    okButtons_->AddButton(kOk, x_, y_ + 144, kOk, 0, 0, 0);
    okButtons_->AddButton(kCancel, x_ + 55, y_ + 144, kCancel, 0, 0, 0);

    window.SetTimer(uint32_t(kPanel), Popup::kTickMs);
    height_ = 0;
    ready_ = false;
    return true;
}

void OptionsPanel::Paint(DrawContext& dc) {
    if (!panel_) return;
    if (height_ < panel_->Height()) {
        panel_->DrawStretched(dc, x_, y_, panel_->Width(), height_);
        return;
    }
    panel_->DrawTransparent(dc, x_, y_, kPanelKey);
    soundButtons_->PaintAll(dc);
    speedButtons_->PaintAll(dc);
    okButtons_->PaintAll(dc);
}

void OptionsPanel::GetRect(Rect& rect) const {
    rect =
        panel_ ? Rect::FromSize(x_, y_, panel_->Width(), panel_->Height()) : Rect{x_, y_, x_, y_};
}

void OptionsPanel::Step(Window& window) {
    const int w = panel_->Width();
    const int h = panel_->Height();
    if (height_ == h) {
        // The last frame: rounded corners over the picture behind, then the three rows.
        ComposeOnWindow(window, Rect::FromSize(x_, y_, w, h), [&](DrawContext& memory) {
            if (under_) under_->DrawPart(memory, 0, 0, x_, y_, w, h);
            panel_->DrawTransparent(memory, 0, 0, kPanelKey);
        });
        DrawContext dc = window.GetDC();
        soundButtons_->PaintAll(dc);
        speedButtons_->PaintAll(dc);
        okButtons_->PaintAll(dc);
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

void OptionsPanel::ChangeRow(Window& window, int row) {
    const Bitmap* bg = panel_.get();
    // The row giving up the keys keeps its choice in sight; the OK row keeps nothing.
    RowGroup(mode_).SetFocusedState(mode_ == kOkRow ? ButtonState::Normal : ButtonState::Selected,
                                    &window, bg, x_, y_);
    mode_ = row < kSoundRow ? kOkRow : row > kOkRow ? kSoundRow : row;
    ButtonGroup& next = RowGroup(mode_);
    if (const int32_t selected = next.SelectedId()) {
        next.FocusButton(selected, &window, bg, x_, y_);
    } else {
        next.FocusFirstSelectable(&window, bg, x_, y_);
    }
}

void OptionsPanel::ChooseSound(Window& window, int32_t id) {
    const Bitmap* bg = panel_.get();
    soundButtons_->FocusButton(id, &window, bg, x_, y_);
    if (const int32_t selected = soundButtons_->SelectedId()) {
        soundButtons_->DeselectButton(selected, &window, bg, x_, y_);
    }
    if (mode_ == kSpeedRow) {
        speedButtons_->SetFocusedState(ButtonState::Selected, &window, bg, x_, y_);
    } else {
        okButtons_->SetFocusedState(ButtonState::Normal, &window, bg, x_, y_);
    }
    mode_ = kSoundRow;
}

void OptionsPanel::ChooseSpeed(Window& window, int32_t id) {
    const Bitmap* bg = panel_.get();
    speedButtons_->FocusButton(id, &window, bg, x_, y_);
    if (const int32_t selected = speedButtons_->SelectedId()) {
        speedButtons_->DeselectButton(selected, &window, bg, x_, y_);
    }
    if (mode_ == kSoundRow) {
        soundButtons_->SetFocusedState(ButtonState::Selected, &window, bg, x_, y_);
    } else {
        okButtons_->SetFocusedState(ButtonState::Normal, &window, bg, x_, y_);
    }
    mode_ = kSpeedRow;
}

void OptionsPanel::Commit() {
    const int32_t soundInForce =
        mode_ == kSoundRow ? soundButtons_->FocusedId() : soundButtons_->SelectedId();
    const int32_t speedInForce =
        mode_ == kSpeedRow ? speedButtons_->FocusedId() : speedButtons_->SelectedId();
    sound_ = soundInForce == kSoundOn ? 1 : 0;
    speed_ = SpeedOfButton(speedInForce);
}

ScreenCode OptionsPanel::OnKey(Window& window, int key) {
    if (!ready_ || !okButtons_) return kHandled;
    switch (key) {
        case platform::VK_RIGHT:
            RowGroup(mode_).FocusNext(&window, panel_.get(), x_, y_);
            return kHandled;
        case platform::VK_LEFT:
            RowGroup(mode_).FocusPrevious(&window, panel_.get(), x_, y_);
            return kHandled;
        case platform::VK_DOWN:
            ChangeRow(window, mode_ + 1);
            return kHandled;
        case platform::VK_UP:
            ChangeRow(window, mode_ - 1);
            return kHandled;
        case platform::VK_RETURN: {
            if (mode_ != kOkRow) return kHandled;
            const int32_t id = okButtons_->FocusedId();
            if (id == kOk) Commit();
            return id;
        }
        case platform::VK_ESCAPE:
            // Cancel from any row: the options in force stay.
            return kCancel;
        default:
            return kNotHandled;
    }
}

int32_t OptionsPanel::HitTest(int px, int py) const {
    if (const int32_t hit = soundButtons_->HitTest(px, py)) return hit;
    if (const int32_t hit = speedButtons_->HitTest(px, py)) return hit;
    return okButtons_->HitTest(px, py);
}

ScreenCode OptionsPanel::HandleMessage(Window& window, uint32_t message, platform::WParam wParam,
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
            return OnKey(window, int(wParam));
        case platform::WM_TIMER:
            if (wParam != platform::WParam(kPanel) || !panel_) return kNotHandled;
            if (!ready_) Step(window);
            return kHandled;
        case platform::WM_LBUTTONDOWN:
            if (ready_ && okButtons_) {
                pressed_ = HitTest(platform::LowWord(uintptr_t(lParam)),
                                   platform::HighWord(uintptr_t(lParam)));
            }
            return kHandled;
        case platform::WM_LBUTTONUP: {
            if (!ready_ || !okButtons_) return kHandled;
            const int32_t hit = HitTest(platform::LowWord(uintptr_t(lParam)),
                                        platform::HighWord(uintptr_t(lParam)));
            const int32_t id = hit == pressed_ ? hit : 0;
            pressed_ = 0;
            switch (id) {
                case kSoundOn:
                case kSoundOff:
                    ChooseSound(window, id);
                    return kHandled;
                case kSpeed0:
                case kSpeed1:
                case kSpeed2:
                case kSpeed3:
                    ChooseSpeed(window, id);
                    return kHandled;
                case kOk:
                    Commit();
                    return kOk;
                case kCancel:
                    return kCancel;
                default:
                    return kHandled;
            }
        }
        default:
            return kNotHandled;
    }
}

}  // namespace quendal
