// The options: sound on or off and one of four game speeds (0 slowest to 3 fastest, shown as 1
// to 4), opened by the menu's Options over the menu's picture. It unrolls as a popup does
// (RollDown) and answers 200 (OK: Sound() and Speed() then hold the choice) or 201
// (Cancel). Three rows share the keys in turn (sound, speed, OK and Cancel): up and down change
// rows, left and right move inside one. In a choice row the option in force is drawn focused
// (blue) while the row has the keys and selected (red) otherwise.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/roll_down.h"
#include "gfx/screen.h"
#include "gfx/sprite_button.h"
#include "ui/screen_codes.h"

namespace quendal {

class OptionsPanel : public Panel {
  public:
    static constexpr int32_t kPanel = 187;  // also the id of its roll-down timer
    static constexpr int32_t kSoundOn = 188;
    static constexpr int32_t kSoundOff = 190;
    static constexpr int32_t kSpeed0 = 192;
    static constexpr int32_t kSpeed1 = 194;
    static constexpr int32_t kSpeed2 = 196;
    static constexpr int32_t kSpeed3 = 198;
    static constexpr int32_t kOk = ShellCode::OptionsStored;
    static constexpr int32_t kCancel = 201;

    enum Row { kSoundRow = 0, kSpeedRow = 1, kOkRow = 2 };

    // The options in force; a speed outside 0 to 3 is taken as 1.
    OptionsPanel(int32_t sound, int32_t speed);
    ~OptionsPanel() override;

    // Loads the panel, places it in the middle of the window, sets up the rows from the options
    // and starts unrolling; `under` is the picture behind the panel (not owned). False when the
    // panel can't be loaded.
    bool Create(platform::Window& window, const Bitmap* under);

    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    ScreenCode OnTimer(platform::Window& window, uint32_t timerId) override;
    ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags) override;
    ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags) override;
    void Paint(platform::DrawContext& dc) override;
    void GetRect(platform::Rect& rect) const override;

    // The choice, valid after OK.
    int32_t Sound() const { return sound_; }
    int32_t Speed() const { return speed_; }

    int X() const { return roll_.X(); }
    int Y() const { return roll_.Y(); }
    int Height() const { return roll_.Height(); }
    bool IsReady() const { return ready_; }
    int Mode() const { return mode_; }
    const ButtonGroup* RowButtons(int row) const;

  private:
    ButtonGroup& RowGroup(int row) const;
    void Step(platform::Window& window);
    void ChangeRow(platform::Window& window, int row);
    void ChooseSound(platform::Window& window, int32_t id);
    void ChooseSpeed(platform::Window& window, int32_t id);
    void Commit();
    int32_t HitTest(int px, int py) const;

    RollDown roll_;
    std::unique_ptr<ButtonGroup> soundButtons_;
    std::unique_ptr<ButtonGroup> speedButtons_;
    std::unique_ptr<ButtonGroup> okButtons_;
    int mode_ = kSoundRow;
    int32_t pressed_ = 0;
    bool ready_ = true;
    int32_t speed_;
    int32_t sound_;
};

}  // namespace quendal
