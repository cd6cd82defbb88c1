#include "platform/sdl_backend.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/utf8.h"
#include "platform/close_signals.h"
#include "platform/resource_entry.h"
#include "platform/shell_services.h"
#include "platform/single_instance.h"
#include "platform/x11_connection.h"

namespace quendal::platform {
namespace {

// User event codes.
constexpr Sint32 kCloseRequest = 1;
constexpr Sint32 kPostMessage = 2;

// The desktop file's id: the window's class on X11 and its app id on Wayland, so the desktop
// matches the window to the launcher's icon and name.
constexpr const char* kAppId = "io.github.quendal.Quendal";

// Game pads: a stick or trigger counts past half its range; an arrow held repeats like a key.
constexpr int kAxisThreshold = 16384;
constexpr uint64_t kFirstRepeatMs = 400;
constexpr uint64_t kRepeatMs = 100;
// Pad controls other than buttons, as PadControl's control numbers.
constexpr int kStickX = 100;
constexpr int kStickY = 101;
constexpr int kTriggerLeft = 102;
constexpr int kTriggerRight = 103;

// How long a window manager that says it can make a window full screen is given to do it.
constexpr int kFullScreenWaitMs = 1000;

void SetHints() {
    // We handle the close signals ourselves (as WM_CLOSE), and keep the desktop's compositor.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Quendal");
    // A card game is no film: the desktop may blank the screen while it waits for the player.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL 2.26 reads the class and app id from the environment; later ones take the hint. A
    // value the user set is kept. Set once, before any other thread could read the environment.
    static const bool classSet = [] {
        setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
        return true;
    }();
    (void)classSet;
    SDL_SetHintWithPriority("SDL_APP_ID", kAppId, SDL_HINT_DEFAULT);
}

// The key a pad button gives, 0 for none.
int KeyOfPadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return VK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return VK_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return VK_RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return VK_DOWN;
        case SDL_CONTROLLER_BUTTON_A:
            return VK_RETURN;
        case SDL_CONTROLLER_BUTTON_B:
            return VK_ESCAPE;
        case SDL_CONTROLLER_BUTTON_X:
            return VK_APP1;
        case SDL_CONTROLLER_BUTTON_Y:
            return VK_APP2;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return VK_APP3;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return VK_APP4;
        case SDL_CONTROLLER_BUTTON_START:
            return VK_APPS;
        default:
            return 0;
    }
}

// The control number and the key a pad axis at `value` gives (key 0: none, or no such axis).
std::pair<int, int> KeyOfPadAxis(int axis, int value) {
    const bool low = value<-kAxisThreshold, high = value> kAxisThreshold;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return {kStickX, low ? VK_LEFT : high ? VK_RIGHT : 0};
        case SDL_CONTROLLER_AXIS_LEFTY:
            return {kStickY, low ? VK_UP : high ? VK_DOWN : 0};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return {kTriggerLeft, high ? VK_SPACE : 0};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return {kTriggerRight, high ? VK_SPACE : 0};
        default:
            return {0, 0};
    }
}

bool IsArrow(int key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// SDL shows a message box on X11 from a child process of ours: the box goes with us.
void EndChildren() {
    DIR* proc = opendir("/proc");
    if (!proc) return;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* stat = std::fopen(path, "re");
        if (!stat) continue;
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, stat) != nullptr;
        std::fclose(stat);
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self) {
            kill(pid_t(pid), SIGKILL);
        }
    }
    closedir(proc);
}

// Ends the process the way the signal would have without our handler.
[[noreturn]] void EndBySignal(int sig) {
    EndChildren();
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    kill(getpid(), sig);
    _exit(128 + sig);
}

// The device's key code for an SDL key, 0 for a key the program does not know.
int KeyCodeOf(SDL_Keycode sym, bool alt) {
    switch (sym) {
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_F1:
            return VK_APP1;
        case SDLK_F2:
            return VK_APP2;
        case SDLK_F3:
            return VK_APP3;
        case SDLK_F4:
            return alt ? VK_F4 : VK_APP4;
        case SDLK_SLASH:
        case SDLK_KP_DIVIDE:
            return VK_OEM_2;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_TAB:
            return VK_TAB;
        default:
            break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) return int('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return int(sym);
    return 0;
}

// Window pixels as 0x00RRGGBB (the usual X11 surface) from the device's 0x00BBGGRR.
inline uint32_t SwapRedBlue(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

SdlBackend::SdlBackend(const Config& config) : config_(config), audio_([this] { return Now(); }) {
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        userEvent_ = SDL_RegisterEvents(1);
        if (userEvent_ == uint32_t(-1)) userEvent_ = 0;
    }
    // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED too. Without the subsystem
    // there are no pads, and nothing else changes.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "quendal: game pads are unavailable: %s\n", SDL_GetError());
    }
    InstallCloseSignals();
    StartWatcher();
}

SdlBackend::~SdlBackend() {
    StopWatchingX11Connection();
    StopWatcher();
    RemoveCloseSignals();
    CloseWindow();
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    // The windows and the video subsystem are left for the end of the process to take away.
    // SDL wakes its waiting loop by sending the window a message over a second connection to
    // the X server, and such a message may reach the server only after the window was
    // destroyed: Xlib then ends the process with exit code 1 while the connection is closed,
    // right after the game was stored. A hidden window that is never destroyed cannot be
    // the target of that error.
}

void SdlBackend::SetConnectionLostHandler(std::function<void()> handler) {
    connectionLost_ = std::move(handler);
    WatchDisplay();
}

void SdlBackend::WatchDisplay() {
    const char* driver = videoReady_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (connectionLost_ && driver && std::strcmp(driver, "x11") == 0) {
        WatchX11Connection(&SdlBackend::OnDisplayLost, this);
    }
}

void SdlBackend::OnDisplayLost(void* self) {
    auto* backend = static_cast<SdlBackend*>(self);
    if (backend->connectionLost_) backend->connectionLost_();
}

void SdlBackend::ListenForOtherCopies(SingleInstance* instance) {
    StopWatcher();
    instance_ = instance;
    StartWatcher();
}

void SdlBackend::StartWatcher() {
    if (watcher_.joinable() || userEvent_ == 0) return;
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    const int signalFd = CloseSignalFd();
    const int stopFd = stopPipe_[0];
    SingleInstance* instance = instance_;
    const uint32_t type = userEvent_;
    std::atomic<bool>* endOnSignal = &endOnSignal_;
    std::atomic<bool>* closeRequested = &closeRequested_;
    watcher_ = std::thread([=] {
        auto push = [type](Sint32 code, uint32_t message) {
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = type;
            e.user.code = code;
            e.user.data1 = reinterpret_cast<void*>(uintptr_t(message));
            SDL_PushEvent(&e);
        };
        for (;;) {
            pollfd fds[3] = {{stopFd, POLLIN, 0}, {signalFd, POLLIN, 0}, {-1, POLLIN, 0}};
            if (instance) fds[2].fd = instance->ListenFd();
            if (poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[0].revents) return;
            if (fds[1].revents & POLLIN) {
                char buffer[16];
                if (read(signalFd, buffer, sizeof buffer) > 0) {
                    if (endOnSignal->load()) EndBySignal(buffer[0]);
                    closeRequested->store(true);
                    push(kCloseRequest, 0);
                }
            }
            if (fds[2].revents & POLLIN) {
                if (instance->Receive(1000)) push(kPostMessage, WM_BRING_TO_FRONT);
            }
        }
    });
}

void SdlBackend::StopWatcher() {
    if (watcher_.joinable()) {
        const char c = 0;
        [[maybe_unused]] const ssize_t n = write(stopPipe_[1], &c, 1);
        watcher_.join();
    }
    for (int& fd : stopPipe_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

uint64_t SdlBackend::Now() {
    if (config_.clock) return config_.clock();
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return uint64_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

bool SdlBackend::OpenWindow(Size clientSize, std::wstring_view title) {
    CloseWindow();
    windowFailed_ = false;
    if (!videoReady_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "quendal: no window system: %s\n", SDL_GetError());
            return false;
        }
        videoReady_ = true;
        WatchDisplay();
        // On X11 the window's pixels go straight to the server (shared memory): an OpenGL
        // renderer would cost tens of megabytes and start-up time for a 240 x 320 picture.
        // Elsewhere (Wayland) SDL has no such way, and the window's surface needs the renderer.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    int scale = config_.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, clientSize.width, clientSize.height};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        // Leave room for the window's frame and title bar.
        scale = LargestScaleThatFits(clientSize, {usable.w - 16, usable.h - 64});
    }
    client_ = clientSize;
    windowed_ = {clientSize.width * scale, clientSize.height * scale};
    const std::string utf8 = ToUtf8(title);
    window_ = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowed_.width, windowed_.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "quendal: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    // A window that cannot be drawn in would be an invisible program holding the one-copy lock.
    if (!SDL_GetWindowSurface(window_)) {
        const char* why = SDL_GetError();
        std::fprintf(stderr, "quendal: cannot draw in the window (SDL's %s video driver: %s)\n",
                     SDL_GetCurrentVideoDriver(), why && why[0] ? why : "it gives no surface");
        windowFailed_ = true;
        CloseWindow();
        return false;
    }
    // Full screen asked for before the window was open (the last run's choice): only where it
    // can be granted; the window is mapped in it when it is shown.
    openedFullScreen_ = fullScreen_ && X11CanFullScreen(window_) &&
                        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    fullScreen_ = openedFullScreen_;
    SDL_SetWindowMinimumSize(window_, clientSize.width, clientSize.height);
    view_ = LayoutView(clientSize, {clientSize.width * scale, clientSize.height * scale});
    shown_ = false;
    SetIcon();
    // The program reads key codes, not text; events it never reads are not even queued.
    SDL_StopTextInput();
    for (Uint32 t : {SDL_MOUSEMOTION, SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_KEYMAPCHANGED}) {
        SDL_EventState(t, SDL_IGNORE);
    }
    return true;
}

void SdlBackend::SetFullScreen(bool on) {
    if (!window_) {
        fullScreen_ = on;
        return;
    }
    if (on == fullScreen_) return;
    if (on) {
        // Where nobody grants it (no window manager, or one without full screen) the request
        // would change SDL's idea of the window's size and nothing else: it is not made.
        if (!X11CanFullScreen(window_)) return;
        Size was;
        SDL_GetWindowSize(window_, &was.width, &was.height);
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        if (!X11IsFullScreen(window_, kFullScreenWaitMs)) {
            // Refused: the window stays as it is, and SDL is told its size again (it took the
            // display's for the window's when it asked).
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, was.width, was.height);
            Draw();
            return;
        }
    } else {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) return;
        // The window manager gives a window back its place and size. Only one opened in full
        // screen has none: the scale's size is asked for, centred. (Moving the window again
        // here would misplace it by its frame: X places a window's frame where the program
        // asks for the window, and SDL's frame offsets still are those of the full screen,
        // none, or unknown where the manager does not publish them.)
        if (openedFullScreen_) {
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            openedFullScreen_ = false;
        }
    }
    fullScreen_ = on;
    // The new size is drawn now; its size event draws it again.
    Draw();
}

void SdlBackend::SetIcon() {
    if (config_.iconResource == 0 || !window_) return;
    const ResourceEntry* e = FindResource(config_.iconResource);
    if (!e || (e->kind != ResourceKind::Icon && e->kind != ResourceKind::Bitmap) || !e->data ||
        e->width <= 0 || e->height <= 0 || e->size < size_t(e->width) * size_t(e->height) * 4) {
        return;
    }
    // Stored as R, G, B, A bytes (A is 0 in a plain bitmap: show it opaque).
    std::vector<uint8_t> rgba(e->data, e->data + size_t(e->width) * size_t(e->height) * 4);
    if (e->kind == ResourceKind::Bitmap) {
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0xFF;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), e->width, e->height, 32,
                                                        e->width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
}

void SdlBackend::CloseWindow() {
    if (!window_) return;
    // Only hidden, never destroyed (see the destructor).
    SDL_CaptureMouse(SDL_FALSE);
    SDL_HideWindow(window_);
    hidden_.push_back(window_);
    window_ = nullptr;
    shown_ = false;
    penDown_ = false;
}

void SdlBackend::Present(const Image& framebuffer) {
    if (!last_ || last_->Width() != framebuffer.Width() ||
        last_->Height() != framebuffer.Height()) {
        last_ = std::make_unique<Image>(framebuffer.Width(), framebuffer.Height());
    }
    *last_ = framebuffer;
    if (window_ && !shown_) {
        // Shown only once there is a picture, so the first thing seen is the program's screen.
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    Draw();
}

void SdlBackend::Draw() {
    if (!window_ || !last_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        if (!drawFailed_) {
            std::fprintf(stderr, "quendal: cannot draw in the window: %s\n", SDL_GetError());
        }
        drawFailed_ = true;
        return;
    }
    drawFailed_ = false;
    view_ = LayoutView(client_, {surface->w, surface->h});
    const int scale = view_.scale;
    const int w = std::min(last_->Width(), (surface->w - view_.offsetX) / scale);
    const int h = std::min(last_->Height(), (surface->h - view_.offsetY) / scale);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool xrgb = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                      surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
    const bool xbgr = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF &&
                      surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF0000;
    // The border around the device screen is black.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    if (view_.offsetX > 0 || view_.offsetY > 0 || w * scale < surface->w ||
        h * scale < surface->h) {
        SDL_Rect all{0, 0, surface->w, surface->h};
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_FillRect(surface, &all, black);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    }
    uint8_t* base = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = last_->Row(y);
        uint8_t* firstRow = base + size_t(view_.offsetY + y * scale) * size_t(surface->pitch);
        if (xrgb || xbgr) {
            uint32_t* dst = reinterpret_cast<uint32_t*>(firstRow) + view_.offsetX;
            for (int x = 0; x < w; ++x) {
                const uint32_t c = xrgb ? SwapRedBlue(src[x]) : (src[x] & kColourMask);
                for (int k = 0; k < scale; ++k) *dst++ = c;
            }
        } else {
            // Any other surface format: slower, but exact.
            const int bpp = surface->format->BytesPerPixel;
            uint8_t* dst = firstRow + size_t(view_.offsetX) * size_t(bpp);
            for (int x = 0; x < w; ++x) {
                const uint32_t c =
                    SDL_MapRGB(surface->format, RedOf(src[x]), GreenOf(src[x]), BlueOf(src[x]));
                for (int k = 0; k < scale; ++k, dst += bpp) std::memcpy(dst, &c, size_t(bpp));
            }
        }
        const size_t rowBytes = size_t(w) * size_t(scale) * size_t(surface->format->BytesPerPixel);
        const size_t rowStart = size_t(view_.offsetX) * size_t(surface->format->BytesPerPixel);
        for (int k = 1; k < scale; ++k) {
            std::memcpy(firstRow + size_t(k) * size_t(surface->pitch) + rowStart,
                        firstRow + rowStart, rowBytes);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

void SdlBackend::BringToFront() {
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlBackend::Translate(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.kind = InputEvent::Kind::Close;
            pending_.push_back(ev);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL_QUIT follows when it was the last window; one close request is enough.
                    return;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Draw();
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    ev.kind = InputEvent::Kind::Activate;
                    pending_.push_back(ev);
                    return;
                default:
                    return;
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            Point p;
            const bool inside = WindowToDevice(view_, e.button.x, e.button.y, p);
            ev.x = p.x;
            ev.y = p.y;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (penDown_) {
                    // The release of the last press never came: finish it off the screen first.
                    ev.kind = InputEvent::Kind::PenUp;
                    ev.x = ev.y = -1;
                    pending_.push_back(ev);
                    penDown_ = false;
                    SDL_CaptureMouse(SDL_FALSE);
                    ev.x = p.x;
                    ev.y = p.y;
                }
                if (!inside) return;
                penDown_ = true;
                // So the release reaches us even outside the window.
                SDL_CaptureMouse(SDL_TRUE);
                ev.kind = InputEvent::Kind::PenDown;
                pending_.push_back(ev);
            } else {
                if (!penDown_) return;
                penDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                // Off the device screen the coordinates stay outside it (wrapping to large
                // unsigned values when negative), so they hit nothing.
                ev.kind = InputEvent::Kind::PenUp;
                pending_.push_back(ev);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && window_) {
                    const bool was = fullScreen_;
                    SetFullScreen(!was);
                    if (fullScreen_ != was && fullScreenSwitched_) fullScreenSwitched_(fullScreen_);
                }
                return;
            }
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            const int key = KeyCodeOf(e.key.keysym.sym, alt);
            if (key == 0) return;
            ev.key = key;
            ev.alt = alt;
            if (e.type == SDL_KEYDOWN) {
                ev.kind = InputEvent::Kind::KeyDown;
                ev.repeat = e.key.repeat != 0;
                ev.character = CharacterOfKey(key);
            } else {
                ev.kind = InputEvent::Kind::KeyUp;
            }
            pending_.push_back(ev);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            AddPad(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (pads_.count(e.cbutton.which) == 0) return;
            PadControl(e.cbutton.which, e.cbutton.button,
                       e.type == SDL_CONTROLLERBUTTONDOWN ? KeyOfPadButton(e.cbutton.button) : 0);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            if (pads_.count(e.caxis.which) == 0) return;
            const auto [control, key] = KeyOfPadAxis(e.caxis.axis, e.caxis.value);
            if (control != 0) PadControl(e.caxis.which, control, key);
            return;
        }
        default:
            if (userEvent_ != 0 && e.type == userEvent_) {
                if (e.user.code == kCloseRequest) {
                    ev.kind = InputEvent::Kind::Close;
                } else if (e.user.code == kPostMessage) {
                    ev.kind = InputEvent::Kind::Post;
                    ev.message = uint32_t(reinterpret_cast<uintptr_t>(e.user.data1));
                } else {
                    return;
                }
                pending_.push_back(ev);
            }
            return;
    }
}

void SdlBackend::AddPad(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || pads_.count(id) != 0) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_[id] = pad;
}

void SdlBackend::RemovePad(SDL_JoystickID id) {
    const auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // What it held goes up, as if let go (SDL lets go of its controls first; this covers any
    // release that did not come).
    std::vector<int> controls;
    for (const auto& [held, key] : padHeld_) {
        if (held.first == id) controls.push_back(held.second);
    }
    for (int control : controls) PadControl(id, control, 0);
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
}

void SdlBackend::PadControl(SDL_JoystickID pad, int control, int key) {
    const auto at = std::make_pair(pad, control);
    const auto it = padHeld_.find(at);
    const int was = it == padHeld_.end() ? 0 : it->second;
    if (was == key) return;
    const auto heldElsewhere = [this](int k) {
        for (const auto& [held, other] : padHeld_) {
            if (other == k) return true;
        }
        return false;
    };
    if (was != 0) {
        padHeld_.erase(at);
        if (!heldElsewhere(was)) {
            PushPadKey(was, false, false);
            if (was == padRepeatKey_) padRepeatKey_ = 0;
        }
    }
    if (key != 0) {
        const bool already = heldElsewhere(key);
        padHeld_[at] = key;
        if (!already) {
            PushPadKey(key, true, false);
            // The arrow pressed last repeats, as on a keyboard.
            if (IsArrow(key)) {
                padRepeatKey_ = key;
                padRepeatDue_ = Now() + kFirstRepeatMs;
            }
        }
    }
}

void SdlBackend::PushPadKey(int key, bool down, bool repeat) {
    InputEvent ev;
    ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    ev.key = key;
    if (down) {
        ev.repeat = repeat;
        ev.character = CharacterOfKey(key);
    }
    pending_.push_back(ev);
}

void SdlBackend::RepeatPadKey() {
    if (padRepeatKey_ == 0) return;
    const uint64_t now = Now();
    if (now < padRepeatDue_) return;
    PushPadKey(padRepeatKey_, true, true);
    // A late repeat keeps the pace from now: missed ones are not made up in a burst.
    padRepeatDue_ = std::max(padRepeatDue_ + kRepeatMs, now + 1);
}

bool SdlBackend::PollEvent(InputEvent& out) {
    SDL_Event e;
    while (pending_.empty() && SDL_PollEvent(&e)) Translate(e);
    if (pending_.empty()) RepeatPadKey();
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

bool SdlBackend::WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) {
    for (;;) {
        if (PollEvent(out)) return true;
        uint64_t now = Now();
        uint64_t audioDue = 0;
        if (audio_.NextDeadline(audioDue) && audioDue <= now) {
            audio_.Service();
            continue;
        }
        if (hasDeadline && now >= deadline) return false;
        uint64_t wake = hasDeadline ? deadline : UINT64_MAX;
        if (audio_.NextDeadline(audioDue)) wake = std::min(wake, audioDue);
        if (padRepeatKey_ != 0) wake = std::min(wake, std::max(padRepeatDue_, now));
        SDL_Event e;
        int got = 0;
        if (wake == UINT64_MAX) {
            got = SDL_WaitEvent(&e);
        } else {
            got = SDL_WaitEventTimeout(&e, int(std::min<uint64_t>(wake - now, INT_MAX)));
        }
        if (got) Translate(e);
    }
}

void SdlBackend::PlayWave(int, const WaveInfo& wave, bool wait) {
    audio_.Play(wave, wait);
}

void SdlBackend::OpenDocument(const std::string& path) {
    OpenWithDesktop(path);
}

void SdlBackend::ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                                MessageBoxIcon icon) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == MessageBoxIcon::Stop) flags = SDL_MESSAGEBOX_ERROR;
    if (icon == MessageBoxIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;
    const std::string c = ToUtf8(caption);
    const std::string t = ToUtf8(text);
    // With no window open nothing is left to store: a close signal may end the program while
    // the box waits (a signal that came before the box is not missed either).
    const bool noWindow = window_ == nullptr;
    if (noWindow) endOnSignal_.store(true);
    if (noWindow && closeRequested_.load()) {
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    } else if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), window_) != 0) {
        // No window system to show it on: say it where it can still be read.
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    }
    endOnSignal_.store(false);
}

bool CheckDesktopDisplay(std::string& problem) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        problem = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // Stays initialised for the window (SDL counts its subsystems).
    if (name == "offscreen" || name == "dummy" || name.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        problem =
            "no display to open a window on (SDL's video driver '" + name + "' shows nothing)";
        return false;
    }
    return true;
}

bool CheckDesktopFits(Size need, std::string& problem) {
    SDL_Rect bounds{0, 0, 0, 0};
    // The window opens on the first display. Its size unknown, nothing is refused.
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return true;
    if (bounds.w >= need.width && bounds.h >= need.height) return true;
    problem = "The screen is too small: Quendal needs " + std::to_string(need.width) + " x " +
              std::to_string(need.height) + " pixels, this one has " + std::to_string(bounds.w) +
              " x " + std::to_string(bounds.h) + ".";
    return false;
}

std::unique_ptr<SdlBackend> CreateSdlBackend(const PlatformOptions& options, int iconResource) {
    SdlBackend::Config config;
    config.iconResource = iconResource;
    if (options.screen.width > 0 && options.screen.height > 0) config.screen = options.screen;
    config.scale = options.scale;
    return std::make_unique<SdlBackend>(config);
}

}  // namespace quendal::platform
