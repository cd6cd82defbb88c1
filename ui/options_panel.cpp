/*
 * Runs the options popup from unrolling to answer. Create builds one button group for each row and
 * starts the roll-down, the timer drives Step until the panel is fully open, and only then do keys
 * and pen reach the rows. mode_ names the row that holds the keys, and a choice lives in its
 * group: as the focused button while its row has the keys, as the selected one otherwise. Every
 * change of row must keep that exchange intact, because Commit relies on it to find the choices.
 * sound_ and speed_ set up the groups and change again only in Commit, so cancelling leaves them
 * as they were.
 */
#include "ui/options_panel.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

namespace {

// Any other id, including 0 when the row reports no button, counts as speed 1.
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

// Inverse of SpeedOfButton with the same fallback: a speed of 7 lights the button of speed 1, and
// Commit would then store 1.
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

// Dereferences the group unchecked, so Create must have succeeded first. Any row other than the
// two choice rows means the OK row.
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
    // Create makes okButtons_ last, so once it exists the other two groups do too; the key and pen
    // handlers test it for the same reason.
    if (!okButtons_) return nullptr;
    return &RowGroup(row);
}

bool OptionsPanel::Create(Window& window, const Bitmap* under) {
    // A failed load leaves the groups null and ready_ true, which is why the handlers check
    // okButtons_ as well as ready_.
    if (!roll_.Load(window, kPanel)) return false;
    roll_.SetGround(under);
    const int x = X();
    const int y = Y();

    // No normal looks: an option not in force shows only the panel's own picture.
    soundButtons_ = std::make_unique<ButtonGroup>();
    // Ids in the choice rows go up in twos because id + 1 is a second picture of the same button:
    // 188 and 189 for sound on.
    soundButtons_->AddButton(kSoundOn, x + 23, y + 51, kSoundOn, 0, 0, kSoundOn + 1);
    soundButtons_->AddButton(kSoundOff, x + 89, y + 51, kSoundOff, 0, 0, kSoundOff + 1);
    // No window is passed, as the panel isn't open yet; Step paints the buttons later. Any nonzero
    // sound counts as on.
    soundButtons_->FocusButton(sound_ != 0 ? kSoundOn : kSoundOff, nullptr, nullptr, 0, 0);
    mode_ = kSoundRow;

    speedButtons_ = std::make_unique<ButtonGroup>();
    const int32_t speeds[] = {kSpeed0, kSpeed1, kSpeed2, kSpeed3};
    for (int i = 0; i < 4; ++i) {
        // The four speeds stand 25 pixels apart, at x + 26, 51, 76 and 101.
        speedButtons_->AddButton(speeds[i], x + 26 + 25 * i, y + 111, speeds[i], 0, 0,
                                 speeds[i] + 1);
    }
    // Selected, not focused, because the sound row starts with the keys.
    speedButtons_->SelectButton(ButtonOfSpeed(speed_), nullptr, nullptr, 0, 0);

    okButtons_ = std::make_unique<ButtonGroup>();
    okButtons_->AddButton(kOk, x, y + 144, kOk, 0, 0, 0);
    okButtons_->AddButton(kCancel, x + 55, y + 144, kCancel, 0, 0, 0);

    roll_.Start(window, uint32_t(kPanel));
    // Shuts out keys and pen until Step has drawn the last frame.
    ready_ = false;
    return true;
}

void OptionsPanel::Paint(DrawContext& dc) {
    if (!roll_.Picture() || roll_.PaintUnrolling(dc)) return;
    roll_.PaintDown(dc, kPanelKey);
    soundButtons_->PaintAll(dc);
    speedButtons_->PaintAll(dc);
    okButtons_->PaintAll(dc);
}

void OptionsPanel::GetRect(Rect& rect) const {
    rect = roll_.Bounds();
}

void OptionsPanel::Step(Window& window) {
    // Grow answers true while the panel is still unrolling; the rest runs once, when it is done.
    if (roll_.Grow(window)) return;
    // The last frame: rounded corners over the picture behind, then the three rows.
    roll_.Compose(window, kPanelKey);
    DrawContext dc = window.GetDC();
    soundButtons_->PaintAll(dc);
    speedButtons_->PaintAll(dc);
    okButtons_->PaintAll(dc);
    window.ReleaseDC(dc);
    window.KillTimer(uint32_t(kPanel));
    ready_ = true;
}

void OptionsPanel::ChangeRow(Window& window, int row) {
    const Bitmap* bg = roll_.Picture();
    // The row giving up the keys keeps its choice in sight; the OK row keeps nothing.
    RowGroup(mode_).SetFocusedState(mode_ == kOkRow ? ButtonState::Normal : ButtonState::Selected,
                                    &window, bg, X(), Y());
    // Wraps at both ends: up from the sound row asks for -1 and gets the OK row, down from the OK
    // row asks for 3 and gets the sound row.
    mode_ = row < kSoundRow ? kOkRow : row > kOkRow ? kSoundRow : row;
    ButtonGroup& next = RowGroup(mode_);
    if (const int32_t selected = next.SelectedId()) {
        next.FocusButton(selected, &window, bg, X(), Y());
    } else {
        next.FocusFirstSelectable(&window, bg, X(), Y());
    }
}

// A pen choice also brings the keys to this row. With the keys on the speed row and sound on
// selected, a tap on sound off focuses off, deselects on, turns the focused speed into the
// selected one and sets mode_ to the sound row.
void OptionsPanel::ChooseSound(Window& window, int32_t id) {
    const Bitmap* bg = roll_.Picture();
    soundButtons_->FocusButton(id, &window, bg, X(), Y());
    if (const int32_t selected = soundButtons_->SelectedId()) {
        soundButtons_->DeselectButton(selected, &window, bg, X(), Y());
    }
    if (mode_ == kSpeedRow) {
        speedButtons_->SetFocusedState(ButtonState::Selected, &window, bg, X(), Y());
    } else {
        okButtons_->SetFocusedState(ButtonState::Normal, &window, bg, X(), Y());
    }
    mode_ = kSoundRow;
}

void OptionsPanel::ChooseSpeed(Window& window, int32_t id) {
    const Bitmap* bg = roll_.Picture();
    speedButtons_->FocusButton(id, &window, bg, X(), Y());
    if (const int32_t selected = speedButtons_->SelectedId()) {
        speedButtons_->DeselectButton(selected, &window, bg, X(), Y());
    }
    if (mode_ == kSoundRow) {
        soundButtons_->SetFocusedState(ButtonState::Selected, &window, bg, X(), Y());
    } else {
        okButtons_->SetFocusedState(ButtonState::Normal, &window, bg, X(), Y());
    }
    mode_ = kSpeedRow;
}

// Reads each choice by the state its row keeps it in. If the pen taps OK while the sound row has
// the keys, with sound off focused and button 196 selected, this stores sound 0 and speed 2.
void OptionsPanel::Commit() {
    const int32_t soundInForce =
        mode_ == kSoundRow ? soundButtons_->FocusedId() : soundButtons_->SelectedId();
    const int32_t speedInForce =
        mode_ == kSpeedRow ? speedButtons_->FocusedId() : speedButtons_->SelectedId();
    sound_ = soundInForce == kSoundOn ? 1 : 0;
    speed_ = SpeedOfButton(speedInForce);
}

ScreenCode OptionsPanel::OnKey(Window& window, int key, platform::LParam) {
    if (!ready_ || !okButtons_) return kHandled;
    switch (key) {
        case platform::VK_RIGHT:
            RowGroup(mode_).FocusNext(&window, roll_.Picture(), X(), Y());
            return kHandled;
        case platform::VK_LEFT:
            RowGroup(mode_).FocusPrevious(&window, roll_.Picture(), X(), Y());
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
            // Commit comes before the answer, so the choice is already in place when the caller
            // sees the code.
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

ScreenCode OptionsPanel::OnTimer(Window& window, uint32_t timerId) {
    // A tick that arrives after the panel is open is still taken as handled, but draws nothing.
    if (timerId != uint32_t(kPanel) || !roll_.Picture()) return kNotHandled;
    if (!ready_) Step(window);
    return kHandled;
}

ScreenCode OptionsPanel::OnPenDown(Window&, int x, int y, platform::WParam) {
    if (ready_ && okButtons_) pressed_ = HitTest(x, y);
    return kHandled;
}

ScreenCode OptionsPanel::OnPenUp(Window& window, int x, int y, platform::WParam) {
    if (!ready_ || !okButtons_) return kHandled;
    const int32_t hit = HitTest(x, y);
    // Press and release must meet on the same button: pressing 192 and letting go over 194 gives 0
    // and changes nothing.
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

}  // namespace quendal
