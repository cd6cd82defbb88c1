// The window system the screens are written against: one window with a window procedure, a
// message queue, an invalid region painted when nothing else waits, window timers, drawing
// contexts, sound and the shell services. One thread; every message is handled to completion.
//
// How a message is chosen (GetMessage / PeekMessage), in this order:
//   1. posted messages and input events, first in first out;
//   2. WM_QUIT, once PostQuitMessage was called;
//   3. WM_PAINT, while part of the window is invalid;
//   4. WM_TIMER for the timer that has been due the longest (ties: the one set first);
//   5. otherwise the finished frame is presented and the backend waits for input until the
//      next timer is due.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/draw_context.h"
#include "platform/image.h"
#include "platform/region.h"
#include "platform/types.h"

namespace quendal::platform {

class Platform;
class Window;

struct Message {
    Window* window = nullptr;  // nullptr for WM_QUIT
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    uint64_t time = 0;
    char32_t character = 0;  // key downs: the character typed, for TranslateMessage
};

using WindowProc =
    std::function<LResult(Window& window, uint32_t message, WParam wParam, LParam lParam)>;

// Default processing: WM_CLOSE destroys the window, WM_DESTROY posts the quit message with 0,
// WM_PAINT validates the window; everything else answers 0.
LResult DefWindowProc(Window& window, uint32_t message, WParam wParam, LParam lParam);

// Keys that become commands (WM_COMMAND, low word the command, high word 1).
struct Accelerator {
    enum class Kind : uint8_t { VirtualKey, Character };
    Kind kind = Kind::VirtualKey;
    uint32_t key = 0;  // the virtual key, or the character
    bool alt = false;
    uint16_t command = 0;
};
using AcceleratorTable = std::vector<Accelerator>;

// The program's accelerator table: Alt and "/" give 40003 (About), Alt and F4 give 40002 (Exit).
const AcceleratorTable& ProgramAccelerators();

// How a wave is played: the caller waits for its end, or it plays on while the program goes on.
// (The game's own sound modes, with their deferred sound, live in the core.)
enum class Playback : uint8_t { Wait = 0, Background = 1 };

struct WindowConfig {
    std::wstring className = L"QUENDAL";
    std::wstring title;
    Size clientSize;  // (0, 0): the device screen
};

class Window {
  public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    Platform& GetPlatform() const { return *platform_; }
    bool IsAlive() const { return alive_; }
    const std::wstring& ClassName() const { return config_.className; }
    const std::wstring& Title() const { return config_.title; }
    Rect ClientRect() const { return framebuffer_.Bounds(); }
    // The window has no frame: its rectangle is its client area.
    Rect WindowRect() const { return ClientRect(); }

    // Replaces the window procedure (a modal dialog drawn in the window takes it over while it
    // runs); answers the old one.
    WindowProc SetProc(WindowProc proc);

    bool PostMessage(uint32_t message, WParam wParam, LParam lParam);
    // Calls the window procedure at once and answers its result (0 once destroyed).
    LResult SendMessage(uint32_t message, WParam wParam, LParam lParam);
    // Sends WM_DESTROY, then the window is gone: its timers stop, its messages are dropped.
    void Destroy();
    void BringToFront();

    // Marks part or all of the client area for repainting; never erases.
    void Invalidate();
    void Invalidate(const Rect& r);
    void Validate();
    const Region& InvalidRegion() const { return invalid_; }
    // Paints at once (WM_PAINT sent) when something is invalid.
    void Update();

    // The paint context: clipped to what was invalid, which becomes valid. `paintRect`, when
    // given, receives the bounds of that region.
    DrawContext BeginPaint(Rect* paintRect = nullptr);
    void EndPaint(DrawContext& dc);
    // The window's context for drawing at once, outside painting.
    DrawContext GetDC();
    void ReleaseDC(DrawContext& dc);

    // Window timers. Setting an existing id restarts it with the new period (at least 1 ms).
    // A timer due late fires once and keeps its phase; missed ticks are not made up.
    uint32_t SetTimer(uint32_t id, uint32_t periodMs);
    bool KillTimer(uint32_t id);
    bool HasTimer(uint32_t id) const;

    // The client area's pixels as last drawn (what the next present will show).
    const Image& Framebuffer() const { return framebuffer_; }

  private:
    friend class Platform;
    struct Timer {
        uint32_t id;
        uint32_t period;
        uint64_t due;
        uint64_t order;
    };

    Window(Platform& platform, const WindowConfig& config, WindowProc proc);

    Platform* platform_;
    WindowConfig config_;
    WindowProc proc_;
    Image framebuffer_;
    Region invalid_;
    std::vector<Timer> timers_;
    uint64_t timerOrder_ = 0;
    bool alive_ = true;
    bool destroying_ = false;
    bool touched_ = false;     // drawn on since the last present
    bool paintBegun_ = false;  // BeginPaint called while handling WM_PAINT
};

class Platform {
  public:
    explicit Platform(std::unique_ptr<Backend> backend);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Backend& GetBackend() { return *backend_; }
    uint64_t Now() { return backend_->Now(); }
    // The clock the window timers keep: Now() itself, but running `rate` times faster while a
    // fast-forward key is held (SetFastForward).
    uint64_t TimerNow() { return timerBase_ + (Now() - realBase_) * timerRate_; }

    // Fast-forward: while one of `keys` is held down the window timers run `rate` times faster
    // and a sound played with Wait plays on without holding the program (the program's logic
    // sees the same messages in the same order, only sooner). Those keys' presses and releases
    // go no further. No keys, or a rate of 1: no fast-forward (the default).
    void SetFastForward(std::vector<int> keys, uint32_t rate);
    bool FastForwarding() const { return timerRate_ > 1; }
    // Milliseconds, wrapping at 2^32 like a device's tick counter.
    uint32_t TickCount() { return uint32_t(backend_->Now()); }
    Size ScreenSize() { return backend_->ScreenSize(); }

    // Creates, shows and paints the program's one window: WM_CREATE, then WM_ACTIVATE, then the
    // first paint, all sent before this returns. nullptr when the backend cannot show it.
    // A window created while another is alive replaces it (the old one is destroyed first).
    Window* CreateMainWindow(const WindowConfig& config, WindowProc proc);
    // The window, alive or destroyed; nullptr before the first one.
    Window* MainWindow() const { return window_.get(); }

    // The message loop's calls. GetMessage waits and answers false for WM_QUIT.
    bool GetMessage(Message& msg);
    bool PeekMessage(Message& msg, bool remove);
    // Key downs that type a character queue WM_CHAR (WM_SYSCHAR with Alt) after them.
    void TranslateMessage(const Message& msg);
    bool TranslateAccelerator(const AcceleratorTable& table, const Message& msg);
    LResult DispatchMessage(const Message& msg);
    void PostQuitMessage(int exitCode);
    // GetMessage, TranslateAccelerator (with `accelerators`, if given), TranslateMessage and
    // DispatchMessage until WM_QUIT; answers the quit message's exit code.
    int RunMessageLoop(const AcceleratorTable* accelerators);

    // Shows the window's frame if it was drawn on since the last time.
    void PresentIfNeeded();

    // Plays wave resource `id`, replacing any sound playing; Wait returns when it has finished.
    // False when there is no such wave.
    bool PlaySound(int32_t id, Playback mode);
    void StopSound();

    void OpenDocument(const std::string& path);
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, MessageBoxIcon icon);
    // See Backend::SetConnectionLostHandler: the process ends right after the handler returns.
    void SetConnectionLostHandler(std::function<void()> handler) {
        backend_->SetConnectionLostHandler(std::move(handler));
    }

  private:
    friend class Window;

    bool NextMessage(Message& msg, bool remove);
    void QueueInput(const InputEvent& ev);
    bool NextTimerDue(uint64_t& due) const;
    // Whether the key event was a fast-forward key's (and so taken here).
    bool FastForwardKey(const InputEvent& ev);
    void SetTimerRate(uint32_t rate);
    // The real time at which the timer clock reaches `timerTime`.
    uint64_t RealTimeOf(uint64_t timerTime);

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Window> window_;
    std::vector<std::unique_ptr<Window>>
        retired_;  // replaced windows, kept so references stay valid
    std::deque<Message> queue_;
    bool quitPending_ = false;
    int quitCode_ = 0;
    // The timer clock: timerBase_ at real time realBase_, advancing timerRate_ ms a millisecond.
    uint64_t timerBase_ = 0;
    uint64_t realBase_ = 0;
    uint32_t timerRate_ = 1;
    std::vector<int> fastForwardKeys_;
    uint32_t fastForwardRate_ = 1;
    uint32_t fastForwardHeld_ = 0;  // a bit for each key of fastForwardKeys_ held down
};

// The running executable's full path, symbolic links resolved; "" when it cannot be found.
std::string ProgramPath();
// The folder that holds the running executable, ending in '/'; "" when it cannot be found.
std::string ProgramDirectory();

}  // namespace quendal::platform
