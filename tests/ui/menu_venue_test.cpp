// The venue choice opened by New Game: its unrolling in virtual time, input swallowed meanwhile,
// the wrapping focus, the codes passed up with no game in progress, Back.
#include "ui/venue_select.h"

#include "tests/ui/menu_harness.h"

namespace quendal::menutest {
namespace {

// The menu with the opened venue panel over it and entry `focused` in its focused look.
Image VenuePicture(int focused) {
    Image image = MenuPicture(false, MainMenuScreen::kNewGame);
    PutTransparent(image, VenueSelectPanel::kPanel, kVenueX, kVenueY, kVenuePanelKey);
    const int offsets[] = {150, 41, 5, 115, 78};  // by id, from Back
    Put(image, focused, kVenueX, kVenueY + offsets[focused - VenueSelectPanel::kBack]);
    return image;
}

// A point well inside entry `id`.
std::string TapEntry(int id) {
    const int offsets[] = {150, 41, 5, 115, 78};
    return "tap 120 " + std::to_string(kVenueY + offsets[id - VenueSelectPanel::kBack] + 20) + "\n";
}

class VenueTest : public MenuTest {
  protected:
    // New Game, and the 75 ms the panel takes to open.
    void Open() {
        Show(false);
        Run("key 13\nwait 100\n");
        ASSERT_NE(ChildAs<VenueSelectPanel>(), nullptr);
        ASSERT_TRUE(ChildAs<VenueSelectPanel>()->IsReady());
    }
    int VenueFocus() const { return ChildAs<VenueSelectPanel>()->Buttons()->FocusedId(); }
};

TEST_F(VenueTest, UnrollsInFourteenTicksOfFiveMillisecondsAndOpensOnTheFifteenth) {
    Show(false);
    std::vector<std::pair<uint64_t, int>> ticks;  // time, height after the tick
    const auto shell = h_.handler;
    h_.handler = [&](platform::Window& w, uint32_t m, platform::WParam wp, platform::LParam lp) {
        const platform::LResult r = shell(w, m, wp, lp);
        if (m == platform::WM_TIMER && ChildAs<VenueSelectPanel>()) {
            ticks.push_back({h_.platform->Now(), ChildAs<VenueSelectPanel>()->Height()});
        }
        return r;
    };
    const uint64_t start = h_.platform->Now();
    Run(TapItem(MainMenuScreen::kNewGame) + "wait 70\n");
    VenueSelectPanel* panel = ChildAs<VenueSelectPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->X(), kVenueX);
    EXPECT_EQ(panel->Y(), kVenueY);
    ASSERT_EQ(ticks.size(), 14u);
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].first - start, 5 * (i + 1));
        EXPECT_EQ(ticks[i].second, std::min(15 * int(i + 1), 200));
    }
    // After the 14th tick the whole panel is there, opaque (its corners not yet cut) and no
    // entry is drawn focused: the final frame is still to come.
    EXPECT_FALSE(panel->IsReady());
    Image opaque = MenuPicture(false, MainMenuScreen::kNewGame);
    Put(opaque, VenueSelectPanel::kPanel, kVenueX, kVenueY);
    EXPECT_EQ(FirstDifference(Screen(), opaque), "");
    Run("wait 5\n");
    EXPECT_TRUE(panel->IsReady());
    EXPECT_FALSE(h_.window->HasTimer(VenueSelectPanel::kPanel));
    EXPECT_EQ(FirstDifference(Screen(), VenuePicture(VenueSelectPanel::kLocalBar)), "");
    Run("wait 50\n");
    EXPECT_EQ(ticks.size(), 15u);
}

TEST_F(VenueTest, KeysAndTapsWhileUnrollingDoNothing) {
    Show(false);
    // Opened at 0; the pen goes down on Card Room and keys come at 20 ms, the pen is lifted
    // after the panel has opened.
    Run("key 13\nwait 20\nkey 40\nkey 40\nkey 13\nkey 37\n" + std::string("down 120 ") +
        std::to_string(kVenueY + 41 + 20) + "\nwait 100\nup 120 " +
        std::to_string(kVenueY + 41 + 20) + "\n");
    ASSERT_NE(ChildAs<VenueSelectPanel>(), nullptr);
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(VenueFocus(), VenueSelectPanel::kLocalBar);
    EXPECT_EQ(FirstDifference(Screen(), VenuePicture(VenueSelectPanel::kLocalBar)), "");
    // Keys the panel does not know reach the shell's default processing once it is open.
    platform::LResult result = 0;
    EXPECT_EQ(menu_->HandleMessage(*h_.window, platform::WM_KEYUP, platform::VK_RIGHT, 0, result),
              -1);
    EXPECT_EQ(menu_->HandleMessage(*h_.window, platform::WM_KEYUP, platform::VK_LEFT, 0, result),
              -1);
}

TEST_F(VenueTest, TheFocusWrapsBothWays) {
    Open();
    Run("key 38\n");  // up from Local Bar to Back
    EXPECT_EQ(VenueFocus(), VenueSelectPanel::kBack);
    EXPECT_EQ(FirstDifference(Screen(), VenuePicture(VenueSelectPanel::kBack)), "");
    Run("key 40\n");  // down from Back to Local Bar
    EXPECT_EQ(VenueFocus(), VenueSelectPanel::kLocalBar);
    EXPECT_EQ(FirstDifference(Screen(), VenuePicture(VenueSelectPanel::kLocalBar)), "");
    const int order[] = {VenueSelectPanel::kCardRoom, VenueSelectPanel::kVegas,
                         VenueSelectPanel::kTournament, VenueSelectPanel::kBack};
    for (int id : order) {
        Run("key 40\n");
        EXPECT_EQ(VenueFocus(), id);
        EXPECT_EQ(FirstDifference(Screen(), VenuePicture(id)), "");
    }
}

TEST_F(VenueTest, BackClosesThePanelAndTheMenuIsIdleAgain) {
    Open();
    Run("key 38\nkey 13\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(menu_->Child(), nullptr);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kNewGame)), "");
    Open();
    Run(TapEntry(VenueSelectPanel::kBack));
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kNewGame)), "");
}

TEST_F(VenueTest, WithNoGameInProgressAVenueGoesStraightToTheShell) {
    const int venues[] = {VenueSelectPanel::kLocalBar, VenueSelectPanel::kCardRoom,
                          VenueSelectPanel::kVegas, VenueSelectPanel::kTournament};
    for (int id : venues) {
        codes_.clear();
        Open();
        Run(TapEntry(id));
        EXPECT_EQ(codes_, std::vector<int>{id});
        EXPECT_EQ(menu_->Child(), nullptr);
    }
    // By the keys: Vegas is the third entry.
    codes_.clear();
    Open();
    Run("key 40\nkey 40\nkey 13\n");
    EXPECT_EQ(codes_, std::vector<int>{VenueSelectPanel::kVegas});
}

TEST_F(VenueTest, APenLiftedOnAnotherEntryChoosesNothing) {
    Open();
    Run("down 120 " + std::to_string(kVenueY + 5 + 20) + "\nup 120 " +
        std::to_string(kVenueY + 41 + 20) + "\n");
    EXPECT_TRUE(codes_.empty());
    ASSERT_NE(ChildAs<VenueSelectPanel>(), nullptr);
    // Outside the panel altogether: nothing either, and the panel stays.
    Run("tap 5 5\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_NE(ChildAs<VenueSelectPanel>(), nullptr);
}

}  // namespace
}  // namespace quendal::menutest
