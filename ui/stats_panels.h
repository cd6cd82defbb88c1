// The statistics panels: the game's counters (opened with Stats at the table, and at the end of a
// match with endOfMatch 1) and the records by venue (opened from the main menu, with Reset).
#pragma once

#include <cstdint>

#include "gfx/popup.h"
#include "progress/match.h"

namespace quendal {

class GameStatsPanel : public ButtonPopup {
  public:
    static constexpr int32_t kClose = 228;

    GameStatsPanel(Match& match, int32_t endOfMatch);
    ~GameStatsPanel() override;

    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool CreateButtons(ButtonGroup& group) override;

    // 1 when the panel closes a finished match (its Close then leaves the table).
    int32_t EndOfMatch() const { return endOfMatch_; }

  private:
    Match& match_;
    int32_t endOfMatch_;
};

class VenueStatsPanel : public ButtonPopup {
  public:
    static constexpr int32_t kClose = 230;

    explicit VenueStatsPanel(Match& match);
    ~VenueStatsPanel() override;

    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool CreateButtons(ButtonGroup& group) override;

  private:
    Match& match_;
};

}  // namespace quendal
