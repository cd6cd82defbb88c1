/*
 * Draws buttons in one of several states and moves focus and selection among them. A button's
 * state picks the bitmap to draw and the label is centred on that bitmap, so a state without a
 * bitmap shows nothing. State changes come in three kinds: SetEnabled only stores the state,
 * SetState also marks the window areas for repainting, and SetStateRedraw draws at once over a
 * background. The group's focus and selection calls go through SetStateRedraw, while its enabling
 * calls go through SetEnabled and leave the drawing to the caller.
 */
#include "gfx/sprite_button.h"

#include <algorithm>

#include "common/floor_half.h"
#include "gfx/text.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Size;
using platform::Window;

SpriteButton::SpriteButton(int32_t id, int x, int y, int32_t focused, int32_t disabled,
                           int32_t normal, int32_t selected, std::wstring_view label,
                           const LabelFonts* fonts)
    : id_(id), fonts_(fonts), x_(x), y_(y), label_(label) {
    // Must keep the order of the Slot values, which index looks_.
    const int32_t numbers[4] = {focused, disabled, normal, selected};
    for (int slot = 0; slot < 4; ++slot) {
        if (numbers[slot] == 0) continue;
        auto bitmap = std::make_unique<Bitmap>();
        // A look that can't be loaded is no look at all.
        if (bitmap->LoadFromResource(numbers[slot])) looks_[size_t(slot)] = std::move(bitmap);
    }
    // A button given just a normal or selected look therefore starts Hidden and needs a state set
    // before it shows; SetEnabled won't do, as it leaves Hidden alone.
    if (looks_[kFocusedSlot] || looks_[kDisabledSlot]) state_ = ButtonState::Normal;
}

Bitmap* SpriteButton::OwnLook(ButtonState state) const {
    switch (state) {
        case ButtonState::Focused:
            return looks_[kFocusedSlot].get();
        case ButtonState::Disabled:
            return looks_[kDisabledSlot].get();
        case ButtonState::Normal:
            return looks_[kNormalSlot].get();
        case ButtonState::Selected:
            return looks_[kSelectedSlot].get();
        case ButtonState::Hidden:
            break;
    }
    return nullptr;
}

const Bitmap* SpriteButton::LookBitmap(ButtonState state) const {
    return OwnLook(state);
}

// Picks the bitmap that gives the button its size. Unlike OwnLook it falls back on other looks, so
// a Normal button with just a focused look draws nothing but can still be hit over that look's
// area. The disabled look is not among the fallbacks: it counts only while the button is Disabled.
const Bitmap* SpriteButton::RectLook() const {
    if (state_ == ButtonState::Focused || state_ == ButtonState::Disabled ||
        state_ == ButtonState::Selected) {
        if (const Bitmap* own = OwnLook(state_)) return own;
    }
    for (const Slot slot : {kNormalSlot, kFocusedSlot, kSelectedSlot}) {
        if (looks_[slot]) return looks_[slot].get();
    }
    return nullptr;
}

void SpriteButton::SetTransparent(platform::Colour key) {
    transparent_ = true;
    key_ = key;
}

void SpriteButton::SetLabel(std::wstring_view text, Window* window) {
    label_ = text;
    if (!window) return;
    DrawContext dc = window->GetDC();
    Paint(dc, false);
    window->ReleaseDC(dc);
}

void SpriteButton::SetState(ButtonState state, Window* window) {
    if (state == state_) return;
    // OwnLook is asked with state_, so the old look has to be marked before state_ changes. Both
    // looks are marked because their sizes may differ.
    if (window) {
        if (const Bitmap* old = OwnLook(state_)) old->InvalidateAt(*window, x_, y_);
    }
    state_ = state;
    if (window) {
        if (const Bitmap* look = OwnLook(state_)) look->InvalidateAt(*window, x_, y_);
    }
}

void SpriteButton::SetStateRedraw(ButtonState state, Window* window, const Bitmap* background,
                                  int originX, int originY) {
    if (state == state_) return;
    if (!background || !window) {
        SetState(state, window);
        return;
    }
    const Size oldSize = LookSize(state_);
    const Size newSize = LookSize(state);
    // The area must cover both looks: going from 40 x 20 to 30 x 25 composes 40 x 25, and the
    // background fills what the new look leaves free.
    const int w = std::max(oldSize.width, newSize.width);
    const int h = std::max(oldSize.height, newSize.height);
    if (w > 0 && h > 0) {
        ComposeOnWindow(*window, Rect::FromSize(x_, y_, w, h), [&](DrawContext& memory) {
            // The memory context starts at the button's corner, so the background is read from the
            // button's place within it: a button at (120, 50) over a background at (100, 40) takes
            // the part from (20, 10).
            background->DrawPart(memory, 0, 0, x_ - originX, y_ - originY, w, h);
            DrawLook(memory, OwnLook(state), state, 0, 0);
        });
    }
    state_ = state;
}

// Enabling also turns a Focused or Selected button back to Normal, so it loses the focus or
// selection.
void SpriteButton::SetEnabled(bool enabled) {
    if (state_ == ButtonState::Hidden) return;
    state_ = enabled ? ButtonState::Normal : ButtonState::Disabled;
}

Rect SpriteButton::GetRect() const {
    const Bitmap* look = RectLook();
    if (!look) return Rect{x_, y_, x_, y_};
    return Rect::FromSize(x_, y_, look->Width(), look->Height());
}

bool SpriteButton::HitTest(int px, int py) const {
    if (!IsActive()) return false;
    const Rect r = GetRect();
    // The right and bottom edges are outside, so buttons side by side don't share a column: at x
    // 10 with width 20, 29 hits and 30 does not.
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

Size SpriteButton::LookSize(ButtonState state) const {
    const Bitmap* look = OwnLook(state);
    if (!look) return {};
    return {look->Width(), look->Height()};
}

void SpriteButton::Paint(DrawContext& dc, bool captureFirst) {
    Bitmap* look = OwnLook(state_);
    if (captureFirst && look) {
        look->CaptureFromContext(dc, Rect::FromSize(x_, y_, look->Width(), look->Height()), true);
        // The captured picture has no key colour to leave out. The flag belongs to the whole
        // button, so its other looks are drawn opaque from now on too.
        transparent_ = false;
    }
    DrawLook(dc, look, state_, x_, y_);
}

void SpriteButton::DrawLook(DrawContext& dc, const Bitmap* look, ButtonState state, int x,
                            int y) const {
    if (!look) return;
    if (transparent_) {
        look->DrawTransparent(dc, x, y, key_);
    } else {
        look->Draw(dc, x, y);
    }
    if (label_.empty()) return;
    const platform::Colour colour =
        state == ButtonState::Disabled ? kDisabledLabelColour : textColour_;
    TextStyle style(dc, fonts_ ? fonts_->Get(bold_) : nullptr, colour);
    const Size size = dc.MeasureText(label_);
    // A label wider than the look sticks out evenly: 50 wide on a look of 40, it starts 5 to the
    // left of it.
    const Rect box =
        Rect::FromSize(x + FloorHalf(look->Width() - size.width),
                       y + FloorHalf(look->Height() - size.height), size.width, size.height);
    dc.DrawText(label_, box, platform::DT_NOPREFIX);
}

// ButtonGroup

SpriteButton* ButtonGroup::AddButton(int32_t id, int x, int y, int32_t focused, int32_t disabled,
                                     int32_t normal, int32_t selected, std::wstring_view label) {
    // Each button is its own heap object, so the pointer handed out stays good when the vector
    // grows.
    buttons_.push_back(std::make_unique<SpriteButton>(id, x, y, focused, disabled, normal, selected,
                                                      label, fonts_));
    return buttons_.back().get();
}

SpriteButton* ButtonGroup::Find(int32_t id) const {
    for (const auto& b : buttons_) {
        if (b->Id() == id) return b.get();
    }
    return nullptr;
}

SpriteButton* ButtonGroup::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return buttons_[size_t(index)].get();
}

void ButtonGroup::PaintAll(DrawContext& dc) const {
    for (const auto& b : buttons_) b->Paint(dc, false);
}

// Where buttons overlap, the one added first wins, although PaintAll draws later ones over it. A
// button with id 0 could not be told from a miss.
int32_t ButtonGroup::HitTest(int px, int py) const {
    for (const auto& b : buttons_) {
        if (b->HitTest(px, py)) return b->Id();
    }
    return 0;
}

int32_t ButtonGroup::FocusedId() const {
    for (const auto& b : buttons_) {
        if (b->State() == ButtonState::Focused) return b->Id();
    }
    return 0;
}

int32_t ButtonGroup::SelectedId() const {
    for (const auto& b : buttons_) {
        if (b->State() == ButtonState::Selected) return b->Id();
    }
    return 0;
}

bool ButtonGroup::IsButtonActive(int32_t id) const {
    const SpriteButton* b = Find(id);
    return b && b->IsActive();
}

bool ButtonGroup::AnyActive() const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [](const auto& b) { return b->IsActive(); });
}

void ButtonGroup::EnableAll(bool enabled) {
    for (const auto& b : buttons_) b->SetEnabled(enabled);
}

void ButtonGroup::EnableButton(int32_t id, bool enabled) {
    if (SpriteButton* b = Find(id)) b->SetEnabled(enabled);
}

void ButtonGroup::SetButtonLabel(int32_t id, std::wstring_view text, bool enable) {
    SpriteButton* b = Find(id);
    if (!b) return;
    b->SetLabel(text, nullptr);
    if (enable) b->SetEnabled(true);
}

const std::wstring* ButtonGroup::GetButtonLabel(int32_t id) const {
    const SpriteButton* b = Find(id);
    return b ? &b->GetLabel() : nullptr;
}

// Buttons are compared by pointer, so of several with the same id just the first takes the focus.
int ButtonGroup::FocusButton(int32_t id, Window* window, const Bitmap* background, int originX,
                             int originY) {
    SpriteButton* target = Find(id);
    int lost = -1;
    for (int i = 0; i < Count(); ++i) {
        SpriteButton* b = buttons_[size_t(i)].get();
        if (b == target) {
            b->SetStateRedraw(ButtonState::Focused, window, background, originX, originY);
        } else if (b->State() == ButtonState::Focused) {
            if (lost < 0) lost = i;
            b->SetStateRedraw(ButtonState::Normal, window, background, originX, originY);
        }
    }
    return lost;
}

void ButtonGroup::SetButtonState(int32_t id, ButtonState state, Window* window,
                                 const Bitmap* background, int originX, int originY) {
    if (SpriteButton* b = Find(id)) b->SetStateRedraw(state, window, background, originX, originY);
}

void ButtonGroup::SelectButton(int32_t id, Window* window, const Bitmap* background, int originX,
                               int originY) {
    SetButtonState(id, ButtonState::Selected, window, background, originX, originY);
}

void ButtonGroup::DeselectButton(int32_t id, Window* window, const Bitmap* background, int originX,
                                 int originY) {
    SetButtonState(id, ButtonState::Normal, window, background, originX, originY);
}

void ButtonGroup::SetFocusedState(ButtonState state, Window* window, const Bitmap* background,
                                  int originX, int originY) {
    for (const auto& b : buttons_) {
        if (b->State() == ButtonState::Focused) {
            b->SetStateRedraw(state, window, background, originX, originY);
            return;
        }
    }
}

// Looks forward from the button after the focused one, wrapping at the end, and stops on coming
// back to it. With Normal, Focused, Disabled the search starts at 2, skips it, wraps and picks 0.
// With nothing focused it goes once from 0 to the end.
void ButtonGroup::FocusNext(Window* window, const Bitmap* background, int originX, int originY) {
    const int n = Count();
    if (n == 0) return;
    int focused = -1;
    for (int i = 0; i < n && focused < 0; ++i) {
        if (buttons_[size_t(i)]->State() == ButtonState::Focused) focused = i;
    }
    int i = (focused < 0 || focused == n - 1) ? 0 : focused + 1;
    int target = -1;
    for (;;) {
        if (i == focused) break;
        if (buttons_[size_t(i)]->State() == ButtonState::Normal) {
            target = i;
            break;
        }
        if (++i == n) {
            // With no focused button to come back to, the loop would never end without this exit
            // when no button is Normal.
            if (focused < 0) break;
            i = 0;
        }
    }
    if (target < 0) return;
    MoveFocus(focused, target, window, background, originX, originY);
}

// The old button gives up the focus before the new one takes it, so the two are not Focused
// together at any moment. `from` may be -1, but `to` must be a valid position.
void ButtonGroup::MoveFocus(int from, int to, Window* window, const Bitmap* background, int originX,
                            int originY) {
    if (from >= 0) {
        buttons_[size_t(from)]->SetStateRedraw(ButtonState::Normal, window, background, originX,
                                               originY);
    }
    buttons_[size_t(to)]->SetStateRedraw(ButtonState::Focused, window, background, originX,
                                         originY);
}

void ButtonGroup::FocusPrevious(Window* window, const Bitmap* background, int originX,
                                int originY) {
    const int n = Count();
    int focused = -1;
    int before = -1;  // the last Normal button before the focused one
    for (int i = 0; i < n; ++i) {
        const ButtonState s = buttons_[size_t(i)]->State();
        if (s == ButtonState::Focused) {
            focused = i;
            break;
        }
        if (s == ButtonState::Normal) before = i;
    }
    // With Focused, Normal, Normal nothing comes before the focused button, so the search from the
    // end picks 2. With none focused, the loop above ran through the whole list and `before` is
    // already the last Normal button, so no wrap is needed.
    int target = before;
    if (focused >= 0 && before < 0) {
        // Wrap round: the last Normal button after the focused one.
        for (int i = n - 1; i > focused; --i) {
            if (buttons_[size_t(i)]->State() == ButtonState::Normal) {
                target = i;
                break;
            }
        }
    }
    if (target < 0) return;
    MoveFocus(focused, target, window, background, originX, originY);
}

// Whichever comes first decides: a Normal button ahead of the Focused one takes the focus from it.
void ButtonGroup::FocusFirstSelectable(Window* window, const Bitmap* background, int originX,
                                       int originY) {
    for (const auto& b : buttons_) {
        if (b->State() == ButtonState::Focused) return;
        if (b->State() == ButtonState::Normal) {
            FocusButton(b->Id(), window, background, originX, originY);
            return;
        }
    }
}

void ButtonGroup::FocusLastSelectable(Window* window, const Bitmap* background) {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        const SpriteButton& b = **it;
        if (b.State() == ButtonState::Focused) return;
        if (b.State() == ButtonState::Normal) {
            // The origin is fixed at (0, 0), so the background has to start at the window's
            // corner.
            FocusButton(b.Id(), window, background, 0, 0);
            return;
        }
    }
}

}  // namespace quendal
