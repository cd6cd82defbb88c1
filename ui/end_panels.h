// The panels that mark the turning points of a match: the elimination question, the game-over
// panel, the start of a tournament stage and the tournament winner's trophy.
#pragma once

#include <cstdint>

#include "gfx/popup.h"
#include "progress/match.h"

namespace quendal {

// Answers 226 (Yes: watch the rest of the match) or 225 (No).
class EliminatedPanel : public ButtonPopup {
  public:
    static constexpr int32_t kYes = 226;
    static constexpr int32_t kNo = 225;
    EliminatedPanel();
    ~EliminatedPanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool CreateButtons(ButtonGroup& group) override;
};

// Names the winner, the venue or stage and the winnings; answers 238 (Close) or 239 (Continue,
// when the tournament goes on).
class GameOverPanel : public ButtonPopup {
  public:
    static constexpr int32_t kClose = 238;
    static constexpr int32_t kContinue = 239;
    explicit GameOverPanel(Match& match);
    ~GameOverPanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool CreateButtons(ButtonGroup& group) override;

  private:
    Match& match_;
};

// The start of tournament stage gameLevel + 1; answers 243 (Play).
class StagePanel : public ButtonPopup {
  public:
    static constexpr int32_t kPlay = 243;
    explicit StagePanel(int32_t gameLevel);
    ~StagePanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool CreateButtons(ButtonGroup& group) override;

  private:
    int32_t gameLevel_;
};

// The trophy; closes on a tap inside it or on a key, answering its bitmap number (241).
class TournamentWinnerPanel : public Popup {
  public:
    explicit TournamentWinnerPanel(int32_t bitmapId = 241);
    ~TournamentWinnerPanel() override;
    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;

  private:
    int32_t bitmapId_;
};

}  // namespace quendal
