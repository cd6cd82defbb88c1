// The game stored as the program ends with an end-of-match panel still open: the next start
// finds what the player was in the middle of, not a game that skipped a question or lost a
// tournament stage.
#include <gtest/gtest.h>

#include "progress/paths.h"
#include "tests/progress/temp_dir.h"
#include "tests/ui/table_play_helpers.h"
#include "ui/end_panels.h"
#include "ui/stats_panels.h"

namespace quendal {
namespace {

using testsupport::PlayUntil;
using testsupport::TableDriver;

// State passes from the first driver of a test to the second through the files in this folder: the
// first lives in an inner scope and is gone before the second is started. dir must stay declared
// ahead of session, which is built from its path, because members are initialised in declaration
// order.
struct StoredTable : ::testing::Test {
    testing::TempDir dir;
    Session session = SessionIn(dir.path());

    // A driver on the data folder: its match loads what the last one stored.
    std::unique_ptr<TableDriver> Start() {
        return std::make_unique<TableDriver>(21, true, Match::Storage::Files, session);
    }
    // Plays on until the table waits for the deal key. The helper returns void because the ASSERT
    // macros can leave only a void function.
    static void ToFirstDeal(TableDriver& d, int venue) {
        d.NewGame(venue);
        if (venue == 3) d.Run("wait 100\nkey 13");  // the stage panel's Play
        ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().flow.state == FlowState::AwaitDeal; }));
    }
    // The human's chips go to seat 1, and the question is raised as the hand's end raises it.
    static void EliminateHuman(TableDriver& d) {
        // The chips are moved, not just cleared, so the total at the table stays what it was.
        Table& t = d.Game().table;
        t.seats[1].chips += t.seats[0].chips;
        t.seats[0].chips = 0;
        d.screen->ApplyFlags(d.Window(),
                             Redraw::Eliminated | Redraw::DealButton | Redraw::StopTimer);
        ASSERT_NE(dynamic_cast<EliminatedPanel*>(d.screen->Child()), nullptr);
    }
};

TEST_F(StoredTable, AnUnansweredEliminationQuestionIsAskedAgainOnContinue) {
    {
        auto d = Start();
        ToFirstDeal(*d, 0);
        EliminateHuman(*d);
        // Stored while the question is still open: the copy on disk has to bring the question
        // back, while the match in memory keeps its spectating flag.
        ASSERT_TRUE(d->screen->StoreGame().Ok());
        EXPECT_EQ(d->Game().spectating, 1) << "storing changed the game being played";
    }
    auto next = Start();
    ASSERT_EQ(next->Game().active, 1);
    // The loaded match is active, and Resume is what has to put the question back on the screen.
    next->screen->Resume(next->Window());
    ASSERT_NE(dynamic_cast<EliminatedPanel*>(next->screen->Child()), nullptr);
    next->Run("wait 100\nkey 39\nkey 13");  // No
    ASSERT_NE(dynamic_cast<GameStatsPanel*>(next->screen->Child()), nullptr);
    next->Run("wait 100\nkey 13");
    EXPECT_EQ(next->codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(next->Game().active, 0);
}

TEST_F(StoredTable, AnAnsweredQuestionIsNotAskedAgain) {
    {
        auto d = Start();
        ToFirstDeal(*d, 0);
        EliminateHuman(*d);
        d->Run("wait 100\nkey 13");  // Yes
        ASSERT_EQ(d->screen->Child(), nullptr);
        ASSERT_TRUE(d->screen->StoreGame().Ok());
    }
    auto next = Start();
    next->screen->Resume(next->Window());
    EXPECT_EQ(next->screen->Child(), nullptr);
    // With no question left the game waits at the deal, as it did before the elimination.
    EXPECT_EQ(next->screen->ActionButtons().FocusedId(), TableScreen::kDeal);
}

TEST_F(StoredTable, NoToWatchingThenLeavingWithTheStatisticsOpenEndsTheMatch) {
    {
        auto d = Start();
        ToFirstDeal(*d, 0);
        EliminateHuman(*d);
        d->Run("wait 100\nkey 39\nkey 13");  // No
        ASSERT_NE(dynamic_cast<GameStatsPanel*>(d->screen->Child()), nullptr);
        ASSERT_TRUE(d->screen->StoreGame().Ok());
    }
    auto next = Start();
    // No Resume here: the loaded match must already be closed and its place booked. The human went
    // out first of six seats, hence place 6.
    EXPECT_EQ(next->Game().active, 0) << "a match the player declined came back";
    EXPECT_EQ(next->Game().records.Placement[0], 6.0f) << "the place was not booked";
}

TEST_F(StoredTable, AStageWonWithItsPanelsOpenContinuesAtTheNextStage) {
    // Both panels of a finished stage are tried, since the program can end with either of them
    // open.
    for (const bool statisticsOpen : {false, true}) {
        SCOPED_TRACE(statisticsOpen ? "statistics open" : "game-over panel open");
        {
            auto d = Start();
            ToFirstDeal(*d, 3);
            Match& m = d->Game();
            // All the chips of six seats go to the human, so that MatchEnd finds the stage won.
            const int32_t all = 6 * m.table.startingChips;
            for (Seat& s : m.table.seats) s.chips = 0;
            m.table.seats[0].chips = all;
            m.flow.order = {0, 1, 2, 3, 4, 5};
            m.MatchEnd();
            d->screen->ApplyFlags(d->Window(), Redraw::GameOver | Redraw::StopTimer);
            ASSERT_NE(dynamic_cast<GameOverPanel*>(d->screen->Child()), nullptr);
            if (statisticsOpen) {
                d->Run("wait 100\nkey 13");  // Continue
                ASSERT_NE(dynamic_cast<GameStatsPanel*>(d->screen->Child()), nullptr);
            }
            ASSERT_TRUE(d->screen->StoreGame().Ok());
        }
        auto next = Start();
        ASSERT_EQ(next->Game().active, 1) << "the tournament was lost";
        EXPECT_EQ(next->Game().tournament, 1);
        EXPECT_EQ(next->Game().gameLevel, 1);
        next->screen->Resume(next->Window());
        EXPECT_NE(dynamic_cast<StagePanel*>(next->screen->Child()), nullptr);
        // The folder belongs to the whole test, not to one pass of the loop, so the save is
        // removed, after its driver has gone, to let the second pass start without a stored match.
        next.reset();
        std::filesystem::remove(dir / "Quendal.sav");
    }
}

}  // namespace
}  // namespace quendal
