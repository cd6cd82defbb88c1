// The choice of venue, opened by New Game: a panel that unrolls over the menu as a popup does
// (RollDown), listing Local Bar, Card Room, Vegas, Tournament and Back. It answers the chosen
// entry's id: 142 Local Bar, 141 Card Room, 144 Vegas, 143 Tournament, 140 Back. Its last frame is
// drawn over the menu's own picture; it never restores what lay under it (the menu repaints).
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/roll_down.h"
#include "gfx/screen.h"
#include "gfx/sprite_button.h"
#include "ui/screen_codes.h"

namespace quendal {

class VenueSelectPanel : public Panel {
  public:
    static constexpr int32_t kPanel = 139;  // also the id of its roll-down timer
    static constexpr int32_t kBack = 140;
    static constexpr int32_t kCardRoom = ShellCode::NewGameCardRoom;
    static constexpr int32_t kLocalBar = ShellCode::NewGameLocalBar;
    static constexpr int32_t kTournament = ShellCode::NewGameTournament;
    static constexpr int32_t kVegas = ShellCode::NewGameVegas;

    VenueSelectPanel() = default;
    ~VenueSelectPanel() override;

    // Loads the panel, places it in the middle of the window, focuses Local Bar and starts
    // unrolling. `background` is the menu's picture (not owned), the ground of the last frame.
    // False when the panel can't be loaded.
    bool Create(platform::Window& window, const Bitmap* background);

    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    ScreenCode OnTimer(platform::Window& window, uint32_t timerId) override;
    ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags) override;
    ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags) override;
    void Paint(platform::DrawContext& dc) override;
    void GetRect(platform::Rect& rect) const override;

    int X() const { return roll_.X(); }
    int Y() const { return roll_.Y(); }
    int Height() const { return roll_.Height(); }
    bool IsReady() const { return ready_; }
    const ButtonGroup* Buttons() const { return buttons_.get(); }

  private:
    void Step(platform::Window& window);

    RollDown roll_;
    std::unique_ptr<ButtonGroup> buttons_;
    int32_t pressed_ = 0;
    bool ready_ = true;
};

}  // namespace quendal
