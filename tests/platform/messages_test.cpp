/*
 * Checks which messages a window gets, in which order, and what their parameters hold. Harness
 * opens a window on the headless backend and logs its messages; a callback may answer them, with
 * -1 asking for default processing. Creating the window already fills the log, so tests of later
 * input call ClearLog first. Run then plays script lines through the message loop and returns its
 * exit code.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace quendal::platform::test {
namespace {

TEST(Window, CreationSendsCreateActivateAndFirstPaintInOrder) {
    Harness h;
    ASSERT_NE(h.window, nullptr);
    ASSERT_GE(h.log.size(), 3u);
    EXPECT_EQ(h.log[0].message, WM_CREATE);
    EXPECT_EQ(h.log[1].message, WM_ACTIVATE);
    EXPECT_EQ(h.log[1].wParam, WA_ACTIVE);
    EXPECT_EQ(h.log[2].message, WM_PAINT);
    EXPECT_EQ(h.window->ClientRect(), (Rect{0, 0, 240, 320}));
    EXPECT_TRUE(h.window->InvalidRegion().IsEmpty());
    // The first paint reaches the screen once, with no extra present for creation or activation.
    EXPECT_EQ(h.backend->PresentCount(), 1);
}

// Uses Platform directly, because the harness would read -1 from a callback as a wish for default
// processing, while here it has to be the answer itself.
TEST(Window, CreationFailsWhenCreateAnswersMinusOne) {
    auto backend = std::make_unique<HeadlessBackend>();
    // Kept for the check at the end, as the Platform takes over the owning pointer.
    HeadlessBackend* b = backend.get();
    Platform p(std::move(backend));
    std::vector<uint32_t> seen;
    Window* w = p.CreateMainWindow({}, [&](Window&, uint32_t m, WParam, LParam) -> LResult {
        seen.push_back(m);
        return m == WM_CREATE ? -1 : 0;
    });
    EXPECT_EQ(w, nullptr);
    // A refused window still gets WM_DESTROY, so a handler can release what it set up, but it is
    // neither activated nor painted.
    EXPECT_EQ(seen, (std::vector<uint32_t>{WM_CREATE, WM_DESTROY}));
    EXPECT_FALSE(b->WindowOpen());
}

TEST(Window, WindowTakesTheDeviceScreenSize) {
    Harness h(nullptr, {320, 240});
    ASSERT_NE(h.window, nullptr);
    EXPECT_EQ(h.window->ClientRect(), (Rect{0, 0, 320, 240}));
}

// Screens act on key releases only, with bit 30 of lParam set: a press and release must give
// exactly one such message, and the press must not look like one.
TEST(Input, KeyPressAndReleaseGiveOneReleaseWithBit30) {
    int actions = 0;
    Harness h([&](Window&, uint32_t m, WParam, LParam lp) -> LResult {
        // Counts the way a screen would, so a press that carried the bit by mistake could not pass
        // unnoticed below.
        if (m == WM_KEYUP && (lp & (LParam(1) << 30))) ++actions;
        return 0;
    });
    h.ClearLog();
    EXPECT_EQ(h.Run("key 13\n"), 0);
    EXPECT_EQ(actions, 1);
    const auto downs = h.Messages(WM_KEYDOWN);
    const auto ups = h.Messages(WM_KEYUP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].wParam, 13u);
    EXPECT_EQ(downs[0].lParam & (LParam(1) << 30), 0);
    EXPECT_EQ(ups[0].wParam, 13u);
    // Bits 31 and 30 mark a key that was down and is now released, and the low word is a repeat
    // count of 1.
    EXPECT_EQ(ups[0].lParam, LParam(0xC0000001));
    // The release comes after the press (and after the character it typed).
    size_t downAt = 0, upAt = 0;
    for (size_t i = 0; i < h.log.size(); ++i) {
        if (h.log[i].message == WM_KEYDOWN) downAt = i;
        if (h.log[i].message == WM_KEYUP) upAt = i;
    }
    EXPECT_LT(downAt, upAt);
}

TEST(Input, PenDownOnOneSpotAndUpOnAnother) {
    Harness h;
    h.ClearLog();
    // The tap gives a press and a release, and the last press is never released, so there are
    // three presses but two releases.
    EXPECT_EQ(h.Run("down 10 20\nup 239 319\ntap 0 0\ndown 65535 1\n"), 0);
    const auto downs = h.Messages(WM_LBUTTONDOWN);
    const auto ups = h.Messages(WM_LBUTTONUP);
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(ups.size(), 2u);
    // The x coordinate sits in the low word and y in the high word: 10 and 20 make 1310730.
    EXPECT_EQ(downs[0].lParam, LParam(10 | (20 << 16)));
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
    EXPECT_EQ(LowWord(uintptr_t(ups[0].lParam)), 239);
    EXPECT_EQ(HighWord(uintptr_t(ups[0].lParam)), 319);
    EXPECT_EQ(ups[1].lParam, 0);
    // Coordinates are unsigned 16-bit values: the largest stays positive.
    EXPECT_EQ(LowWord(uintptr_t(downs[2].lParam)), 65535);
    EXPECT_EQ(HighWord(uintptr_t(downs[2].lParam)), 1);
}

TEST(Input, AcceleratorsBecomeCommandsAndSwallowTheKey) {
    struct Case {
        const char* script;
        int command;  // 0: no command
    };
    const Case cases[] = {
        {"key alt+191\n", 40003},  // Alt and "/"
        {"key alt+115\n", 40002},  // Alt and F4
        {"key 191\n", 0},          // "/" alone
        {"key 115\n", 0},          // F4 alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new window for each case, so no command from one case is counted in the next.
        Harness h([](Window&, uint32_t m, WParam, LParam) -> LResult {
            return m == WM_COMMAND ? 0 : -1;  // no default processing for commands
        });
        h.ClearLog();
        EXPECT_EQ(h.Run(c.script), 0);
        const auto commands = h.Messages(WM_COMMAND);
        if (c.command == 0) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(LowWord(commands[0].wParam), c.command);
            // A 1 in the high word marks a command that came from an accelerator.
            EXPECT_EQ(HighWord(commands[0].wParam), 1);
        }
        // Alt combinations never look like plain key releases to the screens.
        if (std::string(c.script).find("alt") != std::string::npos) {
            EXPECT_TRUE(h.Messages(WM_KEYUP).empty());
        }
    }
}

TEST(DefaultProcessing, CloseDestroysAndDestroyPostsQuitZero) {
    Harness h;
    h.ClearLog();
    EXPECT_EQ(h.Run("close\nkey 13\n"), 0);
    ASSERT_GE(h.log.size(), 2u);
    EXPECT_EQ(h.log[0].message, WM_CLOSE);
    EXPECT_EQ(h.log[1].message, WM_DESTROY);
    // The window object can still be asked after it is destroyed; only its state has changed.
    EXPECT_FALSE(h.window->IsAlive());
    EXPECT_FALSE(h.backend->WindowOpen());
    // The loop ended at the quit message: the key after "close" never reached the window.
    EXPECT_TRUE(h.Messages(WM_KEYUP).empty());
}

TEST(DefaultProcessing, QuitCarriesItsExitCode) {
    Harness h([](Window& w, uint32_t m, WParam, LParam) -> LResult {
        if (m == WM_DESTROY) {
            // Takes the place of default processing, which would end the loop with 0.
            w.GetPlatform().PostQuitMessage(7);
            return 0;
        }
        return -1;
    });
    EXPECT_EQ(h.Run("close\n"), 7);
}

TEST(Queue, PostedMessagesArriveInOrderAndSendIsImmediate) {
    std::vector<WParam> seen;
    Harness h([&](Window&, uint32_t m, WParam wp, LParam) -> LResult {
        if (m == 2037 || m == 1000) seen.push_back(wp);
        return m == 1000 ? 42 : 0;
    });
    h.window->PostMessage(2037, 1, 0);
    h.window->PostMessage(2037, 2, 0);
    // The handler runs before SendMessage returns, so 3 overtakes the two posted values, and the
    // handler's answer comes straight back.
    EXPECT_EQ(h.window->SendMessage(1000, 3, 0), 42);
    EXPECT_EQ(seen, (std::vector<WParam>{3}));
    // The posted messages wait until the loop runs, then arrive in the order they were posted.
    EXPECT_EQ(h.Run(""), 0);
    EXPECT_EQ(seen, (std::vector<WParam>{3, 1, 2}));
}

TEST(Queue, PaintWaitsForPostedMessagesAndComesBeforeTimers) {
    Harness h;
    h.window->SetTimer(5, 10);
    h.ClearLog();
    // Invalidated before the message is posted, so the order seen below comes from priority and
    // not from the order of the calls.
    h.window->Invalidate({0, 0, 10, 10});
    h.window->PostMessage(2037, 0, 0);
    // Waits just long enough for the 10 ms timer to fall due.
    EXPECT_EQ(h.Run("wait 10\n"), 0);
    std::vector<uint32_t> order;
    for (const Message& m : h.log) order.push_back(m.message);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], 2037u);
    EXPECT_EQ(order[1], WM_PAINT);
    EXPECT_EQ(order[2], WM_TIMER);
}

TEST(Queue, PaintHandlerThatNeverBeginsPaintingDoesNotSpin) {
    int paints = 0;
    Harness h([&](Window&, uint32_t m, WParam, LParam) -> LResult {
        if (m == WM_PAINT) {
            ++paints;
            // Answers without BeginPaint, so the window's area is never marked as painted.
            return 0;
        }
        return -1;
    });
    // Creation has already painted once; only what follows should count.
    paints = 0;
    h.window->Invalidate();
    EXPECT_EQ(h.Run(""), 0);
    // One request gives one message even though the area was left invalid; otherwise the loop
    // would send paints forever and Run would not return.
    EXPECT_EQ(paints, 1);
}

TEST(Queue, MessagesToADestroyedWindowAreDropped) {
    Harness h;
    // Posted while the window is alive, and still dropped, because the window is gone before the
    // loop runs.
    h.window->PostMessage(2037, 0, 0);
    h.window->Destroy();
    h.ClearLog();
    EXPECT_FALSE(h.window->PostMessage(2037, 0, 0));
    // Sending to a destroyed window answers 0 and does not reach the handler, as the empty log
    // confirms.
    EXPECT_EQ(h.window->SendMessage(2037, 0, 0), 0);
    EXPECT_EQ(h.Run("tap 1 1\n"), 0);
    EXPECT_TRUE(h.log.empty());
}

}  // namespace
}  // namespace quendal::platform::test
