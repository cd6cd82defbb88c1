// The panels that mark the turning points of a match: the elimination question, the game-over
// panel, the start of a tournament stage and the tournament winner's trophy.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/popup.h"
#include "progress/match.h"

namespace quendal {

// Answers 226 (Yes: watch the rest of the match) or 225 (No). Escape answers Yes: the match
// goes on as it was (the table's Menu still leaves it), where No would end it for good.
class EliminatedPanel : public ButtonPopup {
  public:
    static constexpr int32_t kYes = 226;
    static constexpr int32_t kNo = 225;
    static constexpr int32_t kBitmap = 224;
    EliminatedPanel();
    ~EliminatedPanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool CreateButtons(ButtonGroup& group) override;
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
};

// Names the winner, the venue or stage and the winnings; answers 238 (Close) or 239 (Continue,
// when the tournament goes on). When the human won, the victory sounds play as it is created.
// Its one button is the only way on, so Escape answers it too once the panel is open.
class GameOverPanel : public ButtonPopup {
  public:
    static constexpr int32_t kClose = 238;
    static constexpr int32_t kContinue = 239;
    static constexpr int32_t kBitmap = 237;
    static constexpr int32_t kLevelComplete = 240;
    explicit GameOverPanel(Match& match);
    ~GameOverPanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    // The panel with the three lines (and, for a stage won, Level Complete and Continue) written
    // into its picture, so they roll down with it.
    bool Create(platform::Window& window) override;
    bool CreateButtons(ButtonGroup& group) override;
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;

    // The three lines as written; empty before Create.
    const std::array<std::wstring, 3>& Lines() const { return lines_; }

  private:
    // The panel's picture with the words on it; false when no picture could be made.
    bool ComposePicture();

    Match& match_;
    std::array<std::wstring, 3> lines_;
};

// The start of tournament stage gameLevel + 1; answers 243 (Play), also on Escape once open: Play
// is the only way on.
class StagePanel : public ButtonPopup {
  public:
    static constexpr int32_t kPlay = 243;
    static constexpr int32_t kBitmap = 242;
    explicit StagePanel(int32_t gameLevel);
    ~StagePanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    // The panel shows stage 1 at the Local Bar; stages 2 and 3 get their digit and venue
    // written over it.
    bool Create(platform::Window& window) override;
    bool CreateButtons(ButtonGroup& group) override;
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;

  private:
    int32_t gameLevel_;
};

// The trophy; closes on a tap inside it (its edges included) or on any key but the hardware
// keys, answering its bitmap number (241), even while it is still rolling down.
class TournamentWinnerPanel : public Popup {
  public:
    static constexpr int32_t kBitmap = 241;  // also the code it answers
    explicit TournamentWinnerPanel(int32_t bitmapId = kBitmap);
    ~TournamentWinnerPanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags) override;
    ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags) override;

  private:
    // Inside the panel, its right and bottom edges included.
    bool Inside(int x, int y) const;
    // Puts the table back and answers the bitmap number.
    ScreenCode Close(platform::Window& window);

    int32_t bitmapId_;
    int32_t pressed_ = 0;
};

}  // namespace quendal
