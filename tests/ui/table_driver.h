// The table screen on a headless window, with the real art, a recording sound player and the
// game's clock tied to the window's virtual time (so a run is the same every time). Shared by
// the table tests, the table benchmarks and the screenshot program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/seam.h"
#include "progress/sound.h"
#include "resources/resources.h"
#include "tests/support/recording_player.h"
#include "tests/support/window_harness.h"
#include "ui/table_screen.h"

namespace quendal::testsupport {

struct TableDriver {
    testing::RecordingPlayer player;
    WindowHarness harness;
    std::unique_ptr<TableScreen> screen;
    std::vector<ScreenCode> codes;  // every positive code the screen answered
    // Called after the screen handled each message, with the flow's state before it.
    std::function<void(uint32_t message, platform::WParam wParam, int32_t stateBefore)> after;
    uint32_t seed;

    explicit TableDriver(uint32_t seedValue = 1, bool init = true,
                         Match::Storage storage = Match::Storage::NoFiles,
                         const Session& session = Session())
        : seed(seedValue) {
        RegisterQuendalResources();
        SetTickSource(&TableDriver::Tick, this);
        screen = std::make_unique<TableScreen>(&player, storage, session);
        if (init) screen->Init();
        harness.handler = [this](platform::Window& w, uint32_t m, platform::WParam wp,
                                 platform::LParam lp) -> platform::LResult {
            platform::LResult result = 0;
            const int32_t stateBefore = screen->GetMatch().Flow().state;
            const ScreenCode code = screen->HandleMessage(w, m, wp, lp, result);
            if (code > 0) codes.push_back(code);
            // Like the shell: a timer tick nobody claims is killed.
            if (code < 0 && m == platform::WM_TIMER) w.KillTimer(uint32_t(wp));
            if (after) after(m, wp, stateBefore);
            return code < 0 ? -1 : result;
        };
    }
    ~TableDriver() {
        screen.reset();
        SetTickSource(nullptr, nullptr);
    }
    TableDriver(const TableDriver&) = delete;
    TableDriver& operator=(const TableDriver&) = delete;

    static uint32_t Tick(void* self) {
        auto* d = static_cast<TableDriver*>(self);
        return d->seed + uint32_t(d->harness.platform->Now());
    }

    platform::Window& Window() { return *harness.window; }
    Match& Game() { return screen->GetMatch(); }
    const Image& Screen() const { return harness.Screen(); }

    void Run(const std::string& script) { harness.Run(script); }
    void Wait(int ms) { Run("wait " + std::to_string(ms)); }
    void Key(int code) { Run("key " + std::to_string(code)); }
    void Tap(int x, int y) { Run("tap " + std::to_string(x) + " " + std::to_string(y)); }
    // The centre of a button of either row.
    std::pair<int, int> CentreOf(int32_t id) {
        SpriteButton* b = screen->ActionButtons().Find(id);
        if (!b) b = screen->MenuButtons().Find(id);
        const Rect r = b ? b->GetRect() : Rect{};
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void TapButton(int32_t id) {
        const auto [x, y] = CentreOf(id);
        Tap(x, y);
    }

    void NewGame(int venue) {
        screen->NewGame(Window(), venue);
        Run("");  // paint
    }

    bool Offered() { return screen->ActionButtons().AnyActive(); }

    // Lets the step timer run until the human is offered Deal or an action, or a panel opens.
    // False when the timer stopped with nothing offered, or after `limit` steps.
    bool RunToHuman(int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (screen->Child() || Offered()) return true;
            const int period = screen->StepPeriod();
            if (period == 0) return false;
            Wait(period);
        }
        return false;
    }

    // Total chips on the table: stacks and the pot.
    int32_t Chips() {
        int32_t sum = Game().GetTable().PotTotal();
        for (const Seat& s : Game().GetTable().Seats()) sum += s.chips;
        return sum;
    }
};

}  // namespace quendal::testsupport
