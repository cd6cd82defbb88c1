// A venue chosen while a game is in progress: the question first; Yes passes the venue chosen
// before it up to the shell, No keeps the game and passes nothing.
#include "ui/new_game_confirmation.h"
#include "ui/venue_select.h"

#include "tests/ui/menu_harness.h"

namespace quendal::menutest {
namespace {

// The menu (game in progress, New Game focused) with the opened question over it.
Image QuestionPicture(int focused) {
    Image image = MenuPicture(true, MainMenuScreen::kNewGame);
    PutTransparent(image, NewGameConfirmation::kPanel, kQuestionX, kQuestionY, kPanelKey);
    Put(image, focused, focused == NewGameConfirmation::kYes ? kQuestionX : kQuestionX + 73,
        kQuestionY + 114);
    return image;
}

class ConfirmationTest : public MenuTest {
  protected:
    // With a game in progress: New Game, Vegas (the third entry), and the question opened.
    void Ask() {
        Show(true);
        Run("key 40\nkey 13\nwait 100\nkey 40\nkey 40\nkey 13\nwait 100\n");
        ASSERT_NE(ChildAs<NewGameConfirmation>(), nullptr);
        ASSERT_TRUE(ChildAs<NewGameConfirmation>()->IsOpened());
    }
    int QuestionFocus() const { return ChildAs<NewGameConfirmation>()->Buttons()->FocusedId(); }
};

TEST_F(ConfirmationTest, TheQuestionOpensOverTheMenuWithNoFocused) {
    Ask();
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(menu_->PendingVenue(), VenueSelectPanel::kVegas);
    EXPECT_EQ(QuestionFocus(), NewGameConfirmation::kNo);
    // Its corners show the menu, not the venue panel that was answered just before.
    EXPECT_EQ(FirstDifference(Screen(), QuestionPicture(NewGameConfirmation::kNo)), "");
}

TEST_F(ConfirmationTest, NoKeepsTheGameAndTheMenuIsAsBefore) {
    Ask();
    Run("key 13\n");  // Enter at once answers No
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(menu_->Child(), nullptr);
    EXPECT_EQ(menu_->PendingVenue(), 0);
    EXPECT_TRUE(menu_->GameInProgress());
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(true, MainMenuScreen::kNewGame)), "");
    // By the pen too.
    Ask();
    Run("tap " + std::to_string(kQuestionX + 73 + 38) + " " + std::to_string(kQuestionY + 138) +
        "\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(menu_->Child(), nullptr);
}

TEST_F(ConfirmationTest, YesStartsTheVenueChosenBeforeTheQuestion) {
    Ask();
    Run("key 39\n");  // right from No wraps to Yes
    EXPECT_EQ(QuestionFocus(), NewGameConfirmation::kYes);
    EXPECT_EQ(FirstDifference(Screen(), QuestionPicture(NewGameConfirmation::kYes)), "");
    Run("key 13\n");
    EXPECT_EQ(codes_, std::vector<int>{VenueSelectPanel::kVegas});
    EXPECT_EQ(menu_->Child(), nullptr);
    // By the pen, for the tournament this time.
    codes_.clear();
    Show(true);
    Run("key 40\nkey 13\nwait 100\n" + std::string("tap 120 ") + std::to_string(kVenueY + 135) +
        "\nwait 100\ntap " + std::to_string(kQuestionX + 37) + " " +
        std::to_string(kQuestionY + 138) + "\n");
    EXPECT_EQ(codes_, std::vector<int>{VenueSelectPanel::kTournament});
}

TEST_F(ConfirmationTest, KeysWhileUnrollingAndUpDownDoNothing) {
    Show(true);
    // The question opens at once after Vegas is chosen; keys 10 ms later are swallowed.
    Run("key 40\nkey 13\nwait 100\nkey 40\nkey 40\nkey 13\nwait 10\nkey 39\nkey 13\nwait 100\n");
    ASSERT_NE(ChildAs<NewGameConfirmation>(), nullptr);
    EXPECT_EQ(QuestionFocus(), NewGameConfirmation::kNo);
    EXPECT_TRUE(codes_.empty());
    // Up and down are not the question's: they go on to the shell's default processing.
    platform::LResult result = 0;
    EXPECT_EQ(menu_->HandleMessage(*h_.window, platform::WM_KEYUP, platform::VK_UP, 0, result), -1);
    EXPECT_EQ(menu_->HandleMessage(*h_.window, platform::WM_KEYUP, platform::VK_DOWN, 0, result),
              -1);
    Run("key 37\n");  // left from No wraps to Yes as well (two buttons)
    EXPECT_EQ(QuestionFocus(), NewGameConfirmation::kYes);
    Run("key 37\n");
    EXPECT_EQ(QuestionFocus(), NewGameConfirmation::kNo);
    EXPECT_EQ(FirstDifference(Screen(), QuestionPicture(NewGameConfirmation::kNo)), "");
}

}  // namespace
}  // namespace quendal::menutest
