// The main menu's items through the pen and the keys: Continue Game dimmed and skipped without a
// game, focused with one; the wrapping focus; the codes passed up; the help page.
#include <filesystem>
#include <fstream>

#include "platform/headless.h"
#include "tests/ui/menu_harness.h"

namespace quendal::menutest {
namespace {

TEST_F(MenuTest, WithoutAGameContinueIsDimmedUnreachableAndNewGameHasTheFocus) {
    Show(false);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kNewGame)), "");
    // The pen can't hit it and the keys skip it, both ways round.
    Run(TapItem(MainMenuScreen::kContinue) + "key 38\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(Focused(), MainMenuScreen::kExit);
    Run("key 40\n");
    EXPECT_EQ(Focused(), MainMenuScreen::kNewGame);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kNewGame)), "");
    Run("key 13\n");  // still nothing: Enter opened the venue panel, no code went up
    EXPECT_TRUE(codes_.empty());
}

TEST_F(MenuTest, WithAGameContinueHasTheFocusAndTheFocusWrapsThroughIt) {
    Show(true);
    EXPECT_EQ(Focused(), MainMenuScreen::kContinue);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(true, MainMenuScreen::kContinue)), "");
    Run("key 38\n");  // up from the first item wraps to Exit
    EXPECT_EQ(Focused(), MainMenuScreen::kExit);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(true, MainMenuScreen::kExit)), "");
    Run("key 40\n");  // down from Exit wraps to Continue Game
    EXPECT_EQ(Focused(), MainMenuScreen::kContinue);
    Run("key 39\nkey 37\n");  // right and left do nothing
    EXPECT_EQ(Focused(), MainMenuScreen::kContinue);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(true, MainMenuScreen::kContinue)), "");
    Run("key 13\n");
    EXPECT_EQ(codes_, std::vector<int>{ShellCode::ContinueGame});
}

TEST_F(MenuTest, TheGameEndingOrStartingMovesTheFocus) {
    Show(true);
    // The game ends with Continue Game focused: the focus goes to New Game.
    Show(false);
    EXPECT_EQ(Focused(), MainMenuScreen::kNewGame);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kNewGame)), "");
    // Back from a game left in progress, whatever had the focus, Continue Game takes it.
    Run("key 40\nkey 40\n");
    EXPECT_EQ(Focused(), MainMenuScreen::kStatistics);
    Show(true);
    EXPECT_EQ(Focused(), MainMenuScreen::kContinue);
    Show(true);
    EXPECT_EQ(Focused(), MainMenuScreen::kContinue);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(true, MainMenuScreen::kContinue)), "");
}

TEST_F(MenuTest, ItemsAnswerTheirCodesOnATapAndOnEnter) {
    struct Case {
        int item;
        int code;
    } cases[] = {{MainMenuScreen::kContinue, ShellCode::ContinueGame},
                 {MainMenuScreen::kStatistics, ShellCode::VenueStats},
                 {MainMenuScreen::kExit, ShellCode::Exit}};
    Show(true);
    for (const Case& c : cases) {
        codes_.clear();
        Run(TapItem(c.item));
        EXPECT_EQ(codes_, std::vector<int>{c.code}) << "tap on item " << c.item;
        codes_.clear();
        menu_->SetGameInProgress(true);  // the focus back on Continue Game
        std::string keys;
        for (int i = MainMenuScreen::kContinue; i < c.item; ++i) keys += "key 40\n";
        Run(keys + "key 13\n");
        EXPECT_EQ(codes_, std::vector<int>{c.code}) << "Enter on item " << c.item;
    }
}

TEST_F(MenuTest, APenLiftedOffTheItemItWentDownOnDoesNothing) {
    Show(true);
    const int exitY = kItemY[MainMenuScreen::kExit] + 20;
    const int statsY = kItemY[MainMenuScreen::kStatistics] + 20;
    Run("down 120 " + std::to_string(exitY) + "\nup 120 " + std::to_string(statsY) + "\n");
    Run("down 120 " + std::to_string(exitY) + "\nup 120 5\n");
    // A pen up alone (its down was forgotten) does nothing either.
    Run("up 120 " + std::to_string(exitY) + "\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(menu_->Child(), nullptr);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(true, MainMenuScreen::kContinue)), "");
}

TEST_F(MenuTest, InstructionsOpenTheHelpPageBesideTheProgramAndLeaveTheMenuAsItWas) {
    Show(false);
    const std::filesystem::path page =
        std::filesystem::path(platform::ProgramDirectory()) / "qndl_hlp_home.html";
    std::filesystem::remove(page);
    // Without the page nothing happens.
    Run(TapItem(MainMenuScreen::kInstructions));
    EXPECT_TRUE(h_.backend->DocumentLog().empty());
    std::ofstream(page) << "<html></html>\n";
    // A tap opens it without moving the focus; three steps down from New Game, Enter does too.
    Run(TapItem(MainMenuScreen::kInstructions));
    EXPECT_EQ(Focused(), MainMenuScreen::kNewGame);
    Run("key 40\nkey 40\nkey 40\nkey 13\n");
    std::filesystem::remove(page);
    ASSERT_EQ(h_.backend->DocumentLog().size(), 2u);
    EXPECT_EQ(h_.backend->DocumentLog()[0], page.string());
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(menu_->Child(), nullptr);
    EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kInstructions)), "");
}

}  // namespace
}  // namespace quendal::menutest
