// The panels the table opens and what it does with their answers, with stand-in panels made
// from the real panel art; and the bet picker, once it can be created.
#include <gtest/gtest.h>

#include "tests/ui/table_play_helpers.h"
#include "ui/amount_picker.h"

namespace quendal {
namespace {

using testsupport::PlayUntil;
using testsupport::StandInPanels;
using testsupport::TableDriver;

// The 100 ms of virtual time let a newly opened panel finish opening before Enter (key 13) presses
// its focused button. Each panel in a chain needs its own run of this script.
constexpr const char* kOpenAndEnter = "wait 100\nkey 13";

struct PanelTable : ::testing::Test {
    TableDriver d{21};
    StandInPanels panels;
    // The makers go in before any game starts, because a tournament opens its stage panel from
    // within NewGame.
    void SetUp() override { d.screen->SetPanelMakers(panels.Makers()); }
    int32_t Stacks() {
        int32_t sum = 0;
        for (const Seat& s : d.Game().GetTable().Seats()) sum += s.chips;
        return sum;
    }
};

// The statistics opened and closed at any step of a hand: the hand still runs to its end, and
// nothing moves while the panel is open.
TEST_F(PanelTable, AHandGoesOnAfterStatsWereOpenedAtAnyStep) {
    // Each pass plays the same hand on a fresh table and interrupts it one check later: with at =
    // 3 the predicate sees steps 0, 1 and 2 pass and stops on the fourth check. The 40 is only a
    // cap, as the break ends the loop once the interruption would fall after the hand.
    for (int at = 0; at < 40; ++at) {
        TableDriver t(21);
        t.screen->SetPanelMakers(panels.Makers());
        t.Game().SavedFields().gameSpeed = 3;
        t.NewGame(0);
        // Six equal stacks. The sum at the end can leave out the pot because it is taken at
        // AwaitDeal, when the pot has been paid out.
        const int32_t total = 6 * t.Game().GetTable().StartingChips();
        int steps = 0;
        ASSERT_TRUE(PlayUntil(t, [&] { return steps++ == at; }));
        if (t.Game().Flow().state == FlowState::AwaitDeal) break;  // past the first hand
        const int32_t hand = t.Game().GetTable().HandNumber();
        t.TapButton(TableScreen::kStats);
        ASSERT_NE(t.screen->Child(), nullptr) << "at step " << at;
        // A copy, so it keeps the state and message from the moment the panel opened while the
        // flow itself may change.
        const HandFlowFields before = t.Game().Flow().Fields();
        t.Wait(5000);
        EXPECT_EQ(t.Game().Flow().state, before.state) << "the game moved under the panel";
        EXPECT_EQ(t.Game().Flow().message, before.message);
        t.Key(platform::VK_RETURN);
        ASSERT_EQ(t.screen->Child(), nullptr);
        ASSERT_TRUE(PlayUntil(t, [&] { return t.Game().Flow().state == FlowState::AwaitDeal; }))
            << "the hand stopped after the statistics at step " << at;
        // The same hand number shows that the interrupted hand itself ended, not a later one dealt
        // in its place.
        EXPECT_EQ(t.Game().GetTable().HandNumber(), hand);
        int32_t sum = 0;
        for (const Seat& s : t.Game().GetTable().Seats()) sum += s.chips;
        EXPECT_EQ(sum, total);
    }
}

TEST_F(PanelTable, EliminatedYesWatchesTheNextHands) {
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    // Applying the flags directly stands in for losing every chip, so the test needs no particular
    // cards. The table is at AwaitDeal first, so that Yes has a Deal button to return to.
    d.screen->ApplyFlags(d.Window(), Redraw::Eliminated | Redraw::DealButton | Redraw::StopTimer);
    EXPECT_EQ(d.Game().SpectatingFlag(), 1);
    ASSERT_EQ(panels.opened, std::vector<int32_t>{224});
    d.Run(kOpenAndEnter);  // Yes is focused
    EXPECT_EQ(d.screen->Child(), nullptr);
    EXPECT_EQ(d.screen->ActionButtons().FocusedId(), TableScreen::kDeal);
    d.Key(platform::VK_APP1);
    EXPECT_EQ(d.Game().Flow().state, FlowState::DealPressed);
}

TEST_F(PanelTable, EliminatedNoShowsTheStatisticsThenTheMenu) {
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    d.screen->ApplyFlags(d.Window(), Redraw::Eliminated | Redraw::DealButton | Redraw::StopTimer);
    // Yes has the focus when the question opens, so key 39 must move it to No before Enter; Enter
    // alone would go on watching.
    d.Run("wait 100\nkey 39\nkey 13");  // No
    EXPECT_EQ(d.Game().Started(), 0);
    ASSERT_EQ(panels.opened,
              (std::vector<int32_t>{EliminatedPanel::kBitmap, GameStatsPanel::kBitmap}));
    // The 1 marks statistics that end the match: closing them leaves for the menu, whereas closing
    // those opened during a hand resumes play.
    EXPECT_EQ(panels.statsEndOfMatch, std::vector<int32_t>{1});
    d.Run(kOpenAndEnter);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(d.Game().Active(), 0) << "leaving the table booked the match";
}

TEST_F(PanelTable, WithoutAStatisticsPanelNoGoesStraightToTheMenu) {
    panels.failStats = true;
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    d.screen->ApplyFlags(d.Window(), Redraw::Eliminated | Redraw::DealButton | Redraw::StopTimer);
    // The Enter that answers No must also produce the menu code, since there is no second panel
    // left to close.
    d.Run("wait 100\nkey 39\nkey 13");
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(d.screen->Child(), nullptr);
}

TEST_F(PanelTable, GameOverThenStatisticsLeavesTheTable) {
    d.NewGame(1);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    d.screen->ApplyFlags(d.Window(), Redraw::GameOver | Redraw::StopTimer);
    ASSERT_EQ(panels.opened, std::vector<int32_t>{237});
    d.Run(kOpenAndEnter);
    ASSERT_EQ(panels.opened,
              (std::vector<int32_t>{GameOverPanel::kBitmap, GameStatsPanel::kBitmap}));
    d.Run(kOpenAndEnter);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
}

TEST_F(PanelTable, ATournamentStageWonGoesOnToTheNextStage) {
    d.NewGame(3);
    // The stage panel comes first, with the timer stopped until Play.
    ASSERT_EQ(panels.opened, std::vector<int32_t>{242});
    EXPECT_EQ(d.screen->StepPeriod(), 0);
    d.Run(kOpenAndEnter);
    EXPECT_GT(d.screen->StepPeriod(), 0);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));

    // order[0] holds the winner's seat and seat 0 is the human. It has to be set before the flags
    // are applied, or the stage would count for whoever the hand left there.
    d.Game().SavedFields().flow.order[0] = 0;  // as if the human had won the stage
    d.screen->ApplyFlags(d.Window(), Redraw::GameOver | Redraw::StopTimer);
    d.Run(kOpenAndEnter);  // game over
    d.Run(kOpenAndEnter);  // statistics
    EXPECT_TRUE(d.codes.empty() || d.codes.back() != TableScreen::kMenuCode);
    // Levels count from 0, so 1 is the second stage.
    EXPECT_EQ(d.Game().GameLevel(), 1);
    EXPECT_EQ(panels.opened, (std::vector<int32_t>{StagePanel::kBitmap, GameOverPanel::kBitmap,
                                                   GameStatsPanel::kBitmap, StagePanel::kBitmap}));
}

TEST_F(PanelTable, TheFinalStageWonShowsTheTrophyWithItsSounds) {
    d.Game().SavedFields().soundOn = 1;
    d.NewGame(3);
    d.Run(kOpenAndEnter);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    // Level 2 is the third and last stage, set here to avoid playing the first two. The victory
    // sounds are then looked up in row 2 of the sound table.
    d.Game().SavedFields().gameLevel = 2;
    d.Game().SavedFields().flow.order[0] = 0;
    // Dropping the sounds of the hand makes indexes 0 and 1 below the first ones played after the
    // match ended.
    d.player.played.clear();
    d.screen->ApplyFlags(d.Window(), Redraw::GameOver | Redraw::StopTimer);
    d.Run(kOpenAndEnter);
    const auto& sounds = d.Game().Sounds().Table()[2];
    ASSERT_GE(d.player.played.size(), 2u);
    EXPECT_EQ(d.player.played[0], (testing::PlayedSound{sounds[SoundEvent::HumanWinsMatch], true}));
    EXPECT_EQ(d.player.played[1],
              (testing::PlayedSound{sounds[SoundEvent::HumanWinsMatchAfter], false}));
    d.Run(kOpenAndEnter);  // the trophy
    d.Run(kOpenAndEnter);  // statistics
    EXPECT_EQ(panels.opened,
              (std::vector<int32_t>{StagePanel::kBitmap, GameOverPanel::kBitmap,
                                    TournamentWinnerPanel::kBitmap, GameStatsPanel::kBitmap}));
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
}

// Raising through the picker with its keys: from a call of 20 to a total of 60.
TEST(TablePicker, ARaiseFromACallOf20ToATotalOf60) {
    TableDriver d(21);
    {
        AmountPicker probe(40, 100);
        if (!probe.Create(d.Window())) GTEST_SKIP() << "the bet picker cannot be created yet";
        // Stops the timer on the window it shares with the table, so that no tick meant for the
        // probe arrives during the game.
        d.Window().KillTimer(223);
    }
    d.NewGame(1);  // Card Room: blinds 10 and 20
    // With 20 to call, a total of 60 is a raise of 40. The other two conditions make 60 an amount
    // the picker can reach and the human can pay.
    ASSERT_TRUE(PlayUntil(d, [&] {
        return testsupport::HumanToAct(d) && d.Game().GetTable().AmountToCall() == 20 &&
               d.Game().SavedFields().table.MinimumRaise() <= 60 &&
               d.Game().SavedFields().table.Seats()[0].chips >= 60;
    }));
    const int32_t minimum = d.Game().GetTable().MinimumRaise();
    const platform::Image before = d.Screen();

    // Cancel puts everything back as it was.
    d.TapButton(TableScreen::kRaise);
    ASSERT_NE(d.screen->Child(), nullptr);
    // Key 38 moves from the amount to the buttons, landing on OK, and key 39 moves on to Cancel.
    d.Run("wait 100\nkey 38\nkey 39\nkey 13");
    EXPECT_EQ(d.screen->Child(), nullptr);
    EXPECT_EQ(testsupport::FirstDifference(d.Screen(), before), "");
    EXPECT_EQ(d.screen->ActionButtons().FocusedId(), TableScreen::kCall);
    EXPECT_EQ(d.screen->StepPeriod(), 0);

    // Raise to 60: one step up at a time from the minimum, then OK.
    d.Key(platform::VK_APP3);
    d.Wait(100);
    // Each press adds 1, so a minimum of 40 takes 20 presses and a minimum of 60 takes none.
    for (int32_t v = minimum; v < 60; ++v)
        d.Key(platform::VK_APP3);  // the third hardware key: step up
    d.Run("key 38\nkey 13");
    // The list covers the whole test, so this also shows that the earlier Cancel gave no positive
    // code.
    ASSERT_EQ(d.codes, std::vector<ScreenCode>{AmountPicker::kOk});
    EXPECT_EQ(d.Game().Flow().message, L"You raise $40");
    EXPECT_EQ(d.Game().Panels()[0].GetActionText(), L" Raise $40");
    const Seat& human = d.Game().GetTable().Seats()[0];
    ASSERT_GT(human.actionCount, 0);
    EXPECT_EQ(human.actions[human.actionCount - 1].kind, 2);
    // The action stores the total of 60, while the message and the seat's panel show the 40 above
    // the call.
    EXPECT_EQ(human.actions[human.actionCount - 1].amount, 60);
    EXPECT_GT(d.screen->StepPeriod(), 0);
}

}  // namespace
}  // namespace quendal
