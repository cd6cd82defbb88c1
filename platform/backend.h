// The thin part that differs between the desktop and the headless program: where input comes
// from, what the clock says, where finished frames go, where sound goes, and the few shell
// services. Everything else (message queue, painting, timers, drawing, text) is common code in
// Platform and Window, so both backends behave the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/types.h"
#include "platform/wave.h"

namespace quendal::platform {

// One input event, in device (window client) coordinates and the program's key codes.
struct InputEvent {
    enum class Kind : uint8_t {
        PenDown,     // x, y
        PenUp,       // x, y
        KeyDown,     // key, character (the character the key types, 0 for none), alt
        KeyUp,       // key, alt
        Close,       // the user asks the window to close (WM_CLOSE)
        Activate,    // the window became the active one again (WM_ACTIVATE, WA_ACTIVE)
        Post,        // a message from outside (e.g. 2037): message, wParam, lParam
        EndOfInput,  // no more input will come: the program should end with `exitCode`
    };
    Kind kind = Kind::PenDown;
    int x = 0;
    int y = 0;
    int key = 0;
    char32_t character = 0;
    bool alt = false;
    bool repeat = false;  // a key held down repeating (KeyDown only)
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    int exitCode = 0;
};

enum class MessageBoxIcon : uint8_t { None, Information, Warning, Stop };

class Backend {
  public:
    virtual ~Backend() = default;

    // Milliseconds since an arbitrary start; never goes backwards.
    virtual uint64_t Now() = 0;
    // The size of the device screen the program runs on.
    virtual Size ScreenSize() = 0;

    // The program's one window is created or destroyed. Answer false when no window can be
    // shown (the window's creation then fails).
    virtual bool OpenWindow(Size clientSize, std::wstring_view title) = 0;
    virtual void CloseWindow() = 0;
    // Show the finished framebuffer (the window's client area, 32-bit 0x00BBGGRR).
    virtual void Present(const Image& framebuffer) = 0;
    virtual void BringToFront() = 0;

    // An input event already waiting, without waiting for one.
    virtual bool PollEvent(InputEvent& out) = 0;
    // Waits for the next input event. With a deadline, gives up when the clock reaches it
    // (answering false) so that the timer due then can fire.
    virtual bool WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) = 0;

    // Plays a wave (already checked and parsed), replacing any sound playing. With `wait`,
    // returns when it has finished.
    virtual void PlayWave(int resourceId, const WaveInfo& wave, bool wait) = 0;
    virtual void StopSound() = 0;

    // Opens a document with the desktop's opener; returns at once, the result is not looked at.
    virtual void OpenDocument(const std::string& path) = 0;
    // A message box with a caption, a text and an icon; returns when it is closed.
    virtual void ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                                MessageBoxIcon icon) = 0;

    // Called when the window system goes away under the program (its connection to the display
    // is lost), just before the process ends: the last chance to store what must not be lost.
    // A backend that cannot lose its display never calls it.
    virtual void SetConnectionLostHandler(std::function<void()> handler) { (void)handler; }
};

}  // namespace quendal::platform
