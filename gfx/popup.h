// Roll-down panels. A Popup is a small modal panel centred in the window that unrolls from its
// top edge (RollDown: 15 pixels every 5 ms) over a snapshot of what the window showed when it
// was created; on the tick after the last growth it draws its final frame (corners transparent
// over the snapshot) and opens. Until then all input is swallowed. Erase puts the snapshot back, so
// the popup vanishes without its owner repainting. A ButtonPopup adds buttons whose ids are the
// codes it answers.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/roll_down.h"
#include "gfx/screen.h"
#include "gfx/sprite_button.h"
#include "platform/platform.h"

namespace quendal {

class Popup : public Panel {
  public:
    static constexpr int kGrowth = RollDown::kGrowth;
    static constexpr uint32_t kTickMs = RollDown::kTickMs;

    ~Popup() override = default;

    // Opened: the panel with transparent corners; unrolling: the panel squeezed into the height
    // unrolled so far (nothing before the first tick).
    void Paint(platform::DrawContext& dc) override;
    void GetRect(platform::Rect& rect) const override;

    // The panel's resource number, which is also the id of its timer.
    virtual int32_t BitmapId() const = 0;
    virtual platform::Colour KeyColor() const = 0;
    // Loads the panel, centres it, takes the snapshot and starts the timer. False when the
    // panel can't be loaded (nothing is shown).
    virtual bool Create(platform::Window& window);
    // One roll-down step; -1 for a timer that isn't this popup's.
    ScreenCode OnTimer(platform::Window& window, uint32_t timerId) override;

    // Draws the snapshot back where the panel is, at once.
    void Erase(platform::Window& window);

    int X() const { return roll_.X(); }
    int Y() const { return roll_.Y(); }
    int Height() const { return roll_.Height(); }
    bool IsOpened() const { return opened_; }
    const Bitmap* Panel() const { return roll_.Picture(); }
    const Bitmap* Under() const { return roll_.Snapshot(); }

  protected:
    Popup() = default;
    // A popup that composes its own picture (words written over the loaded panel) hands it over
    // here (same size), after Create and before the first tick, so the picture rolls down whole.
    void ReplacePanel(std::unique_ptr<Bitmap> panel) { roll_.Replace(std::move(panel)); }

  private:
    RollDown roll_;
    bool opened_ = false;
};

class ButtonPopup : public Popup {
  public:
    ~ButtonPopup() override = default;

    // Also the buttons, once opened.
    void Paint(platform::DrawContext& dc) override;
    // Popup's Create, then the buttons; the first selectable one is focused when none is.
    bool Create(platform::Window& window) override;
    // Right and left move the focus, Enter answers the focused button's id (erasing the popup
    // first); every key is swallowed while unrolling.
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags) override;
    // Answers the id of the button under the pen when it is the one pressed (erasing the popup
    // first), else 0.
    ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags) override;

    // Adds the popup's buttons, placed relative to (X(), Y()); may focus one.
    virtual bool CreateButtons(ButtonGroup& group) = 0;

    ButtonGroup* Buttons() const { return buttons_.get(); }
    int32_t Pressed() const { return pressed_; }

  protected:
    ButtonPopup() = default;

  private:
    int32_t pressed_ = 0;
    std::unique_ptr<ButtonGroup> buttons_;
};

}  // namespace quendal
