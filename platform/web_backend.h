// The browser backend: the device screen on a canvas at the largest whole factor of physical
// pixels that fits the page, centred on black; the mouse and one finger as the pen; the keyboard
// as the device's keys; waves through Web Audio; the help page in a tab of its own and message
// boxes drawn in the page. The page side is platform/web/library_quendal.js (what this calls)
// and platform/web/pre.js (the page's events, the stored files, one tab at a time).
//
// The program's message loop blocks as on the desktop: with Asyncify a wait hands control back
// to the browser, which resumes the program when an input event comes or the next window timer
// is due. Nothing runs in between: no frame callback, no polling timer.
//
// Input mapping (as the SDL2 backend's):
//   mouse button 0, one finger   pen down / up in device coordinates; a press outside the device
//                                screen hits nothing; an up always follows a down (outside the
//                                screen its coordinates hit nothing); a cancelled touch goes up
//                                off the screen; other fingers are ignored
//   arrows, Enter, Escape        37 to 40, 13, 27
//   F1 to F4                     the hardware keys 193 to 196 (Alt+F4 stays F4, for Exit)
//   letters, digits, Space, Tab  'A' to 'Z', '0' to '9', 32, 9; "/" as 0xBF typing '/'
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/headless.h"

namespace quendal::platform {

class WebBackend : public Backend {
  public:
    WebBackend();

    uint64_t Now() override;
    Size ScreenSize() override { return {240, 320}; }
    bool OpenWindow(Size clientSize, std::wstring_view title) override;
    void CloseWindow() override;
    void Present(const Image& framebuffer) override;
    void BringToFront() override {}
    bool PollEvent(InputEvent& out) override;
    bool WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) override;
    void PlayWave(int resourceId, const WaveInfo& wave, bool wait) override;
    void StopSound() override;
    void OpenDocument(const std::string& path) override;
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                        MessageBoxIcon icon) override;

  private:
    double start_ = 0;
};

// Shows a finished frame on the page's canvas (shared by both backends of the page).
void PresentOnCanvas(const Image& framebuffer);

// The headless backend (virtual time, a script) showing its frames on the page: the tests'
// program plays the native headless program's scripts with it, frame for frame the same.
class WebScriptBackend : public HeadlessBackend {
  public:
    WebScriptBackend() : HeadlessBackend({240, 320}) {}
    void Present(const Image& framebuffer) override {
        HeadlessBackend::Present(framebuffer);
        PresentOnCanvas(framebuffer);
    }
};

}  // namespace quendal::platform
