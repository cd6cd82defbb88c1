/*
 * Rolls a panel down on timer ticks, then lets keys and the pen step an amount between two limits
 * until OK or Cancel is answered. The mode starts as kUnrolling, which keeps keys and taps away
 * from the button groups until the last tick of UnrollStep has given one row the focus. After
 * that, keys and pen releases that step the amount meet in ApplyStep, the one place that changes
 * it and brings the enabled buttons in line. Both closing answers restore the covered pixels
 * before they go back to the caller.
 */
#include "ui/amount_picker.h"

#include <algorithm>

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

namespace {

// GetRect falls back on this size when no picture is loaded; otherwise the picture's own size
// counts.
constexpr int kPanelWidth = 150;
constexpr int kPanelHeight = 147;

// Hardware keys 1 to 4 press the step buttons left to right.
int32_t StepForHardwareKey(int key) {
    // 0 stands for no step, which works because none of the step ids is 0; OnKey then reports the
    // key as not handled.
    switch (key) {
        case platform::VK_APP1:
            return AmountPicker::kBigDown;
        case platform::VK_APP2:
            return AmountPicker::kDown;
        case platform::VK_APP3:
            return AmountPicker::kUp;
        case platform::VK_APP4:
            return AmountPicker::kBigUp;
        default:
            return 0;
    }
}

}  // namespace

// Limits of -5 and 100 become 0 and 100, and limits of 50 and 20 become 50 and 50. Each
// initialiser works from the parameters because amount_ is declared before minimum_ and is
// therefore set first, when minimum_ has no value yet.
AmountPicker::AmountPicker(int32_t minimum, int32_t maximum)
    : amount_(std::max(minimum, 0)),
      minimum_(std::max(minimum, 0)),
      maximum_(std::max(maximum, std::max(minimum, 0))) {}

AmountPicker::~AmountPicker() = default;

bool AmountPicker::Create(Window& window) {
    if (!roll_.Load(window, kPanel)) return false;
    const int x = X();
    const int y = Y();

    // Looks: focused, disabled, normal, selected. A Normal button has no look of its own: the
    // panel picture shows through.
    stepButtons_ = std::make_unique<ButtonGroup>();
    // Each step button's id is also the picture for its focused and selected looks, and the number
    // just below it is the disabled look: 215 and 214 here.
    stepButtons_->AddButton(kBigDown, x + 3, y + 48, 215, 214, 0, 215);
    stepButtons_->AddButton(kDown, x + 40, y + 48, 217, 216, 0, 217);
    stepButtons_->AddButton(kUp, x + 75, y + 48, 219, 218, 0, 219);
    stepButtons_->AddButton(kBigUp, x + 110, y + 48, 221, 220, 0, 221);
    // The amount starts at the minimum; when that is also the maximum there is nothing to step.
    stepButtons_->EnableButton(kBigDown, false);
    stepButtons_->EnableButton(kDown, false);
    if (amount_ >= maximum_) {
        stepButtons_->EnableButton(kUp, false);
        stepButtons_->EnableButton(kBigUp, false);
    }
    okButtons_ = std::make_unique<ButtonGroup>();
    // OK and Cancel have only a focused look, again numbered like the id, as neither is ever
    // disabled here.
    okButtons_->AddButton(kOk, x, y + 96, kOk, 0, 0, 0);
    okButtons_->AddButton(kCancel, x + 55, y + 96, kCancel, 0, 0, 0);

    amountDisplay_ = std::make_unique<NumberDisplay>(roll_.Picture(), x, y);

    // The covered pixels must be taken before any of the panel is drawn, or Restore would put back
    // parts of the panel itself.
    roll_.TakeSnapshot(window);
    roll_.Start(window, uint32_t(kPanel));
    mode_ = kUnrolling;
    return true;
}

void AmountPicker::Paint(DrawContext& dc) {
    // A true answer from PaintUnrolling means the panel is still partly rolled up, so the buttons
    // and the amount are held back.
    if (!roll_.Picture() || roll_.PaintUnrolling(dc)) return;
    roll_.PaintDown(dc, kPanelKey);
    stepButtons_->PaintAll(dc);
    okButtons_->PaintAll(dc);
    amountDisplay_->Show(dc, amount_);
}

void AmountPicker::GetRect(Rect& rect) const {
    const Bitmap* panel = roll_.Picture();
    rect = Rect::FromSize(X(), Y(), panel ? panel->Width() : kPanelWidth,
                          panel ? panel->Height() : kPanelHeight);
}

ScreenCode AmountPicker::OnTimer(Window& window, uint32_t timerId) {
    if (timerId != uint32_t(kPanel)) return kNotHandled;
    UnrollStep(window);
    return kHandled;
}

void AmountPicker::UnrollStep(Window& window) {
    if (!roll_.Picture() || mode_ != kUnrolling) {
        // A tick after the final frame (the timer outlived it): nothing left to unroll.
        window.KillTimer(uint32_t(kPanel));
        return;
    }
    // Grow answers true as long as the tick still had height to add, so the code below runs once,
    // on the tick after that.
    if (roll_.Grow(window)) return;
    // The final frame: the panel over what lay under it, corners transparent, in one copy; then
    // the buttons and the amount on top.
    roll_.Compose(window, kPanelKey);
    // Either branch also moves mode_ off kUnrolling, and that is what lets keys and taps in.
    // lastStep_ is still kBigUp here, so the focus starts on the big step up whenever there is
    // room to step.
    if (stepButtons_->IsButtonActive(lastStep_)) {
        FocusStepRow(window, lastStep_);
    } else {
        // Nothing to step (the minimum is the maximum): only OK and Cancel are left.
        FocusOkRow(window);
    }
    DrawContext dc = window.GetDC();
    stepButtons_->PaintAll(dc);
    okButtons_->PaintAll(dc);
    amountDisplay_->Show(dc, amount_);
    window.ReleaseDC(dc);
    window.KillTimer(uint32_t(kPanel));
}

ScreenCode AmountPicker::OnKey(Window& window, int key, platform::LParam flags) {
    // The first press of a key has this bit clear and goes back unhandled, so a press and its
    // release do not count as two steps.
    if ((flags & platform::kKeyPreviousStateBit) == 0) return kNotHandled;
    if (mode_ == kUnrolling) return kHandled;
    const bool okRow = mode_ == kOkRow;
    switch (key) {
        case platform::VK_RETURN:
            if (okRow) {
                const int32_t code = okButtons_->FocusedId();
                // With no button focused the code is 0, and the panel stays up with its snapshot
                // unused.
                if (code > 0) roll_.Restore(window);
                return code;
            }
            if (const int32_t id = stepButtons_->FocusedId(); id != 0) ApplyStep(window, id);
            return kHandled;
        case platform::VK_ESCAPE:
            // Cancel from either row.
            roll_.Restore(window);
            return kCancel;
        case platform::VK_LEFT:
            (okRow ? *okButtons_ : *stepButtons_).FocusPrevious(&window, roll_.Picture(), X(), Y());
            return kHandled;
        case platform::VK_RIGHT:
            (okRow ? *okButtons_ : *stepButtons_).FocusNext(&window, roll_.Picture(), X(), Y());
            return kHandled;
        case platform::VK_UP:
        case platform::VK_DOWN:
            // Leaving the OK row needs a step button that can take the focus. When the minimum is
            // also the maximum there is none, and the key does nothing.
            if (!okRow) {
                FocusOkRow(window);
            } else if (stepButtons_->IsButtonActive(lastStep_)) {
                FocusStepRow(window, lastStep_);
            }
            return kHandled;
        default:
            break;
    }
    const int32_t step = StepForHardwareKey(key);
    if (step == 0) return kNotHandled;
    // The key of a disabled step is still reported as handled, though it moves neither focus nor
    // amount.
    if (stepButtons_->IsButtonActive(step)) {
        // The focus goes to the button before the step is applied. ApplyStep moves it on if the
        // step disables that button; in the other order the focus would end up on a disabled one.
        if (okRow) {
            FocusStepRow(window, step);
        } else {
            FocusWithinStepRow(window, step);
        }
        ApplyStep(window, step);
    }
    return kHandled;
}

int32_t AmountPicker::HitTest(int px, int py) const {
    if (const int32_t id = stepButtons_->HitTest(px, py); id != 0) return id;
    return okButtons_->HitTest(px, py);
}

ScreenCode AmountPicker::OnPenDown(Window&, int px, int py, platform::WParam) {
    if (mode_ != kUnrolling) pressed_ = HitTest(px, py);
    return kHandled;
}

ScreenCode AmountPicker::OnPenUp(Window& window, int px, int py, platform::WParam) {
    if (mode_ == kUnrolling) return kHandled;
    const int32_t hit = HitTest(px, py);
    // The press is used up before any return below, so a later release without its own press finds
    // 0 and does nothing. Pressing one button and releasing on another also does nothing.
    const int32_t pressed = pressed_;
    pressed_ = 0;
    if (hit == 0 || hit != pressed) return kHandled;
    if (hit == kOk || hit == kCancel) {
        roll_.Restore(window);
        return hit;
    }
    if (mode_ == kOkRow) {
        FocusStepRow(window, hit);
    } else {
        FocusWithinStepRow(window, hit);
    }
    ApplyStep(window, hit);
    return kHandled;
}

void AmountPicker::FocusOkRow(Window& window) {
    // The focused id has to be read before the row is set to Normal, because afterwards no step
    // button has the focus and the way back would be lost.
    if (const int32_t focused = stepButtons_->FocusedId(); focused != 0) lastStep_ = focused;
    stepButtons_->SetFocusedState(ButtonState::Normal, &window, roll_.Picture(), X(), Y());
    okButtons_->FocusFirstSelectable(&window, roll_.Picture(), X(), Y());
    mode_ = kOkRow;
}

void AmountPicker::FocusStepRow(Window& window, int32_t id) {
    if (id == 0) id = lastStep_;
    // On the first call, from UnrollStep, the OK row has not had the focus yet, so there is
    // nothing to clear.
    if (mode_ == kOkRow) {
        okButtons_->SetFocusedState(ButtonState::Normal, &window, roll_.Picture(), X(), Y());
    }
    stepButtons_->FocusButton(id, &window, roll_.Picture(), X(), Y());
    mode_ = kStepRow;
}

void AmountPicker::FocusWithinStepRow(Window& window, int32_t id) {
    if (stepButtons_->FocusedId() == id) return;
    stepButtons_->FocusButton(id, &window, roll_.Picture(), X(), Y());
}

void AmountPicker::SetStepState(Window& window, int32_t id, ButtonState state) {
    stepButtons_->SetButtonState(id, state, &window, roll_.Picture(), X(), Y());
}

void AmountPicker::ApplyStep(Window& window, int32_t id) {
    // In 64 bits: a stack near the largest amount plus a big step must not wrap round.
    const int64_t amount = amount_;
    // With limits 20 and 50, a big step up from 40 gives 60 and is cut to 50; big steps down then
    // give 30 and, cut from 10, 20.
    int64_t next = amount;
    switch (id) {
        case kBigDown:
            next = amount - minimum_;
            break;
        case kDown:
            next = amount - 1;
            break;
        case kUp:
            next = amount + 1;
            break;
        case kBigUp:
            next = amount + minimum_;
            break;
        default:
            return;
    }
    next = std::clamp<int64_t>(next, minimum_, maximum_);
    if (next == amount) return;
    // Both limits are 32-bit values, so the clamped result fits and the cast loses nothing.
    amount_ = int32_t(next);
    ShowAmount(window);

    const auto state = [&](int32_t b) { return stepButtons_->Find(b)->State(); };
    // Each button of a pair that was Disabled comes back Normal; a focused one (the focus may
    // just have jumped onto it) keeps the focus.
    const auto enable = [&](int32_t b) {
        if (state(b) == ButtonState::Disabled) SetStepState(window, b, ButtonState::Normal);
    };
    // The step-down pair is enabled before the upper limit is looked at. With limits 20 and 30,
    // one big step up goes from 20 to 30, and the focus then jumps to a big step down that is
    // already enabled.
    if (amount_ > minimum_) {
        enable(kDown);
        enable(kBigDown);
    } else if (stepButtons_->IsButtonActive(kDown)) {
        // At the minimum the focus jumps across to the step up of the same size.
        if (state(kDown) == ButtonState::Focused) FocusWithinStepRow(window, kUp);
        if (state(kBigDown) == ButtonState::Focused) FocusWithinStepRow(window, kBigUp);
        // A button has a single state, so Disabled would overwrite Focused. The focus therefore
        // has to leave the pair first, or the row would be left without any.
        SetStepState(window, kDown, ButtonState::Disabled);
        SetStepState(window, kBigDown, ButtonState::Disabled);
    }
    if (amount_ < maximum_) {
        enable(kUp);
        enable(kBigUp);
    } else if (stepButtons_->IsButtonActive(kUp)) {
        if (state(kUp) == ButtonState::Focused) FocusWithinStepRow(window, kDown);
        if (state(kBigUp) == ButtonState::Focused) FocusWithinStepRow(window, kBigDown);
        SetStepState(window, kUp, ButtonState::Disabled);
        SetStepState(window, kBigUp, ButtonState::Disabled);
    }
}

void AmountPicker::ShowAmount(Window& window) const {
    DrawContext dc = window.GetDC();
    amountDisplay_->Show(dc, amount_);
    window.ReleaseDC(dc);
}

}  // namespace quendal
