// The application shell: start-up in a fixed order, the one window and its procedure, and the
// switching between the two full screens on the codes they answer.
//
// Start-up: refuse a screen that is not 240 x 320 (message box, exit 0, nothing created); end
// at once if another copy runs (it was told to come to the front); create and initialise the
// table screen, then the menu; tell the menu whether a game is in progress and give it the
// game's two options; make the menu current; create the window; run the message loop with the
// accelerators (Alt+/ About, Alt+F4 Exit). At the end the menu is deleted, the table screen
// stores the game and is deleted, and the quit message's code is the exit code. A game that could
// not be stored is reported (a message box saying why, and the same on standard error) and the
// exit code is then kExitNotSaved.
//
// Every message goes to the current screen first. A code of 0 or more means handled (positive
// codes ask the shell to act); a negative code leaves the message to the shell:
//   WM_DESTROY quits; WM_ACTIVATE repaints the whole window; WM_COMMAND 40002 destroys the
//   window, 40003 shows the About box; WM_TIMER kills the timer nobody claimed; 2037 brings the
//   window to the front; the rest goes to default processing.
// Codes: 101 close the window; 103 the menu becomes current (told whether a game is in
// progress, repainted); 104 the table resumes the game; 105 the menu shows the statistics by
// venue; 141, 142, 143, 144 a new game at venue 1, 0, 3, 2; 200 the menu's options go into the
// game. Any other code does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "ui/screen_api.h"

namespace quendal::app {

// The exit code when the game or the settings could not be stored.
inline constexpr int kExitNotSaved = 3;

// Makes the two screens at start-up. The table screen is given the platform it will run on (its
// game plays its sounds there).
struct ScreenFactory {
    std::function<std::unique_ptr<TableScreenApi>(platform::Platform&)> table;
    std::function<std::unique_ptr<MenuScreenApi>()> menu;
};

struct ShellOptions {
    // Finds a running copy and tells it to come to the front; nullptr: never.
    std::function<bool()> anotherCopyRunning;
    // The web address the refusal names.
    std::wstring makerWebAddress;
    // Called once the program is sure to run, just before the window is created; nullptr: none.
    std::function<void()> beforeWindow;
};

class App {
  public:
    App(platform::Platform& platform, ScreenFactory screens, ShellOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The whole run; answers the exit code.
    int Run();

    platform::LResult WindowProcedure(platform::Window& window, uint32_t message,
                                      platform::WParam wParam, platform::LParam lParam);

    Screen* CurrentScreen() const { return current_; }
    TableScreenApi* Table() const { return table_.get(); }
    MenuScreenApi* Menu() const { return menu_.get(); }

  private:
    void ActOn(ScreenCode code, platform::Window& window);
    // Deletes the menu, then stores the game and deletes the table screen; the exit code.
    int End(int exitCode);

    platform::Platform& platform_;
    ScreenFactory factory_;
    ShellOptions options_;
    std::unique_ptr<TableScreenApi> table_;
    std::unique_ptr<MenuScreenApi> menu_;
    Screen* current_ = nullptr;
};

// Fast-forward as the programs have it: while Space or Tab is held, the window timers run eight
// times faster (see Platform::SetFastForward).
void AddFastForward(platform::Platform& platform);

}  // namespace quendal::app
