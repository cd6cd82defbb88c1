// The main menu: the title picture with six items (Continue Game, New Game, Options, Statistics,
// Instructions, Exit). It hosts one panel at a time as its child (the venue choice, the options,
// the new-game question, the statistics by venue) and passes the codes that concern the shell
// up: 104 continue, 141 to 144 a new game at a venue, 105 statistics, 200 options stored, 101
// exit. It keeps the two options (sound, speed) for its options panel.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap.h"
#include "gfx/sprite_button.h"
#include "ui/screen_api.h"

namespace quendal {

class MainMenuScreen : public MenuScreenApi {
  public:
    static constexpr int32_t kBackground = 104;
    enum Item : int32_t {
        kContinue = 1,
        kNewGame = 2,
        kOptions = 3,
        kStatistics = 4,
        kInstructions = 5,
        kExit = 6,
    };

    MainMenuScreen();
    ~MainMenuScreen() override;

    // Loads the picture and the items, New Game focused. False (and nothing drawn later but
    // the panels) when the picture is missing.
    bool Init() override;
    // Dims Continue Game without a game; with one, enables it and gives it the focus.
    void SetGameInProgress(bool inProgress) override;
    void SetOptions(int soundOn, int gameSpeed) override;
    int SoundOption() const override { return sound_; }
    int SpeedOption() const override { return speed_; }
    void ShowChild(std::unique_ptr<Screen> panel, platform::Window& window) override;

    ScreenCode HandleMessage(platform::Window& window, uint32_t message, platform::WParam wParam,
                             platform::LParam lParam, platform::LResult& result) override;

    // Draws the whole menu and, over it, the child.
    void DrawMenu(platform::DrawContext& dc) const;

    bool GameInProgress() const { return inProgress_; }
    const ButtonGroup* Items() const { return items_.get(); }
    Screen* Child() const { return child_.get(); }
    int32_t PendingVenue() const { return pendingVenue_; }

  private:
    ScreenCode Activate(platform::Window& window, int32_t id);
    ScreenCode FromChild(platform::Window& window, ScreenCode code);

    std::unique_ptr<Bitmap> background_;
    std::unique_ptr<ButtonGroup> items_;
    int32_t pressed_ = 0;
    std::unique_ptr<Screen> child_;
    int32_t pendingVenue_ = 0;
    bool inProgress_ = false;
    int sound_ = 1;
    int speed_ = 1;
};

}  // namespace quendal
