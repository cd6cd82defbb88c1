// The desktop backend: an SDL2 window showing the device screen magnified by a whole factor,
// the mouse as the pen, the keyboard as the device's keys, SDL2 audio, and the close requests
// of the desktop (the window's close button, SIGTERM, SIGINT, SIGHUP) as WM_CLOSE, so the
// program always ends in order. A message box shown while no window is open (the refusal of a
// screen at start, the report of a failed save at the end) has nothing behind it to store: a
// close signal then ends the program at once instead of waiting for the box to be answered. While
// nothing happens it sleeps in SDL_WaitEventTimeout until the next event or timer deadline. On
// X11 a lost connection to the X server (which Xlib answers by ending the process) calls the
// connection-lost handler first.
//
// Input mapping:
//   left button down / up      pen down / up in device coordinates; a press in the border
//                              around the device screen hits nothing; an up always follows a
//                              down, even when the button is released outside the window
//   arrows, Enter, keypad Enter 37 to 40, 13 (released: WM_KEYUP)
//   F1 to F4                   the hardware keys 193 to 196 (Alt+F4 stays F4, for the Exit
//                              accelerator)
//   Escape, letters, digits    27, 'A' to 'Z', '0' to '9'; "/" as 0xBF typing '/'
//   F11                        full screen on and off: the window's own business, never passed on
//
// Game pads (SDL game controllers, every one plugged in, also while the program runs) give the
// same key events as the keyboard, so every screen works unchanged:
//   direction pad, left stick  the arrows, repeating while held (first after 400 ms, then every
//                              100 ms); the stick counts past half its range
//   A, B                       Enter, Escape
//   X, Y, left/right shoulder  the hardware keys 193 to 196 (F1 to F4)
//   Start                      VK_APPS, the Menu key
//   either trigger             Space while held past half its range (the fast-forward key)
// A key held by two controls at once (the pad and the stick) goes up when the last lets go.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop_view.h"
#include "platform/options.h"
#include "platform/sdl_audio.h"

namespace quendal::platform {

class SingleInstance;

class SdlBackend : public Backend {
  public:
    struct Config {
        Size screen{240, 320};  // the device screen emulated
        int scale = 0;          // 0: the largest that fits the desktop
        int iconResource = 0;   // an icon resource to show as the window's icon, 0 for none
        // For tests: the clock in milliseconds (the pads' key repeat runs on it); empty for
        // the steady clock.
        std::function<uint64_t()> clock;
    };

    explicit SdlBackend(const Config& config);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Messages from later copies of the program (2037) arrive through this; it must outlive
    // the backend. Call at most once, before the message loop.
    void ListenForOtherCopies(SingleInstance* instance);

    // Full screen: the whole display, the device screen at the largest whole factor that fits,
    // centred on black. Switched off, the window comes back at the size and place it had. Before
    // the window is open, this says how it opens (its window size stays the one of the scale).
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    // Called after each switch the player makes with F11, with the new state.
    void OnFullScreenSwitched(std::function<void(bool)> listener) {
        fullScreenSwitched_ = std::move(listener);
    }

    // Backend.
    uint64_t Now() override;
    Size ScreenSize() override { return config_.screen; }
    bool OpenWindow(Size clientSize, std::wstring_view title) override;
    void CloseWindow() override;
    void Present(const Image& framebuffer) override;
    void BringToFront() override;
    bool PollEvent(InputEvent& out) override;
    bool WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) override;
    void PlayWave(int resourceId, const WaveInfo& wave, bool wait) override;
    void StopSound() override { audio_.Stop(); }
    void OpenDocument(const std::string& path) override;
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                        MessageBoxIcon icon) override;
    // On X11: the handler runs when the X connection is lost, before Xlib ends the process.
    void SetConnectionLostHandler(std::function<void()> handler) override;

    // Whether the last OpenWindow failed because the window could not be drawn in (the video
    // driver gave it no surface).
    bool WindowFailed() const { return windowFailed_; }

    // For tests and diagnostics: how the device screen sits in the window now.
    const DeviceView& View() const { return view_; }

  private:
    void Translate(const SDL_Event& e);
    void Draw();
    void SetIcon();
    void StartWatcher();
    void StopWatcher();
    void WatchDisplay();
    static void OnDisplayLost(void* self);
    void AddPad(int deviceIndex);
    void RemovePad(SDL_JoystickID id);
    // Control `control` of pad `pad` now holds `key` (0: none).
    void PadControl(SDL_JoystickID pad, int control, int key);
    void PushPadKey(int key, bool down, bool repeat);
    void RepeatPadKey();

    Config config_;
    SDL_Window* window_ = nullptr;
    std::vector<SDL_Window*> hidden_;  // closed windows, hidden but kept to the end
    bool videoReady_ = false;
    bool shown_ = false;
    Size client_;
    DeviceView view_;
    bool fullScreen_ = false;
    bool openedFullScreen_ = false;  // and never windowed since
    Size windowed_;                  // the scale's window size
    bool windowFailed_ = false;
    bool drawFailed_ = false;
    std::function<void(bool)> fullScreenSwitched_;
    std::unique_ptr<Image> last_;  // the frame last presented, drawn again on exposure
    bool penDown_ = false;
    std::deque<InputEvent> pending_;
    // The open pads, and the key each pad control holds now: (pad, control) -> key.
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::pair<SDL_JoystickID, int>, int> padHeld_;
    int padRepeatKey_ = 0;  // the arrow repeating, 0 for none
    uint64_t padRepeatDue_ = 0;
    SdlAudio audio_;
    uint32_t userEvent_ = 0;

    // A helper thread turns signals and knocks of later copies into SDL events, which wake the
    // waiting loop; it never touches anything else.
    SingleInstance* instance_ = nullptr;
    int stopPipe_[2] = {-1, -1};
    std::thread watcher_;
    // While set, a close signal ends the process instead of becoming WM_CLOSE.
    std::atomic<bool> endOnSignal_{false};
    // A close signal has become WM_CLOSE.
    std::atomic<bool> closeRequested_{false};
    std::function<void()> connectionLost_;
};

// The SDL2 backend for these options.
std::unique_ptr<SdlBackend> CreateSdlBackend(const PlatformOptions& options, int iconResource = 0);

// Whether a window can be shown: false, with the reason, when there is no display (neither
// DISPLAY nor WAYLAND_DISPLAY is set and no video driver was asked for) or when SDL's only choice
// would be a driver that shows nothing (offscreen, dummy).
bool CheckDesktopDisplay(std::string& problem);

// Whether the display the window opens on holds a window of `need` (after CheckDesktopDisplay):
// false, with the sentence that says so, when it is smaller.
bool CheckDesktopFits(Size need, std::string& problem);

}  // namespace quendal::platform
