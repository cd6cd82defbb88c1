// Small moves shared by the table tests: playing on until something holds, the human's answers
// through the keys or the pen, and stand-in panels made from the real panel art.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/popup.h"
#include "tests/ui/table_driver.h"
#include "ui/end_panels.h"
#include "ui/stats_panels.h"

namespace quendal::testsupport {

// A panel with the real art of one of the table's panels and buttons whose ids are its codes.
class StandInPanel : public ButtonPopup {
  public:
    struct Button {
        int32_t id;
        int x;
        int y;
    };
    StandInPanel(int32_t bitmap, std::vector<Button> buttons)
        : bitmap_(bitmap), buttons_(std::move(buttons)) {}
    int32_t BitmapId() const override { return bitmap_; }
    platform::Colour KeyColor() const override { return kPanelKey; }
    bool CreateButtons(ButtonGroup& group) override {
        for (const Button& b : buttons_) {
            group.AddButton(b.id, X() + b.x, Y() + b.y, b.id, 0, 0, 0)->SetTransparent(kPanelKey);
        }
        return true;
    }

  private:
    int32_t bitmap_;
    std::vector<Button> buttons_;
};

// Stand-ins for every panel the table opens, with a log of what was opened.
struct StandInPanels {
    std::vector<int32_t> opened;  // bitmap numbers, in order
    std::vector<int32_t> statsEndOfMatch;
    bool failStats = false;

    TablePanelMakers Makers() {
        TablePanelMakers m;
        m.gameStats = [this](Match&, int32_t endOfMatch) -> std::unique_ptr<Popup> {
            opened.push_back(GameStatsPanel::kBitmap);
            statsEndOfMatch.push_back(endOfMatch);
            if (failStats)
                return std::make_unique<StandInPanel>(9999, std::vector<StandInPanel::Button>{});
            return std::make_unique<StandInPanel>(
                GameStatsPanel::kBitmap,
                std::vector<StandInPanel::Button>{{GameStatsPanel::kClose, 76, 174}});
        };
        m.eliminated = [this]() -> std::unique_ptr<Popup> {
            opened.push_back(EliminatedPanel::kBitmap);
            return std::make_unique<StandInPanel>(
                EliminatedPanel::kBitmap,
                std::vector<StandInPanel::Button>{{EliminatedPanel::kYes, 0, 115},
                                                  {EliminatedPanel::kNo, 73, 115}});
        };
        m.gameOver = [this](Match&) -> std::unique_ptr<Popup> {
            opened.push_back(GameOverPanel::kBitmap);
            return std::make_unique<StandInPanel>(
                GameOverPanel::kBitmap,
                std::vector<StandInPanel::Button>{{GameOverPanel::kClose, 0, 142}});
        };
        m.stage = [this](int32_t) -> std::unique_ptr<Popup> {
            opened.push_back(StagePanel::kBitmap);
            return std::make_unique<StandInPanel>(
                StagePanel::kBitmap,
                std::vector<StandInPanel::Button>{{StagePanel::kPlay, 0, 117}});
        };
        m.tournamentWinner = [this]() -> std::unique_ptr<Popup> {
            opened.push_back(TournamentWinnerPanel::kBitmap);
            return std::make_unique<StandInPanel>(
                TournamentWinnerPanel::kBitmap,
                std::vector<StandInPanel::Button>{{TournamentWinnerPanel::kBitmap, 0, 0}});
        };
        return m;
    }
};

// The hardware key that presses a button of the action row: the first key for Deal, and so on.
inline int HardwareKeyOf(int32_t button) {
    return platform::VK_APP1 + (button - TableScreen::kDeal);
}

inline bool HumanToAct(TableDriver& d) {
    return d.Game().HumanToAct() && d.Offered();
}

// The human's plain answer: Deal between hands; check or call when the stack covers it, else
// all in. By hardware keys, or by the pen on the buttons.
inline void Answer(TableDriver& d, bool pen) {
    auto& row = d.screen->ActionButtons();
    int32_t id = TableScreen::kDeal;
    if (d.Game().Flow().state != FlowState::AwaitDeal) {
        if (row.IsButtonActive(TableScreen::kCall)) {
            id = TableScreen::kCall;
        } else if (row.IsButtonActive(TableScreen::kAllIn)) {
            id = TableScreen::kAllIn;
        }
    }
    if (pen) {
        d.TapButton(id);
    } else {
        d.Key(HardwareKeyOf(id));
    }
}

// Plays on (answering as above, closing panels with Enter) until `done` holds; false when it
// never did within `limit` moves.
inline bool PlayUntil(TableDriver& d, const std::function<bool()>& done, int limit = 5000,
                      bool pen = false) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (d.screen->Child()) {
            d.Run("wait 100\nkey 13");
        } else if (d.Offered()) {
            Answer(d, pen);
        } else if (d.screen->StepPeriod() > 0) {
            d.Wait(d.screen->StepPeriod());
        } else {
            return done();
        }
    }
    return false;
}

// Plays on going all in at every turn (Deal between hands, Fold when all in is not offered,
// Enter on panels) until `done` holds; false when it never did within `limit` moves.
inline bool AllInUntil(TableDriver& d, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (d.screen->Child()) {
            d.Run("wait 100\nkey 13");
        } else if (d.Offered()) {
            const bool allIn = d.screen->ActionButtons().IsButtonActive(TableScreen::kAllIn);
            d.Key(allIn ? 196 : 193);
        } else if (d.screen->StepPeriod() > 0) {
            d.Wait(d.screen->StepPeriod());
        } else {
            return done();
        }
    }
    return false;
}

}  // namespace quendal::testsupport
