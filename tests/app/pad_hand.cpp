// quendal-pad-hand: the game in its real window, played through a whole hand from a game pad
// alone. SDL's virtual pads exist only inside the process that made them, so this program plugs
// one in, runs the whole game (app::RunGame) on its main thread, and presses the pad from a
// second thread, paced by what the window shows: it reads the focused looks out of the X screen
// over a connection of its own, as a player's eyes would, and waits (bounded, scaled by
// QUENDAL_TEST_TIME_FACTOR) for each press to take effect.
//
// The hand: on the main menu Down and Up (the highlight moves and comes back), A on New Game, B
// (the venue panel closes), A on New Game again, A on the first venue. At the table the trigger
// held down (fast forward) until the human is to act; the first time Right and Left (the
// highlight away from Check or Call and back), A (Check or Call), every later time Y (Check or
// Call), or X (Fold) where only All In is offered, until the hand is over and Deal is offered;
// X (Deal) starts the next hand, whose table is dumped to SHOT (xwd) at the human's first turn
// in it. Start leaves the table for the main menu, Down to Exit, A: the game ends.
//
// Usage: quendal-pad-hand SHOT GAME-OPTION...   (SHOT: where the table's picture goes)
// Exit code: the game's own, or 1 when the pad could not be plugged in or a step did not happen
// (the driver then closes the window and says on standard error what it waited for).
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_main.h"
#include "tests/support/time_factor.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Device pixels that show a focused (blue) look or not, as in game_xvfb_test.sh.
struct Place {
    int x, y;
};
// The main menu's items, top to bottom.
constexpr Place kMenuItems[] = {{40, 100}, {40, 131}, {40, 167}, {40, 202}, {40, 239}, {40, 275}};
constexpr int kContinue = 0, kNewGame = 1, kOptions = 2, kExit = 5;
constexpr Place kFirstVenue = {30, 80};
// The table: the Menu button, and the action row (Deal or Fold, Check or Call, Bet or Raise).
constexpr Place kMenuButton = {20, 290};
constexpr Place kDeal = {8, 306};
constexpr Place kCall = {60, 306};
constexpr Place kRaise = {150, 306};
constexpr Place kAllIn = {197, 306};

std::atomic<bool> gameEnded{false};

class Driver {
  public:
    Driver(SDL_Joystick* pad, std::string shot) : pad_(pad), shot_(std::move(shot)) {}
    ~Driver() {
        if (image_) XDestroyImage(image_);
        if (display_) XCloseDisplay(display_);
    }

    // Plays the hand; false (having said why) when a step did not happen.
    bool Run();

  private:
    bool Fail(const std::string& what) {
        std::fprintf(stderr, "quendal-pad-hand: %s (%s)\n", what.c_str(), Seen().c_str());
        // What the window showed, beside the picture of the table.
        if (window_ && !failed_) {
            failed_ = true;
            DumpWindow(shot_ + ".failed");
        }
        return false;
    }
    // The focused looks the window shows now, for a failure.
    std::string Seen();
    void Note(const char* step) {
        const double s = std::chrono::duration<double>(Clock::now() - start_).count();
        std::printf("pad: %5.1f s  %s\n", s, step);
        std::fflush(stdout);
    }

    // Polls `met` every 20 ms for at most `seconds` times the time factor; once the game has
    // ended, one look more.
    bool WaitFor(double seconds, const std::function<bool()>& met) {
        const auto until =
            Clock::now() + std::chrono::duration<double>(seconds * quendal::test::TimeFactor());
        for (;;) {
            if (met()) return true;
            if (gameEnded || Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The game's window, mapped, found over our own X connection; its place and scale.
    bool FindWindow();
    // A fresh picture of the window; false when it cannot be read.
    bool Grab();
    bool Focused(Place p) const;
    bool Shows(Place p, bool focused) { return Grab() && Focused(p) == focused; }
    // The main menu's focused item, or -1 (none: another screen, or a panel over it).
    int MenuFocus();

    // A press and release, each held until the game's event loop has read it (SDL drops a
    // press while the window does not have the keyboard focus; it keeps offering it).
    bool Press(SDL_GameControllerButton button, const char* name);
    bool Held(SDL_GameControllerButton button, bool down);
    bool Trigger(bool down);
    // Press, then wait for `after`; the step's name in the failure.
    bool Step(SDL_GameControllerButton button, const char* name, const std::function<bool()>& after,
              const char* what, double seconds = 10);

    bool DumpWindow(const std::string& file);
    // With fast forward held: the human to act or the hand over; which button has the focus.
    bool TurnOrEnd(Place& at);

    SDL_Joystick* pad_;
    std::string shot_;
    Display* display_ = nullptr;
    Window window_ = 0;
    int wx_ = 0, wy_ = 0, scale_ = 1;
    XImage* image_ = nullptr;
    bool triggerDown_ = false;
    bool failed_ = false;
    Clock::time_point start_ = Clock::now();
};

bool Driver::FindWindow() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return Fail("cannot open the X display");
    const Window root = DefaultRootWindow(display_);
    const bool found = WaitFor(30, [&] {
        Window r, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display_, root, &r, &parent, &children, &n)) return false;
        for (unsigned i = 0; i < n && !window_; ++i) {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(display_, children[i], &name) && name &&
                std::strcmp(name, "Quendal") == 0 &&
                XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
                a.width % 240 == 0 && a.width / 240 * 320 == a.height) {
                window_ = children[i];
                wx_ = a.x;
                wy_ = a.y;
                scale_ = a.width / 240;
            }
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return window_ != 0;
    });
    if (!found) return Fail("no window named Quendal was mapped");
    // What a window manager or a click does: the keyboard focus, which the pad's presses need.
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    return true;
}

bool Driver::Grab() {
    if (image_) XDestroyImage(image_);
    // From the root window, which is always there to be read.
    image_ = XGetImage(display_, DefaultRootWindow(display_), wx_, wy_, unsigned(240 * scale_),
                       unsigned(320 * scale_), AllPlanes, ZPixmap);
    return image_ != nullptr;
}

bool Driver::Focused(Place p) const {
    const unsigned long pixel =
        XGetPixel(image_, scale_ * p.x + scale_ / 2, scale_ * p.y + scale_ / 2);
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b - r >= 60 && b - g >= 20;
}

std::string Driver::Seen() {
    if (!window_ || !Grab()) return "the window not seen";
    std::string seen = "focused:";
    for (int i = 0; i < int(std::size(kMenuItems)); ++i) {
        if (Focused(kMenuItems[i])) seen += " menu item " + std::to_string(i);
    }
    const struct {
        Place place;
        const char* name;
    } others[] = {{kFirstVenue, "venue"},
                  {kMenuButton, "Menu"},
                  {kDeal, "Deal"},
                  {kCall, "Call"},
                  {kRaise, "Raise"}};
    for (const auto& o : others) {
        if (Focused(o.place)) seen += std::string(" ") + o.name;
    }
    return seen;
}

int Driver::MenuFocus() {
    if (!Grab()) return -1;
    int focused = -1;
    for (int i = 0; i < int(std::size(kMenuItems)); ++i) {
        if (!Focused(kMenuItems[i])) continue;
        if (focused >= 0) return -1;
        focused = i;
    }
    return focused;
}

bool Driver::Held(SDL_GameControllerButton button, bool down) {
    SDL_LockJoysticks();
    const bool set = SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0) == 0;
    SDL_UnlockJoysticks();
    if (!set) return Fail(std::string("cannot set a pad button: ") + SDL_GetError());
    return WaitFor(10, [&] {
        SDL_LockJoysticks();
        const bool seen = (SDL_JoystickGetButton(pad_, button) != 0) == down;
        SDL_UnlockJoysticks();
        return seen;
    });
}

bool Driver::Press(SDL_GameControllerButton button, const char* name) {
    if (!Held(button, true)) return Fail(std::string("the game did not read ") + name + " down");
    if (!Held(button, false)) return Fail(std::string("the game did not read ") + name + " up");
    return true;
}

bool Driver::Trigger(bool down) {
    if (down == triggerDown_) return true;
    SDL_LockJoysticks();
    // A virtual pad's axes span the whole range; a trigger at rest is at its bottom.
    const bool set = SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                                down ? 32767 : -32768) == 0;
    SDL_UnlockJoysticks();
    if (!set) return Fail(std::string("cannot move the trigger: ") + SDL_GetError());
    triggerDown_ = down;
    return true;
}

bool Driver::Step(SDL_GameControllerButton button, const char* name,
                  const std::function<bool()>& after, const char* what, double seconds) {
    if (!Press(button, name)) return false;
    if (WaitFor(seconds, after)) {
        Note((std::string(name) + ": " + what).c_str());
        return true;
    }
    return Fail(std::string("after ") + name + ", no sign of " + what);
}

bool Driver::DumpWindow(const std::string& file) {
    const std::string id = std::to_string(window_);
    std::vector<std::string> args = {"xwd", "-silent", "-id", id, "-out", file};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xwd", nullptr, nullptr, argv.data(), environ) != 0) {
        return Fail("cannot run xwd");
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Fail("xwd could not dump the table");
    }
    return true;
}

bool Driver::TurnOrEnd(Place& at) {
    if (!Trigger(true)) return false;
    if (!WaitFor(120, [&] {
            if (!Grab() || Focused(kMenuButton)) return false;
            for (const Place p : {kDeal, kCall, kAllIn}) {
                if (Focused(p)) {
                    at = p;
                    return true;
                }
            }
            return false;
        })) {
        return Fail("neither the human's turn nor the hand's end came");
    }
    return Trigger(false);
}

bool Driver::Run() {
    if (!FindWindow()) return false;
    Note("the window is up");
    // The game opens the pad as a game controller once its event loop runs (a little after the
    // window appears): a press before that would reach only half of it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
    if (!WaitFor(20, [id] {
            SDL_LockJoysticks();
            const bool opened = SDL_GameControllerFromInstanceID(id) != nullptr;
            SDL_UnlockJoysticks();
            return opened;
        })) {
        return Fail("the game did not open the pad");
    }
    Note("the game has the pad");
    const auto menuAt = [&](int item) { return [this, item] { return MenuFocus() == item; }; };

    // --- The main menu: the highlight moves with the pad, New Game opens the venue panel, B
    // closes it again.
    if (!WaitFor(20, menuAt(kNewGame))) return Fail("the menu did not show New Game focused");
    if (!Step(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down", menuAt(kOptions), "Options focused") ||
        !Step(SDL_CONTROLLER_BUTTON_DPAD_UP, "Up", menuAt(kNewGame), "New Game focused")) {
        return false;
    }
    const auto venuePanel = [&] { return Shows(kFirstVenue, true); };
    if (!Step(SDL_CONTROLLER_BUTTON_A, "A", venuePanel, "the venue panel") ||
        !Step(SDL_CONTROLLER_BUTTON_B, "B", menuAt(kNewGame), "the menu again") ||
        !Step(SDL_CONTROLLER_BUTTON_A, "A", venuePanel, "the venue panel again")) {
        return false;
    }
    const auto handRunning = [&] { return Shows(kMenuButton, true); };
    if (!Step(SDL_CONTROLLER_BUTTON_A, "A", handRunning, "the table, a hand running")) return false;

    // --- The table: until the human has acted in a hand and that hand is over.
    bool acted = false;
    bool firstTurn = true;
    for (int turns = 0; turns < 40; ++turns) {
        // The flow runs with the Menu button focused; the human's turn or the hand's end takes
        // the focus to the action row: Deal at the end, at a turn Check or Call (or, when a call
        // is not offered, All In). Fast forward meanwhile.
        Place at{};
        if (!TurnOrEnd(at)) return false;
        if (at.x == kDeal.x) {
            // The hand is over: when the human has acted in it, it is the hand to show.
            if (acted) {
                Note("the hand is over, Deal focused");
                break;
            }
            if (!Step(SDL_CONTROLLER_BUTTON_X, "X", handRunning, "the next hand after Deal")) {
                return false;
            }
            continue;
        }
        const auto done = [&] { return Shows(at, false); };
        if (at.x == kAllIn.x) {
            // Only all in or out: out (X is Fold at a turn).
            if (!Step(SDL_CONTROLLER_BUTTON_X, "X", done, "the human's fold")) return false;
            acted = true;
            continue;
        }
        // Check or Call; at the first turn the highlight goes right (Raise, or All In when no
        // raise is offered) and back first.
        if (firstTurn) {
            firstTurn = false;
            if (!Step(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right", done, "the highlight moved on") ||
                !Step(
                    SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left", [&] { return Shows(kCall, true); },
                    "Check or Call focused again")) {
                return false;
            }
        }
        const bool withA = !acted;
        if (!Step(withA ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_Y, withA ? "A" : "Y",
                  done, "the human's check or call")) {
            return false;
        }
        acted = true;
    }
    if (!acted) return Fail("the human never had a turn");
    if (!Grab() || !Focused(kDeal)) return Fail("the human's hand did not end");

    // --- The next hand begins; its table goes to the picture at the human's first turn in it
    // (or its end), when its cards are on the table.
    if (!Step(SDL_CONTROLLER_BUTTON_X, "X", handRunning, "the next hand after Deal")) return false;
    Place at{};
    if (!TurnOrEnd(at) || !DumpWindow(shot_)) return false;
    Note("the table dumped");

    // --- Start: the main menu, Continue Game focused; Down to Exit, A.
    if (!Step(SDL_CONTROLLER_BUTTON_START, "Start", menuAt(kContinue), "the main menu")) {
        return false;
    }
    for (int i = kContinue; i < kExit; ++i) {
        if (!Step(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down", menuAt(i + 1), "the next item")) {
            return false;
        }
    }
    if (!Press(SDL_CONTROLLER_BUTTON_A, "A")) return false;
    // The game ends on the release: its loop may stop before it reads anything more.
    if (!WaitFor(20, [] { return gameEnded.load(); }))
        return Fail("A on Exit did not end the game");
    Note("A on Exit: the game ended");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s SHOT GAME-OPTION...\n", argv[0]);
        return 2;
    }
    // The driver's thread opens its own X connection while the game's opens SDL's: Xlib is safe
    // across threads only when told so before any other call (a Release run crashed at start).
    if (XInitThreads() == 0) {
        std::fprintf(stderr, "quendal-pad-hand: Xlib cannot be used from two threads\n");
        return 1;
    }
    // No real device takes part.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "quendal-pad-hand: no joysticks: %s\n", SDL_GetError());
        return 1;
    }
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!pad) {
        std::fprintf(stderr, "quendal-pad-hand: no virtual pad: %s\n", SDL_GetError());
        return 1;
    }
    // The triggers at rest before the game first looks (a virtual pad's axes start in the middle).
    for (const auto trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        SDL_JoystickSetVirtualAxis(pad, trigger, -32768);
    }

    std::vector<char*> gameArgs = {argv[0]};
    for (int i = 2; i < argc; ++i) gameArgs.push_back(argv[i]);
    gameArgs.push_back(nullptr);

    std::atomic<bool> played{false};
    std::thread driver([&] {
        Driver d(pad, argv[1]);
        played = d.Run();
        if (!played && !gameEnded) {
            // The game is closed as its window would be; the exit code says what happened.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const int code = quendal::app::RunGame(int(gameArgs.size()) - 1, gameArgs.data());
    gameEnded = true;
    driver.join();
    SDL_JoystickClose(pad);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    std::printf("pad: the game ended with exit code %d\n", code);
    return played ? code : 1;
}
