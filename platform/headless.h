// The headless backend: no window system at all. Time is virtual (it moves only when a script
// waits, or a sound is played waiting), input comes from a script, frames are kept in memory and
// written as PNG screenshots, sounds and opened documents are logged. A run is reproducible to
// the millisecond and to the byte.
//
// Script lines:
//   down X Y | up X Y | tap X Y    pen down, up, or both at the same spot
//   key CODE | key alt+CODE        a key pressed and released (decimal virtual key code)
//   wait MS                        let MS milliseconds of virtual time pass, timers firing
//   shot FILE.png                  write what the window shows as a PNG file
//   close                          ask the window to close
//   kill                           the process dies at once (SIGKILL), as in a power cut: for
//                                  tests of what a sudden end leaves behind
//   # ...                          a comment; blank lines are ignored
// Each line runs once everything the previous one caused has been handled and painted. At the
// end of the script the program is asked to end with exit code 0 (2 when a screenshot could not
// be written).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/close_signals.h"

namespace quendal::platform {

struct ScriptCommand {
    // Key presses and releases: KeyDown and KeyUp alone (a key held over waits), Key both.
    // Signal sends the signal `key` to the program itself, as one from outside would come.
    enum class Kind : uint8_t {
        Down,
        Up,
        Tap,
        Key,
        KeyDown,
        KeyUp,
        Wait,
        Shot,
        Close,
        Kill,
        Signal
    };
    Kind kind = Kind::Tap;
    int x = 0;
    int y = 0;
    int key = 0;
    bool alt = false;
    uint32_t ms = 0;
    std::string file;
    int line = 0;  // where it came from, for messages
};

// Parses a whole script. On an unknown or malformed line answers false with an error naming
// the line number, e.g. "script.txt:3: unknown command 'jump'".
bool ParseScript(std::string_view text, std::string_view name, std::vector<ScriptCommand>& out,
                 std::string& error);

struct SoundLogEntry {
    uint64_t time = 0;
    int resourceId = 0;
    bool wait = false;
    uint32_t durationMs = 0;
    friend bool operator==(const SoundLogEntry&, const SoundLogEntry&) = default;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Size screen = {240, 320}, uint64_t startTime = 0);

    // Appends commands to run; the same commands a script file gives.
    void AddCommands(const std::vector<ScriptCommand>& commands);
    // Parses and appends script text; false (nothing appended) on an error.
    bool AddScript(std::string_view text, std::string& error);
    bool ScriptFinished() const { return next_ >= script_.size() && pending_.empty(); }

    // What the window showed when last presented (empty before the first frame).
    const Image& Screen() const { return screen_; }
    const std::vector<SoundLogEntry>& SoundLog() const { return sounds_; }
    const std::vector<std::string>& DocumentLog() const { return documents_; }
    const std::vector<std::wstring>& MessageBoxLog() const { return messageBoxes_; }
    int PresentCount() const { return presents_; }
    int BringToFrontCount() const { return toFront_; }
    bool WindowOpen() const { return windowOpen_; }
    // Errors met while running the script (a screenshot that could not be written).
    const std::vector<std::string>& Errors() const { return errors_; }
    // The close signals (see close_signals.h) end the run in order, as the window's close
    // button would: the program's own headless runs, not the tests' in-process ones.
    void EndOnCloseSignals() { endOnSignals_ = InstallCloseSignals(); }

    // Backend.
    uint64_t Now() override { return now_; }
    Size ScreenSize() override { return screenSize_; }
    bool OpenWindow(Size clientSize, std::wstring_view title) override;
    void CloseWindow() override;
    void Present(const Image& framebuffer) override;
    void BringToFront() override { ++toFront_; }
    bool PollEvent(InputEvent& out) override;
    bool WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) override;
    void PlayWave(int resourceId, const WaveInfo& wave, bool wait) override;
    void StopSound() override {}
    void OpenDocument(const std::string& path) override { documents_.push_back(path); }
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                        MessageBoxIcon icon) override;

  private:
    Size screenSize_;
    uint64_t now_;
    std::vector<ScriptCommand> script_;
    size_t next_ = 0;
    bool waiting_ = false;
    uint64_t waitUntil_ = 0;
    std::deque<InputEvent> pending_;
    Image screen_{0, 0};
    std::vector<SoundLogEntry> sounds_;
    std::vector<std::string> documents_;
    std::vector<std::wstring> messageBoxes_;
    std::vector<std::string> errors_;
    int presents_ = 0;
    int toFront_ = 0;
    bool windowOpen_ = false;
    bool endOnSignals_ = false;
};

}  // namespace quendal::platform
