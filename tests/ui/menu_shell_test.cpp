// The real menu in the shell, with a stand-in table screen: the codes it passes up reach the
// game (options stored, a new game at the venue chosen, the game resumed), and the menu comes
// back with Continue Game focused.
#include <gtest/gtest.h>

#include "app/app.h"
#include "tests/app/fake_screens.h"
#include "tests/ui/menu_harness.h"

namespace quendal::menutest {
namespace {

using app::test::FakeTable;
using app::test::ShellLog;

// One run of the shell, the game in progress or not and holding these options; the stand-in
// table answers 103 (back to the menu) on Escape.
struct MenuShellRun {
    ShellLog log;
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<app::App> shell;

    explicit MenuShellRun(bool gameInProgress, int sound = 1, int speed = 1) {
        RegisterQuendalResources();
        auto b = std::make_unique<platform::HeadlessBackend>();
        backend = b.get();
        platform = std::make_unique<platform::Platform>(std::move(b));
        app::ScreenFactory f;
        f.table = [=, this](platform::Platform&) {
            auto t = std::make_unique<FakeTable>(log);
            t->active = gameInProgress;
            t->soundOn = sound;
            t->speed = speed;
            t->b.codeForKey[platform::VK_ESCAPE] = ShellCode::ToMenu;
            return t;
        };
        f.menu = [] { return std::make_unique<MainMenuScreen>(); };
        shell = std::make_unique<app::App>(*platform, f, app::ShellOptions{});
    }

    int Run(const std::string& script) {
        std::string error;
        EXPECT_TRUE(backend->AddScript(script, error)) << error;
        return shell->Run();
    }
    // The events of the table's own log that are calls from the shell.
    std::vector<std::string> TableCalls() const {
        std::vector<std::string> out;
        for (const std::string& e : log.events) {
            if (e.rfind("table new game", 0) == 0 || e.rfind("table options", 0) == 0 ||
                e == "table resume") {
                out.push_back(e);
            }
        }
        return out;
    }
    const Image& Screen() const { return backend->Screen(); }
};

TEST(MenuShell, StartsOnTheMenuWithTheGamesOptionsAndOkStoresTheNewOnesInTheGame) {
    MenuShellRun run(false, 0, 3);
    // Options (one down from New Game); in the panel Off is in force: left to On, down to the
    // speed row (4 in force), left to 3, down to the OK row, Enter.
    EXPECT_EQ(run.Run("key 40\nkey 13\nwait 100\nkey 37\nkey 40\nkey 37\nkey 40\nkey 13\n"), 0);
    EXPECT_EQ(run.TableCalls(), std::vector<std::string>{"table options 1 2"});
    EXPECT_EQ(FirstDifference(run.Screen(), MenuPicture(false, MainMenuScreen::kOptions)), "");
}

TEST(MenuShell, CancelStoresNothing) {
    MenuShellRun run(true, 0, 3);
    EXPECT_EQ(run.Run("key 40\nkey 40\nkey 13\nwait 100\nkey 39\nkey 38\nkey 39\nkey 13\n"), 0);
    EXPECT_TRUE(run.TableCalls().empty());
    EXPECT_EQ(FirstDifference(run.Screen(), MenuPicture(true, MainMenuScreen::kOptions)), "");
}

TEST(MenuShell, AVenueWithNoGameStartsItAtOnce) {
    struct Case {
        int entry;  // steps down from Local Bar
        std::string call;
    } cases[] = {{0, "table new game 0"},
                 {1, "table new game 1"},
                 {2, "table new game 2"},
                 {3, "table new game 3"}};
    for (const Case& c : cases) {
        MenuShellRun run(false);
        std::string steps;
        for (int i = 0; i < c.entry; ++i) steps += "key 40\n";
        EXPECT_EQ(run.Run("key 13\nwait 100\n" + steps + "key 13\n"), 0);
        EXPECT_EQ(run.TableCalls(), std::vector<std::string>{c.call});
        EXPECT_EQ(run.Screen().GetPixel(120, 160), app::test::kTableColour);
    }
}

TEST(MenuShell, WithAGameInProgressYesStartsTheChosenVenueAndNoKeepsTheGame) {
    const std::string vegas = "key 40\nkey 13\nwait 100\nkey 40\nkey 40\nkey 13\nwait 100\n";
    {
        MenuShellRun run(true);
        EXPECT_EQ(run.Run(vegas + "key 13\n"), 0);  // No (focused)
        EXPECT_TRUE(run.TableCalls().empty());
        EXPECT_EQ(FirstDifference(run.Screen(), MenuPicture(true, MainMenuScreen::kNewGame)), "");
    }
    {
        MenuShellRun run(true);
        EXPECT_EQ(run.Run(vegas + "key 37\nkey 13\n"), 0);  // Yes
        EXPECT_EQ(run.TableCalls(), std::vector<std::string>{"table new game 2"});
        EXPECT_EQ(run.Screen().GetPixel(120, 160), app::test::kTableColour);
    }
}

TEST(MenuShell, ContinueResumesTheGameAndTheMenuComesBackFocusedOnIt) {
    MenuShellRun run(true);
    // Continue (focused at the start), back with the table's Menu; the focus moved to New Game,
    // Continue by the pen, and back: Continue Game has the focus again.
    EXPECT_EQ(run.Run("key 13\nkey 27\nkey 40\n" + TapItem(MainMenuScreen::kContinue) + "key 27\n"),
              0);
    EXPECT_EQ(run.TableCalls(), (std::vector<std::string>{"table resume", "table resume"}));
    EXPECT_EQ(FirstDifference(run.Screen(), MenuPicture(true, MainMenuScreen::kContinue)), "");
}

TEST(MenuShell, ExitClosesTheWindowAndEndsTheProgram) {
    MenuShellRun run(false);
    EXPECT_EQ(run.Run(TapItem(MainMenuScreen::kExit) + "wait 1000\nkey 13\n"), 0);
    EXPECT_FALSE(run.backend->WindowOpen());
    EXPECT_TRUE(run.log.Has("table deleted"));
}

}  // namespace
}  // namespace quendal::menutest
