#include <gtest/gtest.h>

#include "harness.h"
#include "test_waves.h"

namespace quendal::platform::test {
namespace {

std::vector<std::pair<uint64_t, WParam>> Ticks(const Harness& h) {
    std::vector<std::pair<uint64_t, WParam>> ticks;
    for (const Message& m : h.log) {
        if (m.message == WM_TIMER) ticks.emplace_back(m.time, m.wParam);
    }
    return ticks;
}

TEST(Timers, TicksCarryTheIdAndArriveInOrderInVirtualTime) {
    Harness h(
        [](Window&, uint32_t m, WParam, LParam) -> LResult { return m == WM_TIMER ? 0 : -1; });
    h.window->SetTimer(2, 30);
    h.window->SetTimer(9, 20);
    h.ClearLog();
    EXPECT_EQ(h.Run("wait 60\n"), 0);
    const std::vector<std::pair<uint64_t, WParam>> expected = {
        {20, 9}, {30, 2}, {40, 9}, {60, 2}, {60, 9}};
    EXPECT_EQ(Ticks(h), expected);
    EXPECT_EQ(h.platform->Now(), 60u);
}

TEST(Timers, UnclaimedTimerKilledByTheShellAtItsFirstTickNeverTicksAgain) {
    // A shell that kills every timer it is handed, as the program's does for ids no screen claims.
    Harness h([](Window& w, uint32_t m, WParam wp, LParam) -> LResult {
        if (m != WM_TIMER) return -1;
        if (wp != 2) w.KillTimer(uint32_t(wp));
        return 0;
    });
    h.window->SetTimer(2, 50);
    h.window->SetTimer(181, 5);
    h.ClearLog();
    EXPECT_EQ(h.Run("wait 200\n"), 0);
    int unclaimed = 0, claimed = 0;
    for (const auto& [time, id] : Ticks(h)) (id == 181 ? unclaimed : claimed)++;
    EXPECT_EQ(unclaimed, 1);
    EXPECT_EQ(claimed, 4);
    EXPECT_FALSE(h.window->HasTimer(181));
    EXPECT_TRUE(h.window->HasTimer(2));
}

TEST(Timers, SettingAnExistingIdRestartsIt) {
    Harness h(
        [](Window&, uint32_t m, WParam, LParam) -> LResult { return m == WM_TIMER ? 0 : -1; });
    h.window->SetTimer(2, 100);
    EXPECT_EQ(h.Run("wait 50\n"), 0);
    h.window->SetTimer(2, 30);  // at t = 50: next ticks at 80, 110, ...
    h.ClearLog();
    EXPECT_EQ(h.Run("wait 70\n"), 0);
    const std::vector<std::pair<uint64_t, WParam>> expected = {{80, 2}, {110, 2}};
    EXPECT_EQ(Ticks(h), expected);
}

TEST(Timers, LateTimerDoesNotPileUpTicks) {
    // A 10 ms timer whose first tick holds the thread for 1000 ms (a sound played waiting).
    const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 8000);  // exactly 1 s
    ScopedResources resources({{160, ResourceKind::Wave, 0, 0, wave.data(), wave.size()}});
    bool played = false;
    Harness h([&](Window& w, uint32_t m, WParam, LParam) -> LResult {
        if (m != WM_TIMER) return -1;
        if (!played) {
            played = true;
            EXPECT_TRUE(w.GetPlatform().PlaySound(160, Playback::Wait));
        }
        return 0;
    });
    h.window->SetTimer(1, 10);
    h.ClearLog();
    EXPECT_EQ(h.Run("wait 1100\n"), 0);
    const auto ticks = Ticks(h);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].first, 10u);
    // One late tick when the thread is free again, then back on the 10 ms beat: no burst of
    // the hundred ticks missed meanwhile.
    EXPECT_EQ(ticks[1].first, 1010u);
    EXPECT_EQ(ticks[2].first, 1020u);
    EXPECT_EQ(ticks.size(), 11u);  // 10, then 1010 to 1100
}

TEST(Timers, KilledTimerStopsAtOnceEvenWhenAlreadyDue) {
    Harness h([](Window& w, uint32_t m, WParam wp, LParam) -> LResult {
        if (m != WM_TIMER) return -1;
        if (wp == 1) w.KillTimer(2);  // 2 is due at the same moment, but set later
        return 0;
    });
    h.window->SetTimer(1, 10);
    h.window->SetTimer(2, 10);
    h.ClearLog();
    EXPECT_EQ(h.Run("wait 30\n"), 0);
    for (const auto& [time, id] : Ticks(h)) EXPECT_EQ(id, 1u);
    EXPECT_EQ(Ticks(h).size(), 3u);
}

TEST(Timers, DestroyedWindowHasNoTimers) {
    Harness h;
    h.window->SetTimer(1, 10);
    h.window->Destroy();
    EXPECT_FALSE(h.window->HasTimer(1));
    EXPECT_EQ(h.window->SetTimer(1, 10), 0u);
}

TEST(Sound, WaitingPlayAdvancesVirtualTimeByTheWaveLength) {
    const std::vector<unsigned char> mono8 = MakeWave(1, 8000, 8, 4000);       // 500 ms
    const std::vector<unsigned char> stereo16 = MakeWave(2, 22050, 16, 2205);  // 100 ms
    ScopedResources resources({{151, ResourceKind::Wave, 0, 0, mono8.data(), mono8.size()},
                               {152, ResourceKind::Wave, 0, 0, stereo16.data(), stereo16.size()}});
    Harness h;
    Platform& p = *h.platform;
    EXPECT_TRUE(p.PlaySound(151, Playback::Wait));
    EXPECT_EQ(p.Now(), 500u);
    EXPECT_TRUE(p.PlaySound(152, Playback::Background));
    EXPECT_EQ(p.Now(), 500u);
    EXPECT_TRUE(p.PlaySound(152, Playback::Wait));
    EXPECT_EQ(p.Now(), 600u);
    EXPECT_FALSE(p.PlaySound(153, Playback::Wait));  // no such wave: silence, no time
    EXPECT_EQ(p.Now(), 600u);
    const std::vector<SoundLogEntry> expected = {
        {0, 151, true, 500}, {500, 152, false, 100}, {500, 152, true, 100}};
    EXPECT_EQ(h.backend->SoundLog(), expected);
}

TEST(Sound, PictureDrawnBeforeAWaitingSoundIsShownWhileItPlays) {
    const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 800);
    ScopedResources resources({{154, ResourceKind::Wave, 0, 0, wave.data(), wave.size()}});
    Harness h;
    DrawContext dc = h.window->GetDC();
    dc.FillRect({0, 0, 5, 5}, 0x0000FF);
    h.window->ReleaseDC(dc);
    EXPECT_NE(h.backend->Screen().GetPixel(0, 0), 0x0000FFu);
    h.platform->PlaySound(154, Playback::Wait);
    EXPECT_EQ(h.backend->Screen().GetPixel(0, 0), 0x0000FFu);
}

TEST(Shell, DocumentsAndMessageBoxesAreLogged) {
    Harness h;
    h.platform->OpenDocument("/tmp/help.html");
    h.platform->ShowMessageBox(L"Caption", L"Text", MessageBoxIcon::Stop);
    EXPECT_EQ(h.backend->DocumentLog(), (std::vector<std::string>{"/tmp/help.html"}));
    EXPECT_EQ(h.backend->MessageBoxLog(), (std::vector<std::wstring>{L"Caption: Text"}));
    EXPECT_FALSE(ProgramDirectory().empty());
    EXPECT_EQ(ProgramDirectory().back(), '/');
}

namespace ff {

// A window whose procedure plays wave 151 (500 ms, waiting) at each tick of timer 2.
struct FastForwardFixture {
    std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 4000);
    ScopedResources resources{{{151, ResourceKind::Wave, 0, 0, wave.data(), wave.size()}}};
    Harness h{[](Window& w, uint32_t m, WParam wp, LParam) -> LResult {
        if (m == WM_TIMER && wp == 2) w.GetPlatform().PlaySound(151, Playback::Wait);
        return m == WM_TIMER ? 0 : -1;
    }};
    FastForwardFixture() { h.platform->SetFastForward({VK_SPACE, VK_TAB}, 8); }
    std::vector<uint64_t> TickTimes() const {
        std::vector<uint64_t> times;
        for (const auto& [time, id] : Ticks(h)) times.push_back(time);
        return times;
    }
    std::vector<WParam> KeysSeen() const {
        std::vector<WParam> keys;
        for (const Message& m : h.log) {
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) keys.push_back(m.wParam);
        }
        return keys;
    }
};

}  // namespace ff

TEST(FastForward, HeldKeysRunTheTimersEightTimesFasterAndCutWaitingSoundsShort) {
    ff::FastForwardFixture f;
    f.h.window->SetTimer(2, 1600);
    f.h.ClearLog();
    // The normal pace: ticks at 1600 and 3200, each one's 500 ms sound waited for. Space held
    // from 3700 to 4500: the 1100 ms left of the period pass in 138 ms, then a tick every 200 ms,
    // its sound not waited for. Released at 4500 (1100 ms of the period left): the normal pace.
    EXPECT_EQ(f.h.Run("wait 3700\nkeydown 32\nwait 800\nkeyup 32\nwait 1700\n"), 0);
    const std::vector<uint64_t> expected = {1600, 3200, 3838, 4038, 4238, 4438, 5600};
    EXPECT_EQ(f.TickTimes(), expected);
    const std::vector<SoundLogEntry>& sounds = f.h.backend->SoundLog();
    ASSERT_EQ(sounds.size(), expected.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sounds[i].wait, i < 2 || i == 6);
    }
    // The fast-forward key is the platform's: the window never sees it; other keys pass.
    EXPECT_EQ(f.h.Run("key 32\nkeydown 9\nkey 13\nkeyup 9\n"), 0);
    EXPECT_EQ(f.KeysSeen(), (std::vector<WParam>{13, 13}));
}

TEST(FastForward, EitherKeyHoldsItUntilBothAreUpAndNoneIsTheDefault) {
    ff::FastForwardFixture f;
    f.h.window->SetTimer(2, 800);
    f.h.ClearLog();
    // Tab then Space down, Tab up: still fast; Space up: normal.
    EXPECT_EQ(f.h.Run("keydown 9\nkeydown 32\nwait 200\nkeyup 9\nwait 200\nkeyup 32\nwait 800\n"),
              0);
    EXPECT_EQ(f.TickTimes(), (std::vector<uint64_t>{100, 200, 300, 400, 1200}));

    Harness plain(
        [](Window&, uint32_t m, WParam, LParam) -> LResult { return m == WM_TIMER ? 0 : -1; });
    plain.window->SetTimer(2, 800);
    plain.ClearLog();
    EXPECT_EQ(plain.Run("keydown 32\nwait 1600\nkeyup 32\n"), 0);
    EXPECT_EQ(Ticks(plain).size(), 2u);
    EXPECT_FALSE(plain.platform->FastForwarding());
}

}  // namespace
}  // namespace quendal::platform::test
