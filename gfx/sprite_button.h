// Controls: a SpriteButton is a position and up to four looks (focused, disabled, normal,
// selected bitmaps) with an optional label centred on the look. A ButtonGroup keeps buttons in
// the order they were added (the order of painting, hit testing and focus moves) with at most
// one focused, moves the focus with the keys and hit-tests the pen. A button's id is the
// resource number of its main bitmap and the code a screen answers when it is activated. Labels
// are drawn in the label fonts the button (or its group) was made with; a button made without
// them draws its look only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/bitmap.h"
#include "platform/draw_context.h"
#include "platform/platform.h"
#include "platform/types.h"

namespace quendal {

class LabelFonts;

enum class ButtonState : int32_t {
    Hidden = 0,    // not drawn, not hit, never focused
    Normal = 1,    // normal look; hit; can take the focus
    Focused = 2,   // focused look; hit
    Disabled = 3,  // disabled look, grey label; not hit, never focused by keys
    Selected = 4,  // selected look; hit; skipped by the focus moves
};

class SpriteButton {
  public:
    // Bitmap numbers of 0 mean no look. The button starts Normal when its focused or disabled
    // look loaded, Hidden otherwise. `fonts` (kept, not owned) draw the label.
    SpriteButton(int32_t id, int x, int y, int32_t focused, int32_t disabled, int32_t normal,
                 int32_t selected, std::wstring_view label = {}, const LabelFonts* fonts = nullptr);
    SpriteButton(const SpriteButton&) = delete;
    SpriteButton& operator=(const SpriteButton&) = delete;

    int32_t Id() const { return id_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    ButtonState State() const { return state_; }
    bool IsBold() const { return bold_; }
    platform::Colour TextColour() const { return textColour_; }
    // The look of a state (Hidden has none); nullptr when it is missing.
    const Bitmap* LookBitmap(ButtonState state) const;

    void SetTransparent(platform::Colour key);
    void SetBold(bool bold) { bold_ = bold; }
    // The label colour in every state but Disabled.
    void SetTextColour(platform::Colour colour) { textColour_ = colour; }
    // An empty text removes the label. With a window, the button is redrawn at once on it.
    void SetLabel(std::wstring_view text, platform::Window* window);
    const std::wstring& GetLabel() const { return label_; }

    // Marks the old and the new look for repainting (when a window is given).
    void SetState(ButtonState state, platform::Window* window);
    // Redraws at once, composing the new look over `background` (whose top left corner lies
    // at (originX, originY) on the window), so no trace of the old look is left. Without a
    // window or a background it is SetState.
    void SetStateRedraw(ButtonState state, platform::Window* window, const Bitmap* background,
                        int originX, int originY);
    // Normal (true) or Disabled (false); a Hidden button stays Hidden.
    void SetEnabled(bool enabled);
    bool IsActive() const {
        return state_ != ButtonState::Hidden && state_ != ButtonState::Disabled;
    }

    // The rectangle of the current look (see LookFor), empty at (x, y) with no bitmap at all.
    platform::Rect GetRect() const;
    // Active (Normal, Focused or Selected) and inside GetRect.
    bool HitTest(int px, int py) const;
    // The size of that state's own bitmap; 0 x 0 when missing or Hidden.
    platform::Size LookSize(ButtonState state) const;

    // Draws the current look with its label. With `captureFirst`, the look's bitmap first
    // becomes a copy of what the context shows under the button, drawn opaque from then on:
    // a caption over a picture takes that picture as its own background.
    void Paint(platform::DrawContext& dc, bool captureFirst);

  private:
    enum Slot { kFocusedSlot, kDisabledSlot, kNormalSlot, kSelectedSlot };
    Bitmap* OwnLook(ButtonState state) const;
    const Bitmap* RectLook() const;
    void DrawLook(platform::DrawContext& dc, const Bitmap* look, ButtonState state, int x,
                  int y) const;

    int32_t id_;
    const LabelFonts* fonts_;
    int x_;
    int y_;
    ButtonState state_ = ButtonState::Hidden;
    std::array<std::unique_ptr<Bitmap>, 4> looks_;
    bool bold_ = false;
    platform::Colour textColour_ = kLabelColour;
    std::wstring label_;
    bool transparent_ = false;
    platform::Colour key_ = 0;
};

class ButtonGroup {
  public:
    // Its buttons draw their labels in `fonts` (kept, not owned); a group of picture-only
    // buttons needs none.
    explicit ButtonGroup(const LabelFonts* fonts = nullptr) : fonts_(fonts) {}
    ButtonGroup(const ButtonGroup&) = delete;
    ButtonGroup& operator=(const ButtonGroup&) = delete;

    SpriteButton* AddButton(int32_t id, int x, int y, int32_t focused, int32_t disabled,
                            int32_t normal, int32_t selected, std::wstring_view label = {});

    // The first button with that id, or nullptr.
    SpriteButton* Find(int32_t id) const;
    SpriteButton* At(int index) const;
    int Count() const { return int(buttons_.size()); }

    void PaintAll(platform::DrawContext& dc) const;
    // Id of the first button hit, 0 for none.
    int32_t HitTest(int px, int py) const;
    int32_t FocusedId() const;
    int32_t SelectedId() const;
    bool IsButtonActive(int32_t id) const;
    bool AnyActive() const;
    void EnableAll(bool enabled);
    void EnableButton(int32_t id, bool enabled);
    // Without redraw; `enable` also makes the button Normal.
    void SetButtonLabel(int32_t id, std::wstring_view text, bool enable);
    // nullptr when there is no such button.
    const std::wstring* GetButtonLabel(int32_t id) const;

    // In each of these, the window, the background and its origin are passed on to
    // SetStateRedraw (see there); a null window or background only changes states and marks.

    // `id` takes the focus whatever its state; every other focused button becomes Normal.
    // Answers the position of the first button that lost the focus, or -1. An id no button has
    // removes the focus from all.
    int FocusButton(int32_t id, platform::Window* window, const Bitmap* background, int originX,
                    int originY);
    void SetButtonState(int32_t id, ButtonState state, platform::Window* window,
                        const Bitmap* background, int originX, int originY);
    void SelectButton(int32_t id, platform::Window* window, const Bitmap* background, int originX,
                      int originY);
    void DeselectButton(int32_t id, platform::Window* window, const Bitmap* background, int originX,
                        int originY);
    void SetFocusedState(ButtonState state, platform::Window* window, const Bitmap* background,
                         int originX, int originY);
    // The focus moves to the next (previous) Normal button, wrapping round when a button had it;
    // Hidden, Disabled and Selected buttons are skipped, and nothing changes when no other
    // button can take the focus.
    void FocusNext(platform::Window* window, const Bitmap* background, int originX, int originY);
    void FocusPrevious(platform::Window* window, const Bitmap* background, int originX,
                       int originY);
    // Focuses the first (last) button that is Normal, unless the one found is already Focused.
    void FocusFirstSelectable(platform::Window* window, const Bitmap* background, int originX,
                              int originY);
    void FocusLastSelectable(platform::Window* window, const Bitmap* background);

  private:
    // Redraws button `from` (when there is one) as Normal and button `to` as Focused.
    void MoveFocus(int from, int to, platform::Window* window, const Bitmap* background,
                   int originX, int originY);

    const LabelFonts* fonts_;
    std::vector<std::unique_ptr<SpriteButton>> buttons_;
};

}  // namespace quendal
