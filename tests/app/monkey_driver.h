// The monkey: the whole program (the shell with the real table screen and main menu) on a
// headless backend, fed a long seeded stream of random pen taps, drags, keys and waits in
// virtual time, with the game's invariants checked after every event. The same seed gives the
// same run, so a failure is replayed by its seed and event number. The saved game and settings
// go to a folder of the caller's, never the player's.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "engine/seam.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "progress/match.h"
#include "progress/paths.h"
#include "progress/save_game.h"
#include "resources/resources.h"
#include "ui/main_menu.h"
#include "ui/screen_api.h"
#include "ui/table_screen.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUENDAL_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDAL_MONKEY_ASAN 1
#endif
#endif
#ifdef QUENDAL_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace quendal::monkey {

// Says which run a process that dies under it was at: a crash, a sanitizer's report or an abort
// prints "monkey: seed S, event E: ..." with the command that replays it, and so does a stream that
// stops handling events (a hang) before the watchdog ends the process.
class CrashReport {
  public:
    CrashReport(uint32_t seed, const std::atomic<uint64_t>& event) {
        gSeed = seed;
        gEvent = &event;
        gPrinted = 0;
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction action {};
            action.sa_handler = &CrashReport::OnSignal;
            action.sa_flags = SA_RESETHAND | SA_NODEFER;
            sigemptyset(&action.sa_mask);
            sigaction(kSignals[i], &action, &saved_[i]);
        }
#ifdef QUENDAL_MONKEY_ASAN
        __sanitizer_set_death_callback(&CrashReport::Print);
#endif
        watchdog_ = std::thread([this] { Watch(); });
    }
    ~CrashReport() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        watchdog_.join();
#ifdef QUENDAL_MONKEY_ASAN
        __sanitizer_set_death_callback(nullptr);
#endif
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &saved_[i], nullptr);
        gEvent = nullptr;
    }
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;

    // Without a new event for this long the stream is taken for hung (no single event takes
    // a fraction of it, even under the sanitizers).
    static constexpr std::chrono::seconds kHangAfter{120};

  private:
#ifdef QUENDAL_MONKEY_ASAN
    // The sanitizers report memory faults themselves and then call the death callback.
    static constexpr int kSignals[] = {SIGABRT};
#else
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif

    static void Append(char*& out, const char* text) {
        while (*text) *out++ = *text++;
    }
    static void Append(char*& out, uint64_t n) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + n % 10);
            n /= 10;
        } while (n);
        while (count) *out++ = digits[--count];
    }
    // Only what a signal handler may do: no allocation, no stdio.
    static void PrintWhat(const char* what) {
        if (gPrinted.exchange(1)) return;
        const uint64_t event = gEvent ? gEvent->load() : 0;
        char line[256];
        char* out = line;
        Append(out, "\nmonkey: seed ");
        Append(out, gSeed);
        Append(out, ", event ");
        Append(out, event);
        Append(out, ": ");
        Append(out, what);
        Append(out, " (replay: quendal-monkey --seed ");
        Append(out, gSeed);
        Append(out, " --events ");
        Append(out, event);
        Append(out, ")\n");
        [[maybe_unused]] const ssize_t written = ::write(2, line, size_t(out - line));
    }
    static void Print() {
        PrintWhat("the process died");
    }
    static void OnSignal(int signal) {
        PrintWhat(signal == SIGABRT ? "aborted" : "crashed");
        std::raise(signal);
    }

    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        uint64_t last = gEvent->load();
        while (!stop_) {
            if (wake_.wait_for(lock, kHangAfter, [this] { return stop_; })) break;
            const uint64_t now = gEvent->load();
            if (now == last) {
                PrintWhat("no event handled for two minutes, a hang");
                std::abort();
            }
            last = now;
        }
    }

    static inline uint32_t gSeed = 0;
    static inline const std::atomic<uint64_t>* gEvent = nullptr;
    static inline std::atomic<int> gPrinted{0};
    struct sigaction saved_[std::size(kSignals)]{};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watchdog_;
};

// A backend whose input is made on demand: whenever the program has handled everything and has
// nothing left to do before the next event, `idle` is asked for more (false: the input ends).
class MonkeyBackend : public platform::Backend {
  public:
    explicit MonkeyBackend(uint64_t start) : now(start) {}

    std::function<bool()> idle;
    std::deque<platform::InputEvent> queue;
    uint64_t now;
    uint64_t waitUntil = 0;
    bool windowOpen = false;

    uint64_t Now() override { return now; }
    platform::Size ScreenSize() override { return {240, 320}; }
    bool OpenWindow(platform::Size, std::wstring_view) override { return windowOpen = true; }
    void CloseWindow() override { windowOpen = false; }
    void Present(const platform::Image&) override {}
    void BringToFront() override {}
    bool PollEvent(platform::InputEvent& out) override {
        if (queue.empty()) return false;
        out = queue.front();
        queue.pop_front();
        return true;
    }
    bool WaitEvent(bool hasDeadline, uint64_t deadline, platform::InputEvent& out) override {
        for (;;) {
            if (PollEvent(out)) return true;
            if (waitUntil > now) {
                if (hasDeadline && deadline <= waitUntil) {
                    if (deadline > now) now = deadline;
                    return false;  // the timer fires first
                }
                now = waitUntil;
                continue;
            }
            if (!idle || !idle()) {
                out = platform::InputEvent{};
                out.kind = platform::InputEvent::Kind::EndOfInput;
                return true;
            }
        }
    }
    void PlayWave(int, const platform::WaveInfo& wave, bool wait) override {
        if (wait) now += wave.durationMs;
    }
    void StopSound() override {}
    void OpenDocument(const std::string&) override {}
    void ShowMessageBox(std::wstring_view, std::wstring_view, platform::MessageBoxIcon) override {}
};

struct MonkeyOptions {
    uint32_t seed = 1;
    uint64_t events = 10000;
    // A save, load and play-on check every this many events (0: never).
    uint64_t roundTripEvery = 2500;
    // Ticks both matches play on after a round trip.
    int playOnTicks = 300;
    // Events a panel may stay open before the monkey starts answering it with Enter, and the
    // answering events after which it must be gone.
    int panelPatience = 400;
    int panelAnswerLimit = 40;
};

struct MonkeyFigures {
    uint64_t events = 0;
    uint64_t roundTrips = 0;
    uint64_t restarts = 0;  // times the program ended (Exit, Escape, Alt+F4) and was started again
    uint64_t hands = 0;     // highest hand number seen, summed over matches
    uint64_t matches = 0;
    uint64_t virtualMs = 0;
};

class Monkey {
  public:
    Monkey(MonkeyOptions options, std::filesystem::path dataDir)
        : options_(options),
          dataDir_(std::move(dataDir)),
          rng_(0x9E3779B97F4A7C15ull ^ options.seed) {}

    // Runs the whole stream; false on the first broken invariant (see Failure()).
    bool Run() {
        CrashReport report(options_.seed, eventNow_);
        RegisterQuendalResources();
        std::filesystem::create_directories(dataDir_);
        Session session;
        session.data.dir = dataDir_;
        SetTickSource(&Monkey::Tick, this);
        while (failure_.empty() && figures_.events < options_.events) {
            auto owned = std::make_unique<MonkeyBackend>(now_);
            backend_ = owned.get();
            backend_->idle = [this] { return Idle(); };
            platform::Platform platform(std::move(owned));
            app::ScreenFactory screens;
            screens.table = [&session](platform::Platform&) {
                return MakeTableScreen(nullptr, Match::Storage::Files, session);
            };
            screens.menu = MakeMainMenu;
            app::App app(platform, screens, {});
            app_ = &app;
            app.Run();
            app_ = nullptr;
            now_ = backend_->now;
            backend_ = nullptr;
            if (failure_.empty() && figures_.events < options_.events) ++figures_.restarts;
        }
        figures_.virtualMs = now_;
        SetTickSource(nullptr, nullptr);
        return failure_.empty();
    }

    const std::string& Failure() const { return failure_; }
    const MonkeyFigures& Figures() const { return figures_; }

  private:
    static uint32_t Tick(void* self) {
        auto* m = static_cast<Monkey*>(self);
        if (m->frozenTick_) return m->frozenTick_;
        return m->options_.seed * 2654435761u + uint32_t(m->backend_ ? m->backend_->now : m->now_);
    }

    uint64_t Next() {  // splitmix64
        uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % uint64_t(n)); }

    TableScreen* Table() const {
        return app_ ? dynamic_cast<TableScreen*>(app_->Table()) : nullptr;
    }
    MainMenuScreen* Menu() const {
        return app_ ? dynamic_cast<MainMenuScreen*>(app_->Menu()) : nullptr;
    }
    Screen* OpenChild() const {
        if (!app_ || !app_->CurrentScreen()) return nullptr;
        if (app_->CurrentScreen() == app_->Table()) return Table() ? Table()->Child() : nullptr;
        return Menu() ? Menu()->Child() : nullptr;
    }

    void Fail(const std::string& what) {
        if (!failure_.empty()) return;
        failure_ = "monkey: seed " + std::to_string(options_.seed) + ", event " +
                   std::to_string(figures_.events) + ": " + what +
                   " (replay: quendal-monkey --seed " + std::to_string(options_.seed) +
                   " --events " + std::to_string(figures_.events) + ")";
    }

    // Between events: check, then make the next event.
    bool Idle() {
        Check();
        if (!failure_.empty()) return false;
        if (options_.roundTripEvery && figures_.events > 0 &&
            figures_.events % options_.roundTripEvery == 0 && lastRoundTrip_ != figures_.events) {
            lastRoundTrip_ = figures_.events;
            RoundTrip();
            if (!failure_.empty()) return false;
        }
        if (figures_.events >= options_.events) return false;
        ++figures_.events;
        eventNow_.store(figures_.events);
        MakeEvent();
        return true;
    }

    // ---- Invariants ----
    void Check() {
        TableScreen* table = Table();
        if (!table) return;
        Match& m = table->GetMatch();
        const ::quendal::Table& t = m.GetTable();
        if (m.Active()) {
            int64_t stacks = 0;
            int notFolded = 0;
            for (const Seat& s : t.Seats()) {
                stacks += s.chips;
                if (!s.folded) ++notFolded;
            }
            const int64_t total = int64_t{kSeatCount} * t.StartingChips();
            // An uncontested pot is paid to the winner before the next deal empties the pot.
            if (stacks + t.PotTotal() != total && !(notFolded == 1 && stacks == total)) {
                Fail("chips not conserved: stacks " + std::to_string(stacks) + " + pot " +
                     std::to_string(t.PotTotal()) + " != " + std::to_string(total));
                return;
            }
            if (const char* problem = WholeGameProblem(m)) {
                Fail(std::string("the game would not load: ") + problem);
                return;
            }
            if (t.HandNumber() > handsThisMatch_) {
                figures_.hands += uint64_t(t.HandNumber() - handsThisMatch_);
                handsThisMatch_ = t.HandNumber();
            }
        }
        if (m.Active() && !wasActive_) ++figures_.matches;
        if (!m.Active() || t.HandNumber() < handsThisMatch_)
            handsThisMatch_ = m.Active() ? t.HandNumber() : 0;
        wasActive_ = m.Active() != 0;
        if (t.HandNumber() > 0) CheckCards(t);
        if (!failure_.empty()) return;
        CheckPanels();
        if (!failure_.empty()) return;
        if (app_->CurrentScreen() == table && !table->Child()) CheckButtons(*table);
    }

    void CheckCards(const ::quendal::Table& t) {
        bool seen[kDeckSize] = {};
        const auto see = [&](const Card& c, const char* where) {
            if (c.suit < 0 || c.suit > 3 || c.rank < 0 || c.rank > 12) {
                Fail(std::string("a card out of range in ") + where);
                return;
            }
            const int index = c.rank * 4 + c.suit;
            if (seen[index])
                Fail(std::string("a card twice (rank ") + std::to_string(c.rank) + ", suit " +
                     std::to_string(c.suit) + ", again in " + where + ")");
            seen[index] = true;
        };
        for (const Seat& s : t.Seats()) {
            if (s.out) continue;
            see(s.holeCards[0], "the hole cards");
            see(s.holeCards[1], "the hole cards");
        }
        for (int i = 0; i < t.Board().count; ++i) see(t.Board().cards[i], "the board");
        for (int i = 0; i < t.GetDeck().count; ++i) see(t.GetDeck().cards[i], "the deck");
    }

    void CheckPanels() {
        Screen* child = OpenChild();
        if (child != child_) {
            child_ = child;
            childEvents_ = 0;
            answering_ = 0;
            return;
        }
        if (!child) return;
        ++childEvents_;
        if (answering_ > options_.panelAnswerLimit) {
            Fail("a panel stayed open through " + std::to_string(options_.panelAnswerLimit) +
                 " answers (open " + std::to_string(childEvents_) + " events)");
        }
    }

    static bool Enabled(SpriteButton* b) {
        if (!b) return false;
        const ButtonState s = b->State();
        return s != ButtonState::Disabled && s != ButtonState::Hidden;
    }

    void CheckButtons(TableScreen& table) {
        Match& m = table.GetMatch();
        const ::quendal::Table& t = m.GetTable();
        ButtonGroup& row = table.ActionButtons();
        if (row.Count() == 0) return;
        const bool call = Enabled(row.Find(TableScreen::kCall));
        const bool raise = Enabled(row.Find(TableScreen::kRaise));
        const bool allIn = Enabled(row.Find(TableScreen::kAllIn));
        const bool deal = Enabled(row.Find(TableScreen::kDeal));
        // The flow raises the human's turn on the step after it moved to seat 0; from then
        // the step timer stands still until the human acts.
        const bool turnRaised = m.HumanToAct() && table.StepPeriod() == 0;
        if (turnRaised) {
            const bool callLegal = t.CanCheck() || t.CanCall();
            const bool raiseLegal = callLegal && t.CanRaise();
            if (!deal || call != callLegal || raise != raiseLegal || allIn != t.CanGoAllIn()) {
                Fail(std::string("the human's buttons are not the legal actions: offered fold ") +
                     (deal ? "1" : "0") + " call " + (call ? "1" : "0") + " raise " +
                     (raise ? "1" : "0") + " all-in " + (allIn ? "1" : "0") + "; legal call " +
                     (callLegal ? "1" : "0") + " raise " + (raiseLegal ? "1" : "0") + " all-in " +
                     (t.CanGoAllIn() ? "1" : "0"));
            }
        } else if (call || raise || allIn) {
            Fail("an action button is offered while the human is not to act (flow state " +
                 std::to_string(m.Flow().state) + ")");
        } else if (m.Active() && table.StepPeriod() == 0 && !deal) {
            Fail("the table stands still with nothing offered (flow state " +
                 std::to_string(m.Flow().state) + ")");
        }
    }

    // ---- Save, load, play on ----
    std::string SaveBytes(const Match& match, const char* name) {
        const std::filesystem::path path = dataDir_ / name;
        std::string problem;
        if (!SaveGame(match, path, &problem)) {
            Fail("the game could not be saved: " + problem);
            return {};
        }
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool Load(Match& match, const char* name) {
        std::string problem;
        if (!LoadGame(match, dataDir_ / name, &problem)) {
            Fail("the saved game did not load: " + problem);
            return false;
        }
        return true;
    }

    uint32_t PlayTick(Match& m, uint64_t choice) {
        if (m.HumanToAct()) {
            switch (choice % 8) {
                case 0:
                    return m.HumanFold();
                case 1:
                    return m.HumanAllIn();
                case 2:
                case 3:
                    if (m.GetTable().CanRaise()) {
                        const int32_t lo = m.GetTable().MinimumRaise();
                        const int32_t hi = m.GetTable().Seats()[0].chips;
                        if (hi >= lo)
                            return m.HumanBetOrRaise(
                                lo + int32_t((choice >> 8) % uint64_t(hi - lo + 1)));
                    }
                    return m.HumanCheckOrCall();
                default:
                    return m.HumanCheckOrCall();
            }
        }
        if (m.Flow().state == FlowState::AwaitDeal && m.Active()) return m.PressDeal() | m.Step();
        return m.Step();
    }

    void RoundTrip() {
        TableScreen* table = Table();
        if (!table) return;
        ++figures_.roundTrips;
        Match& live = table->GetMatch();
        const std::string saved = SaveBytes(live, "monkey-a.sav");
        if (!failure_.empty()) return;
        Match copy(nullptr, Match::Storage::NoFiles);
        if (!Load(copy, "monkey-a.sav")) return;
        if (SaveBytes(copy, "monkey-b.sav") != saved) {
            Fail("the loaded game saves to other bytes");
            return;
        }
        // Both play on from the same state with the same chances and the same choices.
        frozenTick_ = uint32_t(Next()) | 1u;
        for (int i = 0; i < options_.playOnTicks && failure_.empty(); ++i) {
            const uint64_t choice = Next();
            const int32_t state = live.Flow().state;
            // The opponents draw from the generator between shuffles: each match plays its
            // tick from the same generator state.
            uint64_t before = 0, afterLive = 0, afterCopy = 0;
            TakeRandomState(before);
            PutRandomState(before);
            const uint32_t a = PlayTick(live, choice);
            TakeRandomState(afterLive);
            PutRandomState(before);
            const uint32_t b = PlayTick(copy, choice);
            TakeRandomState(afterCopy);
            PutRandomState(afterCopy);
            if (a != b || afterLive != afterCopy) {
                Fail("the loaded game played on differently at tick " + std::to_string(i) +
                     " from flow state " + std::to_string(state) + " (flags " + std::to_string(a) +
                     " vs " + std::to_string(b) + ")");
            } else if ((i % 50 == 49 || i + 1 == options_.playOnTicks) &&
                       SaveBytes(live, "monkey-a2.sav") != SaveBytes(copy, "monkey-b2.sav")) {
                Fail("the loaded game played on to another state by tick " + std::to_string(i) +
                     " from flow state " + std::to_string(state));
            }
        }
        frozenTick_ = 0;
        if (!failure_.empty()) return;
        // The live game goes back to where it was, for the screen that shows it.
        {
            std::ofstream out(dataDir_ / "monkey-a.sav", std::ios::binary | std::ios::trunc);
            out.write(saved.data(), std::streamsize(saved.size()));
        }
        if (!Load(live, "monkey-a.sav")) return;
        if (SaveBytes(live, "monkey-a2.sav") != saved) Fail("the live game was not restored");
    }

    // ---- Events ----
    void PenAt(platform::InputEvent::Kind kind, int x, int y) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        backend_->queue.push_back(e);
    }
    void KeyEvent(int key, bool up) {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::KeyDown;
        e.key = key;
        if (key == platform::VK_RETURN) e.character = U'\r';
        backend_->queue.push_back(e);
        if (up) {
            e.kind = platform::InputEvent::Kind::KeyUp;
            e.character = 0;
            backend_->queue.push_back(e);
        }
    }

    // A point on one of the table's buttons when it shows them, else anywhere (the panels'
    // buttons sit low, so the lower half is favoured).
    void RandomSpot(int& x, int& y) {
        TableScreen* table = Table();
        if (table && app_->CurrentScreen() == table && !table->Child() && Below(3) != 0) {
            ButtonGroup& row = Below(12) != 0 ? table->ActionButtons() : table->MenuButtons();
            if (row.Count() > 0) {
                const platform::Rect r = row.At(Below(row.Count()))->GetRect();
                if (r.right > r.left && r.bottom > r.top) {
                    x = r.left + Below(r.right - r.left);
                    y = r.top + Below(r.bottom - r.top);
                    return;
                }
            }
        }
        x = Below(240);
        y = Below(2) ? 160 + Below(160) : Below(320);
    }

    void MakeEvent() {
        if (child_ && childEvents_ > options_.panelPatience) {
            ++answering_;
            KeyEvent(platform::VK_RETURN, true);
            return;
        }
        // At the bare menu most events take Enter (Continue or New Game), so the stream
        // spends its time at the table and its panels rather than leaving through Exit.
        if (app_->CurrentScreen() == app_->Menu() && !child_ && Below(10) < 8) {
            KeyEvent(platform::VK_RETURN, true);
            return;
        }
        const int r = Below(100);
        int x = 0, y = 0;
        if (r < 35) {
            RandomSpot(x, y);
            PenAt(platform::InputEvent::Kind::PenDown, x, y);
            PenAt(platform::InputEvent::Kind::PenUp, x, y);
        } else if (r < 43) {
            RandomSpot(x, y);
            PenAt(platform::InputEvent::Kind::PenDown, x, y);
            RandomSpot(x, y);
            PenAt(platform::InputEvent::Kind::PenUp, x, y);
        } else if (r < 70) {
            static constexpr int kKeys[] = {
                platform::VK_LEFT,   platform::VK_UP,     platform::VK_RIGHT,  platform::VK_DOWN,
                platform::VK_RETURN, platform::VK_RETURN, platform::VK_RETURN, platform::VK_APP1,
                platform::VK_APP2,   platform::VK_APP3,   platform::VK_APP4};
            // Escape is rare: at the menu it ends the program (then started again).
            const int pick = Below(40);
            const int key = pick == 0  ? platform::VK_ESCAPE
                            : pick < 7 ? Below(256)
                                       : kKeys[Below(int(std::size(kKeys)))];
            KeyEvent(key, Below(10) != 0);
        } else {
            const int kind = Below(10);
            const uint64_t ms = kind < 6   ? uint64_t(Below(300))
                                : kind < 9 ? uint64_t(Below(1000))
                                           : uint64_t(Below(4000));
            backend_->waitUntil = backend_->now + ms;
        }
    }

    MonkeyOptions options_;
    std::filesystem::path dataDir_;
    uint64_t rng_;
    std::string failure_;
    MonkeyFigures figures_;
    std::atomic<uint64_t> eventNow_{0};  // figures_.events, for the crash report's thread
    MonkeyBackend* backend_ = nullptr;
    app::App* app_ = nullptr;
    uint64_t now_ = 0;
    uint32_t frozenTick_ = 0;
    uint64_t lastRoundTrip_ = 0;
    Screen* child_ = nullptr;
    int childEvents_ = 0;
    int answering_ = 0;
    int32_t handsThisMatch_ = 0;
    bool wasActive_ = false;
};

}  // namespace quendal::monkey
