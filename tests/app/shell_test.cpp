/*
 * Runs the shell from start to end on scripted input (keys, taps, waits, close requests) with a
 * fake menu and a fake table, and checks what it logged, showed and returned. A ShellRun is one
 * such run: its hooks and switches are set before Run, because the screens are created inside it,
 * and its log, backend and platform are read afterwards. The fake screens answer codes, from
 * codeForKey or a hook, and the shell acts on them by switching screens, passing options on or
 * ending. Order is checked by the positions of entries in the log, where messages stand under
 * their Win32 numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/about_box.h"
#include "app/shell_texts.h"
#include "common/utf8.h"
#include "fake_screens.h"

namespace quendal::app::test {
namespace {

// 'A' is 65, so "key 65" in a script presses the key these tests give a code to. Keys 66 and 67
// have no code and serve to show which screen gets the input.
constexpr int kKeyA = 'A';

TEST(ShellStart, RefusesEveryScreenButTheDeviceOneAndCreatesNothing) {
    // 240x321 and 239x320 are one pixel off and 320x240 is the right size turned, so the shell
    // must compare both sides exactly.
    const Size sizes[] = {{320, 240}, {480, 640}, {240, 321}, {239, 320}, {1, 1}};
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ShellRun run(s);
        EXPECT_EQ(run.Run(""), 0);
        ASSERT_EQ(run.backend->MessageBoxLog().size(), 1u);
        EXPECT_EQ(run.backend->MessageBoxLog()[0],
                  L"Device Not Supported: Vantrel Texas Hold 'Em only supports devices with "
                  L"240 x 320 screen resolution. www.example.org.");
        EXPECT_TRUE(run.log.events.empty());  // no copy check, no screen
        EXPECT_EQ(run.backend->PresentCount(), 0);
        EXPECT_EQ(run.platform->MainWindow(), nullptr);
    }
}

TEST(ShellStart, AnotherCopyRunningEndsAtOnceWithNothingCreated) {
    ShellRun run;
    run.anotherCopy = true;
    EXPECT_EQ(run.Run(""), 0);
    // The check for another copy is the sole entry, so it has to run before the table is created.
    EXPECT_EQ(run.log.events, std::vector<std::string>{"copy check"});
    EXPECT_EQ(run.platform->MainWindow(), nullptr);
    EXPECT_TRUE(run.backend->MessageBoxLog().empty());
}

TEST(ShellStart, BuildsInOrderAndTheMenuSeesTheWindowBeingCreated) {
    ShellRun run;
    // These values come back in the log below: active as "menu game in progress 1", sound and
    // speed as "menu options 0 3".
    run.setUpTable = [](FakeTable& t) {
        t.active = true;
        t.soundOn = 0;
        t.speed = 3;
    };
    EXPECT_EQ(run.Run(""), 0);
    const std::vector<std::string> start(run.log.events.begin(), run.log.events.begin() + 10);
    // Message 1 is WM_CREATE and 6 is WM_ACTIVATE. The menu can get them because it is built and
    // made current before the window is opened; opening the window earlier would lose its
    // WM_CREATE.
    EXPECT_EQ(start,
              (std::vector<std::string>{"copy check", "table created", "table init", "menu created",
                                        "menu init", "menu game in progress 1", "menu options 0 3",
                                        "before window", "menu msg 1", "menu msg 6"}));
    EXPECT_EQ(std::count(run.log.events.begin(), run.log.events.end(), "before window"), 1);
    // The first paint is the menu's, and it is on the screen.
    EXPECT_EQ(run.log.events[10], "menu paint");
    EXPECT_EQ(run.ShownAt(120, 160), kMenuColour);
    // The end: the menu goes first, then the table stores the game and goes.
    const int menuGone = run.log.IndexOf("menu deleted");
    ASSERT_GE(menuGone, 0);
    // Three entries are left counting "menu deleted" itself, so the two checked next are the last
    // of the run and nothing is logged after the table goes.
    EXPECT_EQ(run.log.events.size() - menuGone, 3u);
    EXPECT_EQ(run.log.events[menuGone + 1], "table store");
    EXPECT_EQ(run.log.events[menuGone + 2], "table deleted");
    EXPECT_TRUE(run.backend->MessageBoxLog().empty()) << "nothing to say when all was stored";
}

TEST(ShellEnd, AGameThatCouldNotBeStoredIsShownWithItsReasonAndEndsWithCode3) {
    const char* const kProblem =
        "The game could not be saved in '/d/Quendal.sav': the folder '/d' is read-only (no "
        "permission to write in it).\nThe settings could not be saved in '/d/settings.reg': the "
        "disk is full.";
    struct Case {
        const char* script;
        // The three ways to end are a script that runs out, a close request and Alt+F4 (115 is
        // VK_F4). A failed save must give the same exit code in each.
        int code;
    } cases[] = {{"", kExitNotSaved}, {"close\n", kExitNotSaved}, {"key alt+115\n", kExitNotSaved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ShellRun run;
        run.setUpTable = [&](FakeTable& t) {
            t.store = [&] { return SaveReport{false, false, kProblem}; };
        };
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run.Run(c.script), c.code);
        // Each line with the program's name.
        std::string said = "quendal: " + std::string(kProblem) + "\n";
        // The text has one newline inside it, and find stops at that one, not at the newline added
        // at the end. One insertion is therefore enough to give both lines the prefix.
        said.insert(said.find('\n') + 1, "quendal: ");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), said);
        ASSERT_EQ(run.backend->MessageBoxLog().size(), 1u);
        // Unlike stderr, the box carries the name once, as its title, and keeps the newline in the
        // text.
        EXPECT_EQ(run.backend->MessageBoxLog()[0], L"Quendal: " + FromUtf8(kProblem));
        // The table must still exist when it stores the game, so storing has to come before
        // deleting.
        EXPECT_LT(run.log.IndexOf("table store"), run.log.IndexOf("table deleted"));
    }
    // Even when the shell ends early (no menu), the game is stored and a failure is told.
    ShellRun early;
    early.setUpTable = [&](FakeTable& t) {
        // One of the two flags is true here and false in the cases above: a single false is enough
        // for the exit code and the message.
        t.store = [&] { return SaveReport{true, false, "The game could not be saved: x."}; };
    };
    early.factoryMenu = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(early.Run(""), kExitNotSaved);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quendal: The game could not be saved: x.\n");
}

TEST(ShellStart, AWindowThatCannotBeShownEndsWithZeroAndDeletesTheScreens) {
    struct NoWindow : HeadlessBackend {
        // Fails after both screens have been built, unlike the refusals above, so here the shell
        // has something to clean up.
        bool OpenWindow(Size, std::wstring_view) override { return false; }
    };
    ShellRun run({240, 320}, std::make_unique<NoWindow>());
    EXPECT_EQ(run.Run(""), 0);
    EXPECT_TRUE(run.log.Has("menu deleted"));
    EXPECT_TRUE(run.log.Has("table deleted"));
}

struct SwitchCase {
    // What the menu answers to key A.
    ScreenCode code;
    // Null where no call is expected; then the test looks just at which screen stays current.
    const char* tableCall;  // what the table was asked to do
    bool tableCurrent;      // whether the next key goes to the table
};

TEST(ShellCodes, VenueCodesStartANewGameAndContinueResumes) {
    const SwitchCase cases[] = {
        {ShellCode::NewGameCardRoom, "table new game 1", true},
        {ShellCode::NewGameLocalBar, "table new game 0", true},
        {ShellCode::NewGameTournament, "table new game 3", true},
        {ShellCode::NewGameVegas, "table new game 2", true},
        {ShellCode::ContinueGame, "table resume", true},
        {140, nullptr, false},
        {0, nullptr, false},
        {230, nullptr, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.code);
        ShellRun run;
        // Captures c by reference, which holds because the run ends within the same pass of the
        // loop.
        run.setUpMenu = [&](FakeMenu& m) { m.b.codeForKey[kKeyA] = c.code; };
        // The first key makes the menu answer the code; the second goes to whichever screen is
        // current after that.
        EXPECT_EQ(run.Run("key 65\nkey 66\n"), 0);
        if (c.tableCall) {
            EXPECT_TRUE(run.log.Has(c.tableCall));
        }
        // 257 is WM_KEYUP. The menu was current for key 65, so this entry on the table comes from
        // key 66 and proves the switch.
        EXPECT_EQ(run.log.Has("table msg 257"), c.tableCurrent);
        // The table's own picture is what is shown after a switch to it.
        EXPECT_EQ(run.ShownAt(5, 5), c.tableCurrent ? kTableColour : kMenuColour);
    }
}

TEST(ShellCodes, MenuCodeBringsTheMenuBackToldAboutTheGameAndRepainted) {
    ShellRun run;
    run.setUpMenu = [](FakeMenu& m) { m.b.codeForKey[kKeyA] = ShellCode::NewGameLocalBar; };
    run.setUpTable = [](FakeTable& t) { t.b.codeForKey[kKeyA] = ShellCode::ToMenu; };
    // Menu -> table (new game) -> menu; the last key goes to the menu again.
    EXPECT_EQ(run.Run("key 65\nkey 65\nkey 66\n"), 0);
    const int back = run.log.IndexOf("menu game in progress 1");
    ASSERT_GE(back, 0);
    // The entry has to follow the new game, so it is the news given on the way back and not the
    // one given at the start.
    EXPECT_GT(back, run.log.IndexOf("table new game 0"));
    // The paint must come right after the news, or the menu would be drawn from what it knew
    // before the game began.
    EXPECT_EQ(run.log.events[size_t(back) + 1], "menu paint");
    EXPECT_EQ(run.ShownAt(120, 160), kMenuColour);
    int menuKeys = 0;
    for (const std::string& e : run.log.events) menuKeys += e == "menu msg 257";
    // The menu gets the first key, which starts the game, and the third. The second goes to the
    // table, which answers it with the way back.
    EXPECT_EQ(menuKeys, 2);
}

TEST(ShellCodes, OptionsCodeStoresTheMenusOptionsInTheGame) {
    ShellRun run;
    run.setUpMenu = [](FakeMenu& m) {
        m.b.codeForKey[kKeyA] = ShellCode::OptionsStored;
        // The hook sees a message before the fake menu answers it. Returning -2 leaves the answer
        // to codeForKey, so the new values are in place when the shell receives OptionsStored and
        // reads them.
        m.b.hook = [&m](Window&, uint32_t msg, WParam wp, LParam) {
            // The options panel's OK: the menu holds the new values before answering 200.
            if (msg == WM_KEYUP && wp == WParam(kKeyA)) {
                m.soundOn = 1;
                m.speed = 0;
            }
            return -2;
        };
    };
    EXPECT_EQ(run.Run("key 65\n"), 0);
    // Sound 1 and speed 0, as the hook set them.
    EXPECT_TRUE(run.log.Has("table options 1 0"));
}

TEST(ShellCodes, StatisticsCodeHandsTheTablesPanelToTheMenu) {
    // Without a panel the shell must neither create one nor hand the menu a child, and must carry
    // on as before.
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        ShellRun run;
        run.setUpMenu = [](FakeMenu& m) { m.b.codeForKey[kKeyA] = ShellCode::VenueStats; };
        run.setUpTable = [available](FakeTable& t) { t.statsPanelAvailable = available; };
        EXPECT_EQ(run.Run("key 65\nkey 66\n"), 0);
        EXPECT_EQ(run.log.Has("menu shows child"), available);
        EXPECT_EQ(run.log.Has("panel created"), available);
        // The menu stays current.
        EXPECT_FALSE(run.log.Has("table msg 257"));
    }
}

TEST(ShellCodes, ExitCodeClosesTheWindowAndEndsInOrder) {
    ShellRun run;
    run.setUpMenu = [](FakeMenu& m) { m.b.codeForKey[kKeyA] = ShellCode::Exit; };
    EXPECT_EQ(run.Run("key 65\nkey 66\n"), 0);
    // WM_CLOSE reached the menu first, then default processing destroyed the window.
    EXPECT_TRUE(run.log.Has("menu msg 16"));
    // 2 is WM_DESTROY. It must reach the menu while the menu still exists, which the order check
    // below confirms.
    EXPECT_TRUE(run.log.Has("menu msg 2"));
    EXPECT_FALSE(run.backend->WindowOpen());
    EXPECT_LT(run.log.IndexOf("menu msg 2"), run.log.IndexOf("menu deleted"));
    // The second key never came: the program had ended.
    int keys = 0;
    for (const std::string& e : run.log.events) keys += e == "menu msg 257";
    EXPECT_EQ(keys, 1);
}

TEST(ShellCommands, AltF4EndsAtOnceWithTheGameStored) {
    ShellRun run;
    EXPECT_EQ(run.Run("key alt+115\nkey 65\n"), 0);
    EXPECT_FALSE(run.backend->WindowOpen());
    // Neither the Alt+F4 press nor key 65 after it may reach the menu as a WM_KEYUP.
    EXPECT_FALSE(run.log.Has("menu msg 257"));
    EXPECT_TRUE(run.log.Has("table deleted"));
}

TEST(ShellCommands, ACloseRequestEndsInOrder) {
    // What the window's close button and the close signals deliver.
    ShellRun run;
    EXPECT_EQ(run.Run("close\nkey 65\n"), 0);
    EXPECT_TRUE(run.log.Has("menu msg 16"));
    EXPECT_FALSE(run.log.Has("menu msg 257"));
    EXPECT_TRUE(run.log.Has("table deleted"));
}

TEST(ShellMessages, ATimerNobodyClaimsIsKilledAtItsFirstTick) {
    ShellRun run;
    int ticks7 = 0, ticks8 = 0;
    run.setUpMenu = [&](FakeMenu& m) {
        // The answer decides a timer's fate: -1 says nobody knows it and the shell kills it, while
        // 0 claims it and keeps it running.
        m.b.hook = [&](Window& w, uint32_t msg, WParam wp, LParam) -> ScreenCode {
            if (msg == WM_CREATE) {
                w.SetTimer(7, 10);
                w.SetTimer(8, 10);
            }
            if (msg == WM_TIMER && wp == 7) {
                ++ticks7;
                return -1;  // not claimed
            }
            if (msg == WM_TIMER && wp == 8) {
                ++ticks8;
                return 0;  // claimed
            }
            return -2;
        };
    };
    EXPECT_EQ(run.Run("wait 55\n"), 0);
    EXPECT_EQ(ticks7, 1);
    // In 55 ms a 10 ms timer is due at 10, 20, 30, 40 and 50. Timer 7 has the same period but is
    // gone after the tick at 10.
    EXPECT_EQ(ticks8, 5);
}

TEST(ShellMessages, AnotherCopysMessageBringsTheWindowToTheFront) {
    ShellRun run;
    run.setUpMenu = [](FakeMenu& m) {
        m.b.hook = [](Window& w, uint32_t msg, WParam wp, LParam) -> ScreenCode {
            if (msg == WM_KEYUP && wp == WParam(kKeyA)) {
                // Posted rather than handled on the spot, so it passes through the message queue
                // as a message from another copy would.
                w.PostMessage(WM_BRING_TO_FRONT, 0, 0);
                return 0;
            }
            return -2;
        };
    };
    EXPECT_EQ(run.Run("key 65\n"), 0);
    // 2037 is WM_BRING_TO_FRONT: the menu is sent the message too, besides the shell acting on it.
    EXPECT_TRUE(run.log.Has("menu msg 2037"));
    EXPECT_EQ(run.backend->BringToFrontCount(), 1);
}

TEST(ShellMessages, ActivationRepaintsTheWholeWindow) {
    ShellRun run;
    run.setUpMenu = [](FakeMenu& m) {
        m.b.hook = [](Window& w, uint32_t msg, WParam wp, LParam) -> ScreenCode {
            if (msg == WM_KEYUP && wp == WParam(kKeyA)) {
                w.PostMessage(WM_ACTIVATE, WA_ACTIVE, 0);
                return 0;
            }
            return -2;
        };
    };
    EXPECT_EQ(run.Run("key 65\n"), 0);
    int paints = 0;
    for (const std::string& e : run.log.events) paints += e == "menu paint";
    // One paint at the start and one for the posted activation. The activation that comes with the
    // window's creation adds none of its own.
    EXPECT_EQ(paints, 2);
}

// The About box -------------------------------------------------------------------------------

TEST(AboutBox, IsCentredOnTheWindow) {
    // Centred means equal margins: a panel from 20 to 220 in a width of 240 would leave 20 on the
    // left and 240 - 220 = 20 on the right.
    const AboutLayout l = AboutBoxLayout({240, 320});
    EXPECT_EQ(l.panel.left, 240 - l.panel.right);
    EXPECT_EQ(l.panel.top, 320 - l.panel.bottom);
    EXPECT_TRUE(l.panel.Contains(l.caption));
    EXPECT_TRUE(l.panel.Contains(l.ok));
    EXPECT_TRUE(platform::Intersect(l.ok, l.caption).IsEmpty());
    EXPECT_TRUE(platform::Intersect(l.ok, l.text).IsEmpty());
    EXPECT_TRUE(l.panel.Contains(l.icon));
    EXPECT_EQ(l.icon.Width(), 32);
    // A window smaller than the box: pinned to the corner, never off it.
    const AboutLayout small = AboutBoxLayout({100, 50});
    EXPECT_EQ(small.panel.left, 0);
    EXPECT_EQ(small.panel.top, 0);
}

// Keeps every frame presented, to look at the screen between the steps of a script.
struct FrameRecorder : HeadlessBackend {
    std::vector<Image> frames;
    void Present(const Image& framebuffer) override {
        // The base class still does its own work, so Screen and PresentCount go on answering for
        // this backend too.
        HeadlessBackend::Present(framebuffer);
        frames.push_back(framebuffer);
    }
};

TEST(AboutBox, OpensFromAnyScreenTakesTheInputAndClosesLeavingTheScreenAsItWas) {
    const AboutLayout l = AboutBoxLayout({240, 320});
    const std::string okTap = "tap " + std::to_string((l.ok.left + l.ok.right) / 2) + " " +
                              std::to_string((l.ok.top + l.ok.bottom) / 2) + "\n";
    const std::pair<const char*, std::string> closings[] = {
        {"escape", "key 27\n"}, {"enter", "key 13\n"}, {"ok tapped", okTap}};
    for (const bool onTable : {false, true}) {
        for (const auto& [name, closing] : closings) {
            SCOPED_TRACE(std::string(name) + (onTable ? " on the table" : " on the menu"));
            auto recorder = std::make_unique<FrameRecorder>();
            // Taken before the move below, which hands the recorder to the run and leaves the
            // unique_ptr empty. The pointer is good as long as the run keeps its backend.
            FrameRecorder* frames = recorder.get();
            ShellRun run({240, 320}, std::move(recorder));
            run.setUpMenu = [](FakeMenu& m) { m.b.codeForKey[kKeyA] = ShellCode::NewGameCardRoom; };
            const std::string who = onTable ? "table" : "menu";
            const Colour under = onTable ? kTableColour : kMenuColour;
            // Open it, tap and press keys at it (even a tap on the screen under it), close it.
            std::string script = onTable ? "key 65\n" : "";
            // Alt+191 opens the box. The tap at 120 300 and key 66 are aimed at the screen under
            // it, the second tap at the caption; then comes the closing step, and key 67 tests
            // that input is back with the screen.
            script += "key alt+191\ntap 120 300\nkey 66\ntap " +
                      std::to_string(l.caption.left + 3) + " " + std::to_string(l.caption.top + 3) +
                      "\n" + closing + "key 67\n";
            EXPECT_EQ(run.Run(script), 0);

            // Some frame showed the box over the screen: caption, body, the screen around it.
            bool seen = false;
            for (const Image& f : frames->frames) {
                // All three pixels must match in the same frame, so a frame with the bare screen,
                // or one where the box covers everything, does not count.
                if (f.GetPixel(l.panel.left + 1, l.panel.top + 10) == kAboutRimColour &&
                    f.GetPixel(l.panel.left + 6, l.panel.bottom - 6) == kAboutFeltColour &&
                    f.GetPixel(l.panel.left - 1, l.panel.top) == under) {
                    seen = true;
                }
            }
            EXPECT_TRUE(seen);
            // Closed, the screen shows what it showed before, everywhere.
            Image expected(240, 320);
            expected.Fill(under);
            EXPECT_TRUE(run.backend->Screen() == expected);
            // Nothing under the box reached the screen; the key after it closed did.
            EXPECT_FALSE(run.log.Has(who + " msg 513"));
            // 513 and 514 are WM_LBUTTONDOWN and WM_LBUTTONUP. The box must also keep the release
            // of the tap on OK, although that tap closes it.
            EXPECT_FALSE(run.log.Has(who + " msg 514"));
            int keys = 0;
            for (const std::string& e : run.log.events) keys += e == who + " msg 257";
            // Key 66 and the Escape or Enter that closes the box must not be counted. On the
            // table, key 65 went to the menu before the switch, so the count is one there as well.
            EXPECT_EQ(keys, 1);  // the key 67, after the box closed
        }
    }
}

TEST(AboutBox, ACloseRequestWhileOpenClosesItAndEndsTheProgramInOrder) {
    for (const char* request : {"close\n", "key alt+115\n"}) {
        SCOPED_TRACE(request);
        ShellRun run;
        // The box takes the input while it is open, yet both requests must get through it and end
        // the program; key 65 then finds nobody to take it.
        EXPECT_EQ(run.Run(std::string("key alt+191\n") + request + "key 65\n"), 0);
        EXPECT_FALSE(run.backend->WindowOpen());
        EXPECT_TRUE(run.log.Has("menu msg 2"));
        EXPECT_FALSE(run.log.Has("menu msg 257"));
        EXPECT_TRUE(run.log.Has("table deleted"));
    }
}

TEST(AboutBox, TimersWaitUnderTheBoxAndAreNotKilled) {
    ShellRun run;
    int ticks = 0;
    bool killedWhileOpen = false;
    run.setUpMenu = [&](FakeMenu& m) {
        m.b.hook = [&](Window& w, uint32_t msg, WParam wp, LParam) -> ScreenCode {
            if (msg == WM_CREATE) w.SetTimer(9, 10);
            if (msg == WM_TIMER && wp == 9) {
                ++ticks;
                return 0;
            }
            // Key 65 comes after Escape has closed the box. A tick held back by the box must not
            // pass for an unclaimed one, which would have killed the timer.
            if (msg == WM_KEYUP && wp == WParam(kKeyA)) killedWhileOpen = !w.HasTimer(9);
            return -2;
        };
    };
    // 25 ms before the box (ticks at 10 and 20), 100 ms under it (none), 25 ms after (ticks at
    // 130, 140 and 150, on the timer's own beat).
    EXPECT_EQ(run.Run("wait 25\nkey alt+191\nwait 100\nkey 27\nkey 65\nwait 25\n"), 0);
    EXPECT_FALSE(killedWhileOpen);
    // Two ticks before and three after. The box is open from 25 to 125 ms, and the ten ticks due
    // from 30 to 120 are dropped, not delivered in a burst when it closes.
    EXPECT_EQ(ticks, 5);
}

}  // namespace
TEST(ShellStart, WhatTheFilesAtTheStartLeftToTellIsShownOnceTheWindowIsUp) {
    ShellRun run;
    run.setUpTable = [](FakeTable& t) { t.notice = "The saved game 'x' could not be loaded."; };
    // A notice from the start does not change the exit code, which stays 0 as long as the game is
    // stored at the end.
    EXPECT_EQ(run.Run("close"), 0);
    ASSERT_EQ(run.backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(run.backend->MessageBoxLog()[0], L"Quendal: The saved game 'x' could not be loaded.");
    // Nothing to tell: no box.
    ShellRun quiet;
    EXPECT_EQ(quiet.Run("close"), 0);
    EXPECT_TRUE(quiet.backend->MessageBoxLog().empty());
}

}  // namespace quendal::app::test
