// Menu and Continue at any moment give back the table as it was: every step of whole hands,
// a player out of the match and watching, and the results of a showdown.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/table_play_helpers.h"
#include "ui/end_panels.h"

namespace quendal {
namespace {

using testsupport::PlayUntil;
using testsupport::TableDriver;

// What the window shows once everything pending is painted.
platform::Image Shown(TableDriver& d) {
    d.Run("");
    return d.Window().Framebuffer();
}

// Continue after Menu: the shell shows the menu (the table's picture is not kept) and the table
// is resumed on the same window.
platform::Image AfterMenuAndContinue(TableDriver& d) {
    platform::DrawContext dc = d.Window().GetDC();
    dc.FillRect(d.Window().ClientRect(), 0x808080);
    d.Window().ReleaseDC(dc);
    d.screen->Resume(d.Window());
    return Shown(d);
}

// The first pixel that differs, for the message.
std::string FirstDifference(const platform::Image& a, const platform::Image& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return "none";
}

TEST(TableResume, MenuAndContinueAtEveryStepOfTwoHandsShowTheSameTable) {
    for (const uint32_t seed : {4u, 9u}) {
        SCOPED_TRACE(seed);
        TableDriver d(seed);
        d.Game().SavedFields().gameSpeed = 3;
        d.NewGame(0);
        int steps = 0, hands = 0;
        while (hands < 2 && steps < 400) {
            if (d.screen->Child()) break;
            const platform::Image before = Shown(d);
            const int32_t state = d.Game().Flow().state;
            // Two moments the Parts themselves show otherwise after Continue: the human's turn
            // reached but not yet raised (the choices are offered at once), and a new hand set
            // up but not yet started (the dealer marker is on its new button at once).
            const bool turnDue = d.Game().HumanToAct() && !d.Offered();
            const platform::Image after = AfterMenuAndContinue(d);
            if (turnDue) {
                EXPECT_TRUE(d.Offered()) << "step " << steps;
            } else if (state != FlowState::HandStart) {
                EXPECT_TRUE(before == after)
                    << "step " << steps << " in state " << state << ": first difference at "
                    << FirstDifference(before, after);
            }
            ++steps;
            if (d.Offered()) {
                if (d.Game().Flow().state == FlowState::AwaitDeal) ++hands;
                testsupport::Answer(d, false);
            } else if (d.screen->StepPeriod() > 0) {
                d.Wait(d.screen->StepPeriod());
            } else {
                break;
            }
        }
        EXPECT_EQ(hands, 2);
        EXPECT_GT(steps, 40);
    }
}

TEST(TableResume, APlayerOutOfTheMatchAndWatchingStaysOffTheTableAfterContinue) {
    TableDriver d(6);
    d.Game().SavedFields().gameSpeed = 3;
    d.NewGame(0);
    // All in at every turn until the elimination question; Yes (focused): watch the rest.
    ASSERT_TRUE(testsupport::AllInUntil(
        d, [&] { return dynamic_cast<EliminatedPanel*>(d.screen->Child()) != nullptr; }, 20000));
    d.Run("wait 200\nkey 13");
    ASSERT_EQ(d.screen->Child(), nullptr);
    ASSERT_EQ(d.Game().SpectatingFlag(), 1);
    // Into the next hand, which the human watches from off the table.
    d.Key(platform::VK_APP1);  // Deal
    for (int i = 0; i < 30 && d.screen->StepPeriod() > 0; ++i) d.Wait(d.screen->StepPeriod());
    ASSERT_NE(d.Game().GetTable().Seats()[0].out, 0);
    ASSERT_TRUE(d.screen->Seats()->SeatAt(0)->Out());
    const platform::Image before = Shown(d);
    const platform::Image after = AfterMenuAndContinue(d);
    EXPECT_TRUE(d.screen->Seats()->SeatAt(0)->Out());
    EXPECT_TRUE(before == after) << "first difference at " << FirstDifference(before, after);
}

}  // namespace
}  // namespace quendal
