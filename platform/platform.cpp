/*
 * Turns backend input into window messages and runs them one at a time through the window's
 * procedure. QueueInput fills the queue, NextMessage picks from it, and DispatchMessage passes the
 * pick to SendMessage, which makes the call. Paints and timer ticks are not queued: NextMessage
 * derives them from the window's invalid region and timer list when nothing else waits. Drawing
 * goes into a framebuffer and sets a flag, and PresentIfNeeded hands the frame to the backend,
 * normally once GetMessage finds nothing left to do.
 */
#include "platform/platform.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/resources.h"

namespace quendal::platform {

LResult DefWindowProc(Window& window, uint32_t message, WParam, LParam) {
    switch (message) {
        case WM_CLOSE:
            // Destroy sends WM_DESTROY back to the procedure; if that also ends up here, the quit
            // message follows, so closing the window ends the loop.
            window.Destroy();
            return 0;
        case WM_DESTROY:
            window.GetPlatform().PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            window.Validate();
            return 0;
        default:
            return 0;
    }
}

const AcceleratorTable& ProgramAccelerators() {
    // F4 matches the key down itself, while '/' matches the character message that
    // TranslateMessage queues, so it is found one turn of the loop later.
    static const AcceleratorTable table = {
        {Accelerator::Kind::Character, U'/', true, 40003},
        {Accelerator::Kind::VirtualKey, uint32_t(VK_F4), true, 40002},
    };
    return table;
}

// ---------------------------------------------------------------------------------------------
// Window

Window::Window(Platform& platform, const WindowConfig& config, WindowProc proc)
    : platform_(&platform),
      config_(config),
      proc_(std::move(proc)),
      framebuffer_(config.clientSize.width, config.clientSize.height) {
    // The window's background is white until something is painted.
    framebuffer_.Fill(0xFFFFFF);
    // Filling the image directly does not set the flag, so without this line an unpainted window
    // would never be presented.
    touched_ = true;
}

Window::~Window() = default;

WindowProc Window::SetProc(WindowProc proc) {
    WindowProc old = std::move(proc_);
    proc_ = std::move(proc);
    return old;
}

// The message waits its turn in the queue and carries no character, so TranslateMessage makes
// nothing of it. False once the window is destroyed.
bool Window::PostMessage(uint32_t message, WParam wParam, LParam lParam) {
    if (!alive_) return false;
    platform_->queue_.push_back({this, message, wParam, lParam, platform_->Now(), 0});
    return true;
}

LResult Window::SendMessage(uint32_t message, WParam wParam, LParam lParam) {
    if (!alive_ || !proc_) return 0;
    // A copy, so that a procedure replacing itself while it runs stays alive until it returns.
    const WindowProc proc = proc_;
    // A paint handler can cause a nested WM_PAINT, for instance through Update. The outer paint's
    // flag is saved here and put back afterwards, so that each level judges only its own
    // BeginPaint.
    const bool outerPaint = paintBegun_;
    if (message == WM_PAINT) paintBegun_ = false;
    const LResult result = proc(*this, message, wParam, lParam);
    if (message == WM_PAINT) {
        // A paint handler that never began painting would otherwise get WM_PAINT forever.
        if (!paintBegun_) Validate();
        paintBegun_ = outerPaint;
    }
    return result;
}

// The window stays alive while WM_DESTROY is handled, since SendMessage refuses dead windows;
// destroying_ stops a handler that calls Destroy again from recursing.
void Window::Destroy() {
    if (!alive_ || destroying_) return;
    destroying_ = true;
    SendMessage(WM_DESTROY, 0, 0);
    alive_ = false;
    // Cleaning up after the handler also removes timers, invalid areas and messages it has just
    // added. A quit it posted survives, being a flag outside the queue.
    timers_.clear();
    invalid_.Clear();
    auto& queue = platform_->queue_;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [this](const Message& m) { return m.window == this; }),
                queue.end());
    platform_->backend_->CloseWindow();
}

void Window::BringToFront() {
    if (alive_) platform_->backend_->BringToFront();
}

void Window::Invalidate() {
    Invalidate(ClientRect());
}

void Window::Invalidate(const Rect& r) {
    if (!alive_) return;
    // Clipping keeps the region inside the framebuffer; a rectangle wholly outside becomes empty,
    // and Add ignores it.
    invalid_.Add(Intersect(r, ClientRect()));
}

void Window::Validate() {
    invalid_.Clear();
}

void Window::Update() {
    if (alive_ && !invalid_.IsEmpty()) SendMessage(WM_PAINT, 0, 0);
}

// The region is copied and cleared before any drawing, so an Invalidate made while painting is
// kept and brings another WM_PAINT. Setting paintBegun_ keeps SendMessage from validating that new
// area away.
DrawContext Window::BeginPaint(Rect* paintRect) {
    paintBegun_ = true;
    const Region clip = invalid_;
    invalid_.Clear();
    if (paintRect) *paintRect = clip.Bounds();
    if (!alive_) return DrawContext();
    return DrawContext(&framebuffer_, clip, &touched_);
}

void Window::EndPaint(DrawContext& dc) {
    dc = DrawContext();
}

// Leaves the invalid region alone: drawing through this context does not cancel a pending
// WM_PAINT.
DrawContext Window::GetDC() {
    if (!alive_) return DrawContext();
    return DrawContext(&framebuffer_, Region(ClientRect()), &touched_);
}

void Window::ReleaseDC(DrawContext& dc) {
    dc = DrawContext();
}

uint32_t Window::SetTimer(uint32_t id, uint32_t periodMs) {
    if (!alive_) return 0;
    // NextMessage divides by the period, so it must not be zero.
    const uint32_t period = std::max<uint32_t>(periodMs, 1);
    // Due times are on the timer clock, which fast-forward speeds up, and must not be compared
    // with Now().
    const uint64_t due = platform_->TimerNow() + period;
    for (Timer& t : timers_) {
        if (t.id == id) {
            t.period = period;
            t.due = due;
            // A restarted timer gets a new number and so goes behind others due at the same
            // moment.
            t.order = ++timerOrder_;
            return id;
        }
    }
    timers_.push_back({id, period, due, ++timerOrder_});
    return id;
}

// Ticks are made on demand and not queued, so removing the entry is enough to stop them.
bool Window::KillTimer(uint32_t id) {
    const auto it =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

bool Window::HasTimer(uint32_t id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

// ---------------------------------------------------------------------------------------------
// Platform

Platform::Platform(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

Platform::~Platform() = default;

Window* Platform::CreateMainWindow(const WindowConfig& config, WindowProc proc) {
    WindowConfig actual = config;
    // One missing dimension replaces both: 320 x 0 becomes the full screen size.
    if (actual.clientSize.width <= 0 || actual.clientSize.height <= 0) {
        actual.clientSize = backend_->ScreenSize();
    }
    const Size size = actual.clientSize;
    // The product is taken in 64 bits because 65536 x 65536 would overflow an int. The test comes
    // before the old window is touched, so a refused size leaves that one running.
    if (size.width <= 0 || size.height <= 0 ||
        int64_t(size.width) * size.height > Image::kMaxPixels) {
        return nullptr;
    }
    if (window_) {
        // Destroy closes the backend's window, so it has to come before OpenWindow; the other way
        // round it would close the new one.
        window_->Destroy();
        retired_.push_back(std::move(window_));
    }
    if (!backend_->OpenWindow(size, actual.title)) return nullptr;
    window_.reset(new Window(*this, actual, std::move(proc)));
    Window& w = *window_;
    // The procedure refuses creation by answering -1. It may also destroy the window and answer
    // something else, hence the IsAlive test that follows.
    if (w.SendMessage(WM_CREATE, 0, 0) == -1) {
        w.Destroy();
        return nullptr;
    }
    if (!w.IsAlive()) return nullptr;
    w.Invalidate();
    w.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    w.Update();
    PresentIfNeeded();
    // Activation or the first paint may have destroyed the window too; the calls above do nothing
    // on a dead one.
    return w.IsAlive() ? &w : nullptr;
}

void Platform::SetFastForward(std::vector<int> keys, uint32_t rate) {
    fastForwardKeys_ = std::move(keys);
    // Each key owns one bit of the 32-bit fastForwardHeld_, so a 33rd key would have no bit.
    if (fastForwardKeys_.size() > 32) fastForwardKeys_.resize(32);
    fastForwardRate_ = std::max<uint32_t>(rate, 1);
    fastForwardHeld_ = 0;
    SetTimerRate(1);
}

// Banks the time run at the old rate before switching, so the timer clock never jumps. Going from
// rate 1 to 4 at 1000 ms stores 1000 in both bases; at real time 1100 the clock reads 1000 + 100 *
// 4 = 1400.
void Platform::SetTimerRate(uint32_t rate) {
    if (rate == timerRate_) return;
    const uint64_t now = Now();
    timerBase_ += (now - realBase_) * timerRate_;
    realBase_ = now;
    timerRate_ = rate;
}

uint64_t Platform::RealTimeOf(uint64_t timerTime) {
    const uint64_t timerNow = TimerNow();
    const uint64_t now = Now();
    if (timerTime <= timerNow) return now;
    // Rounded up, since waking early would find the timer not yet due. At rate 4, 10 ms of timer
    // time needs (10 + 3) / 4 = 3 real ms; 2 would cover only 8.
    return now + (timerTime - timerNow + timerRate_ - 1) / timerRate_;
}

bool Platform::FastForwardKey(const InputEvent& ev) {
    if (ev.kind != InputEvent::Kind::KeyDown && ev.kind != InputEvent::Kind::KeyUp) return false;
    const auto it = std::find(fastForwardKeys_.begin(), fastForwardKeys_.end(), ev.key);
    if (it == fastForwardKeys_.end() || fastForwardRate_ <= 1) return false;
    const uint32_t bit = 1u << (it - fastForwardKeys_.begin());
    if (ev.kind == InputEvent::Kind::KeyDown) {
        // Auto-repeated key downs set the same bit again, and the normal rate returns only when
        // the last held key is released.
        fastForwardHeld_ |= bit;
    } else {
        fastForwardHeld_ &= ~bit;
    }
    SetTimerRate(fastForwardHeld_ != 0 ? fastForwardRate_ : 1);
    return true;
}

void Platform::QueueInput(const InputEvent& ev) {
    if (ev.kind == InputEvent::Kind::EndOfInput) {
        PostQuitMessage(ev.exitCode);
        return;
    }
    // Comes before the window test, so presses and releases are tracked even while no window is
    // alive.
    if (FastForwardKey(ev)) return;
    Window* w = window_.get();
    if (!w || !w->IsAlive()) return;
    Message m;
    m.window = w;
    m.time = Now();
    switch (ev.kind) {
        case InputEvent::Kind::PenDown:
            m.message = WM_LBUTTONDOWN;
            m.wParam = MK_LBUTTON;
            m.lParam = MakeLParam(ev.x, ev.y);
            break;
        case InputEvent::Kind::PenUp:
            m.message = WM_LBUTTONUP;
            m.wParam = 0;
            m.lParam = MakeLParam(ev.x, ev.y);
            break;
        case InputEvent::Kind::KeyDown:
            m.message = ev.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
            m.wParam = WParam(ev.key);
            m.lParam = 1 | (ev.alt ? kKeyAltBit : 0) | (ev.repeat ? kKeyPreviousStateBit : 0);
            m.character = ev.character;
            break;
        case InputEvent::Kind::KeyUp:
            m.message = ev.alt ? WM_SYSKEYUP : WM_KEYUP;
            m.wParam = WParam(ev.key);
            // A released key was down before, so the previous-state bit is set without consulting
            // the event.
            m.lParam = 1 | (ev.alt ? kKeyAltBit : 0) | kKeyPreviousStateBit | kKeyTransitionBit;
            break;
        case InputEvent::Kind::Close:
            m.message = WM_CLOSE;
            break;
        case InputEvent::Kind::Activate:
            m.message = WM_ACTIVATE;
            m.wParam = WA_ACTIVE;
            break;
        case InputEvent::Kind::Post:
            m.message = ev.message;
            m.wParam = ev.wParam;
            m.lParam = ev.lParam;
            break;
        case InputEvent::Kind::EndOfInput:
            return;
    }
    queue_.push_back(m);
}

// Gives the earliest due time on the timer clock; false means there is no timer to wake up for.
bool Platform::NextTimerDue(uint64_t& due) const {
    const Window* w = window_.get();
    if (!w || !w->IsAlive() || w->timers_.empty()) return false;
    due = UINT64_MAX;
    for (const Window::Timer& t : w->timers_) due = std::min(due, t.due);
    return true;
}

bool Platform::NextMessage(Message& msg, bool remove) {
    if (!queue_.empty()) {
        msg = queue_.front();
        if (remove) queue_.pop_front();
        return true;
    }
    if (quitPending_) {
        msg = Message{nullptr, WM_QUIT, WParam(quitCode_), 0, Now(), 0};
        if (remove) quitPending_ = false;
        return true;
    }
    Window* w = window_.get();
    if (!w || !w->IsAlive()) return false;
    if (!w->invalid_.IsEmpty()) {
        // `remove` has no effect on a paint: it comes back until BeginPaint or Validate clears the
        // region.
        msg = Message{w, WM_PAINT, 0, 0, Now(), 0};
        return true;
    }
    const uint64_t now = TimerNow();
    Window::Timer* best = nullptr;
    for (Window::Timer& t : w->timers_) {
        if (t.due > now) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
    }
    if (!best) return false;
    msg = Message{w, WM_TIMER, WParam(best->id), 0, Now(), 0};
    if (remove) {
        // One tick however late; the next one stays on the timer's own beat.
        uint64_t next = best->due + best->period;
        // With due 100, period 30 and now 205, next starts at 130 and gains (75 / 30 + 1) * 30 =
        // 90, giving 220: still on the 100, 130, 160 beat and later than now.
        if (next <= now) next += ((now - next) / best->period + 1) * best->period;
        best->due = next;
    }
    return true;
}

bool Platform::GetMessage(Message& msg) {
    for (;;) {
        InputEvent ev;
        while (backend_->PollEvent(ev)) QueueInput(ev);
        // Backend events were drained first, so fresh input goes ahead of paints and timers.
        if (NextMessage(msg, true)) return msg.message != WM_QUIT;
        PresentIfNeeded();
        uint64_t due = 0;
        const bool hasDeadline = NextTimerDue(due);
        // If the wait ends without an event, the loop goes round and NextMessage looks for a due
        // timer.
        if (backend_->WaitEvent(hasDeadline, hasDeadline ? RealTimeOf(due) : 0, ev)) QueueInput(ev);
    }
}

// Never waits and never presents. A WM_QUIT is answered with true here, so callers must check for
// it themselves.
bool Platform::PeekMessage(Message& msg, bool remove) {
    InputEvent ev;
    while (backend_->PollEvent(ev)) QueueInput(ev);
    return NextMessage(msg, remove);
}

void Platform::TranslateMessage(const Message& msg) {
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.character != 0 &&
        msg.window && msg.window->IsAlive()) {
        const bool alt = (msg.lParam & kKeyAltBit) != 0;
        // Pushed to the front so the character is handled before anything already queued, such as
        // the same key's release.
        queue_.push_front(Message{msg.window, alt ? WM_SYSCHAR : WM_CHAR, WParam(msg.character),
                                  msg.lParam, msg.time, 0});
    }
}

bool Platform::TranslateAccelerator(const AcceleratorTable& table, const Message& msg) {
    if (!msg.window || !msg.window->IsAlive()) return false;
    const bool alt = (msg.lParam & kKeyAltBit) != 0;
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    for (const Accelerator& a : table) {
        const bool kindMatches = a.kind == Accelerator::Kind::VirtualKey ? keyDown : character;
        // Alt must match exactly, so F4 alone is not the Alt and F4 command.
        if (kindMatches && msg.wParam == a.key && alt == a.alt) {
            msg.window->SendMessage(WM_COMMAND, MakeWParam(a.command, 1), 0);
            return true;
        }
    }
    return false;
}

LResult Platform::DispatchMessage(const Message& msg) {
    // The window may have been destroyed since the message was taken; replaced windows are kept in
    // retired_, so the pointer can still be tested.
    if (!msg.window || !msg.window->IsAlive()) return 0;
    return msg.window->SendMessage(msg.message, msg.wParam, msg.lParam);
}

// Only sets a flag, so messages already queued are handled first; a second call before then
// replaces the exit code.
void Platform::PostQuitMessage(int exitCode) {
    quitPending_ = true;
    quitCode_ = exitCode;
}

int Platform::RunMessageLoop(const AcceleratorTable* accelerators) {
    Message msg;
    while (GetMessage(msg)) {
        if (accelerators && TranslateAccelerator(*accelerators, msg)) continue;
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return int(msg.wParam);
}

void Platform::PresentIfNeeded() {
    Window* w = window_.get();
    if (!w || !w->IsAlive() || !w->touched_) return;
    w->touched_ = false;
    backend_->Present(w->framebuffer_);
}

bool Platform::PlaySound(int32_t id, Playback mode) {
    WaveInfo wave;
    // An unknown id returns before the backend is called, so a sound already playing goes on.
    if (!LoadWaveResource(id, wave)) return false;
    // The picture drawn before a waiting sound must be on the screen while it plays.
    if (mode == Playback::Wait) PresentIfNeeded();
    // Fast-forward cuts a waiting sound short: the next sound replaces it.
    backend_->PlayWave(id, wave, mode == Playback::Wait && !FastForwarding());
    return true;
}

void Platform::StopSound() {
    backend_->StopSound();
}

void Platform::OpenDocument(const std::string& path) {
    backend_->OpenDocument(path);
}

void Platform::ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                              MessageBoxIcon icon) {
    PresentIfNeeded();
    backend_->ShowMessageBox(caption, text, icon);
}

std::string ProgramPath() {
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) return {};
    // readlink adds no terminating zero, so the length has to come from n.
    return std::string(buffer, size_t(n));
}

std::string ProgramDirectory() {
    const std::string path = ProgramPath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // Keeps the slash: "/opt/game/run" gives "/opt/game/".
    return path.substr(0, slash + 1);
}

}  // namespace quendal::platform
