// The bet amount picker: a small panel that unrolls over the table and lets the human choose how
// much to bet or raise, between a minimum (also the big step) and the whole stack. It answers
// 222 (OK; the owner reads Amount() before deleting it) or 213 (Cancel), having put back the
// pixels that lay under it, so the owner need not repaint.
//
// It unrolls as a popup does (RollDown) and draws its final frame, with its buttons and the
// amount, on the tick after the last growth; input is ignored until then. The step row
// (big step down, step down, step up, big step up) and the OK row (OK, Cancel) take the focus
// in turn: mode 1 is the step row, mode 3 the OK row.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/number_display.h"
#include "gfx/roll_down.h"
#include "gfx/screen.h"
#include "gfx/sprite_button.h"
#include "platform/platform.h"

namespace quendal {

class AmountPicker : public Panel {
  public:
    static constexpr int32_t kOk = 222;
    static constexpr int32_t kCancel = 213;
    static constexpr int32_t kPanel = 223;  // the panel picture, also the id of its timer
    static constexpr int32_t kBigDown = 215;
    static constexpr int32_t kDown = 217;
    static constexpr int32_t kUp = 219;
    static constexpr int32_t kBigUp = 221;

    // The modes: keys and the pen do nothing while unrolling.
    static constexpr int kUnrolling = 0;
    static constexpr int kStepRow = 1;
    static constexpr int kOkRow = 3;

    // The amount starts at `minimum`. A negative minimum counts as 0 and a maximum below the
    // minimum as the minimum, so the amount shown is always one the owner offered.
    AmountPicker(int32_t minimum, int32_t maximum);
    ~AmountPicker() override;

    // Loads the panel, takes the pixels under it and starts unrolling; false when the panel
    // can't be loaded (the owner deletes the picker).
    bool Create(platform::Window& window);

    // Only a release counts as a key.
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    ScreenCode OnTimer(platform::Window& window, uint32_t timerId) override;
    ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags) override;
    ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags) override;
    // Unrolling: the panel squeezed into the height unrolled so far; unrolled: the panel with
    // transparent corners, both rows of buttons and the amount.
    void Paint(platform::DrawContext& dc) override;
    void GetRect(platform::Rect& rect) const override;

    int32_t Amount() const { return amount_; }
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }
    int Mode() const { return mode_; }
    int Height() const { return roll_.Height(); }
    int X() const { return roll_.X(); }
    int Y() const { return roll_.Y(); }
    const ButtonGroup* StepButtons() const { return stepButtons_.get(); }
    const ButtonGroup* OkButtons() const { return okButtons_.get(); }

  private:
    void UnrollStep(platform::Window& window);
    int32_t HitTest(int px, int py) const;

    void FocusOkRow(platform::Window& window);
    void FocusStepRow(platform::Window& window, int32_t id);
    void FocusWithinStepRow(platform::Window& window, int32_t id);
    void ApplyStep(platform::Window& window, int32_t id);
    void ShowAmount(platform::Window& window) const;
    void SetStepState(platform::Window& window, int32_t id, ButtonState state);
    RollDown roll_;
    std::unique_ptr<ButtonGroup> stepButtons_;
    std::unique_ptr<ButtonGroup> okButtons_;
    std::unique_ptr<NumberDisplay> amountDisplay_;
    int mode_ = kUnrolling;
    int32_t pressed_ = 0;
    int32_t amount_;
    int32_t minimum_;
    int32_t maximum_;
    int32_t lastStep_ = kBigUp;
};

}  // namespace quendal
