/*
 * Runs a roll-down menu panel from a timer and turns key and pen input into the id of the chosen
 * entry. Create sets up the roll and the entries and starts the timer; each tick reaches Step
 * through OnTimer until the roll stops growing. Step then draws the finished panel and sets
 * ready_, which opens the key and pen handlers. Until then they swallow input and choose nothing.
 */
#include "ui/venue_select.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

VenueSelectPanel::~VenueSelectPanel() = default;

bool VenueSelectPanel::Create(Window& window, const Bitmap* background) {
    if (!roll_.Load(window, kPanel)) return false;
    roll_.SetGround(background);
    const int x = X();
    const int y = Y();

    // Each entry is only its focused look; the words are part of the panel.
    buttons_ = std::make_unique<ButtonGroup>();
    buttons_->AddButton(kLocalBar, x, y + 5, kLocalBar, 0, 0, 0);
    buttons_->AddButton(kCardRoom, x, y + 41, kCardRoom, 0, 0, 0);
    buttons_->AddButton(kVegas, x, y + 78, kVegas, 0, 0, 0);
    buttons_->AddButton(kTournament, x, y + 115, kTournament, 0, 0, 0);
    buttons_->AddButton(kBack, x, y + 150, kBack, 0, 0, 0);
    buttons_->FocusButton(kLocalBar, nullptr, nullptr, 0, 0);

    roll_.Start(window, uint32_t(kPanel));
    ready_ = false;
    return true;
}

void VenueSelectPanel::Paint(DrawContext& dc) {
    // While the roll is still unrolling, its partial picture is the whole paint, so no focused
    // entry shows on a half-open panel.
    if (!roll_.Picture() || roll_.PaintUnrolling(dc)) return;
    roll_.PaintDown(dc, kVenuePanelKey);
    if (buttons_) buttons_->PaintAll(dc);
}

void VenueSelectPanel::GetRect(Rect& rect) const {
    rect = roll_.Bounds();
}

void VenueSelectPanel::Step(Window& window) {
    if (roll_.Grow(window)) return;
    // The last frame: rounded corners over the menu's picture, then the focused entry.
    roll_.Compose(window, kVenuePanelKey);
    DrawContext dc = window.GetDC();
    // Must follow Compose, which would otherwise cover the focused look. buttons_ needs no null
    // test: only Create clears ready_, after making the group.
    buttons_->PaintAll(dc);
    window.ReleaseDC(dc);
    window.KillTimer(uint32_t(kPanel));
    ready_ = true;
}

ScreenCode VenueSelectPanel::OnTimer(Window& window, uint32_t timerId) {
    if (timerId != uint32_t(kPanel) || !roll_.Picture()) return kNotHandled;
    if (!ready_) Step(window);
    return kHandled;
}

ScreenCode VenueSelectPanel::OnKey(Window& window, int key, platform::LParam) {
    // ready_ starts out true, so the buttons_ test is what covers a panel not yet created.
    if (!ready_ || !buttons_) return kHandled;
    switch (key) {
        case platform::VK_DOWN:
            buttons_->FocusNext(&window, roll_.Picture(), X(), Y());
            return kHandled;
        case platform::VK_UP:
            buttons_->FocusPrevious(&window, roll_.Picture(), X(), Y());
            return kHandled;
        case platform::VK_RETURN:
            return buttons_->FocusedId();
        case platform::VK_ESCAPE:
            return kBack;
        default:
            return kNotHandled;
    }
}

ScreenCode VenueSelectPanel::OnPenDown(Window&, int x, int y, platform::WParam) {
    if (ready_ && buttons_) pressed_ = buttons_->HitTest(x, y);
    return kHandled;
}

ScreenCode VenueSelectPanel::OnPenUp(Window&, int x, int y, platform::WParam) {
    if (!ready_ || !buttons_) return kHandled;
    const int32_t hit = buttons_->HitTest(x, y);
    // An entry counts only if the pen goes down and up on it: down and up on Back gives 140, but
    // sliding off to another entry gives 0.
    const int32_t code = hit == pressed_ ? hit : 0;
    pressed_ = 0;
    return code;
}

}  // namespace quendal
