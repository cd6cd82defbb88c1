#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/about_box.h"
#include "app/shell_texts.h"
#include "common/utf8.h"
#include "progress/save_report.h"

namespace quendal::app {

using namespace platform;

namespace {

// The table screen of the running shell, for a program ended under its feet: Xlib ends the
// process with exit() when the X connection is lost (the backend's connection-lost handler stores
// the game just before), and an exit() from anywhere else is caught at exit.
TableScreenApi* gTableAtExit = nullptr;

void StoreGameAtExit() {
    TableScreenApi* table = std::exchange(gTableAtExit, nullptr);
    if (!table) return;
    const SaveReport report = table->StoreGame();
    if (!report.Ok()) SayOnStandardError(report.problem);
}

// The window system went away (the X server ended or the connection broke): the process ends
// right after this, from inside the window system's library.
void StoreGameOnConnectionLost() {
    TableScreenApi* table = std::exchange(gTableAtExit, nullptr);
    if (!table) return;
    // Stored first, said after: writing the message may fail (standard error a closed pipe).
    const SaveReport report = table->StoreGame();
    if (report.Ok()) {
        std::fprintf(stderr,
                     "quendal: the connection to the display was lost; the game is stored\n");
    } else {
        std::fprintf(stderr, "quendal: the connection to the display was lost; %s\n",
                     report.problem.c_str());
    }
}

}  // namespace

App::App(Platform& platform, ScreenFactory screens, ShellOptions options)
    : platform_(platform), factory_(std::move(screens)), options_(std::move(options)) {}

App::~App() {
    if (gTableAtExit == table_.get()) gTableAtExit = nullptr;
    // The menu goes first; the table screen stores the game as it goes.
    current_ = nullptr;
    menu_.reset();
    table_.reset();
}

int App::Run() {
    const Size screen = platform_.ScreenSize();
    if (screen != kRequiredScreen) {
        platform_.ShowMessageBox(kRefusalCaption, RefusalText(options_.makerWebAddress),
                                 MessageBoxIcon::Stop);
        return 0;
    }
    if (options_.anotherCopyRunning && options_.anotherCopyRunning()) return 0;

    if (factory_.table) table_ = factory_.table(platform_);
    if (table_) table_->Init();
    if (table_) {
        static const bool registered = std::atexit(StoreGameAtExit) == 0;
        if (registered) gTableAtExit = table_.get();
        platform_.SetConnectionLostHandler(StoreGameOnConnectionLost);
    }
    if (factory_.menu) menu_ = factory_.menu();
    if (!table_ || !menu_) return End(0);
    menu_->Init();
    menu_->SetGameInProgress(table_->GameInProgress());
    menu_->SetOptions(table_->SoundOn(), table_->GameSpeed());
    current_ = menu_.get();

    if (options_.beforeWindow) options_.beforeWindow();
    WindowConfig config;
    config.className = kWindowClass;
    config.title = kWindowTitle;
    Window* window =
        platform_.CreateMainWindow(config, [this](Window& w, uint32_t m, WParam wp, LParam lp) {
            return WindowProcedure(w, m, wp, lp);
        });
    int exitCode = 0;
    // A saved game or settings file that could not be taken was moved aside at the start (and
    // said on standard error then): the player hears of it before playing on.
    if (window) {
        const std::string notice = table_->StartNotice();
        if (!notice.empty()) {
            platform_.ShowMessageBox(kWindowTitle, FromUtf8(notice), MessageBoxIcon::Warning);
        }
    }
    if (window) exitCode = platform_.RunMessageLoop(&ProgramAccelerators());
    return End(exitCode);
}

int App::End(int exitCode) {
    gTableAtExit = nullptr;
    current_ = nullptr;
    menu_.reset();
    if (!table_) return exitCode;
    const SaveReport report = table_->StoreGame();
    table_.reset();
    if (report.Ok()) return exitCode;
    // Never taken for a success: said where it is seen (the box) and where it is kept (the
    // terminal or the session's log).
    SayOnStandardError(report.problem);
    platform_.ShowMessageBox(kWindowTitle, FromUtf8(report.problem), MessageBoxIcon::Stop);
    return exitCode != 0 ? exitCode : kExitNotSaved;
}

LResult App::WindowProcedure(Window& window, uint32_t message, WParam wParam, LParam lParam) {
    if (current_) {
        LResult result = 0;
        const ScreenCode code = current_->HandleMessage(window, message, wParam, lParam, result);
        if (code >= 0) {
            ActOn(code, window);
            return result;
        }
    }
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_DESTROY:
            platform_.PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            // The window already fills the device screen; coming back only asks for a repaint.
            window.Invalidate();
            return 0;
        case WM_COMMAND:
            if (LowWord(wParam) == kExitCommand) {
                window.Destroy();
                return 0;
            }
            if (LowWord(wParam) == kAboutCommand) {
                ShowAbout(window);
                return 0;
            }
            return DefWindowProc(window, message, wParam, lParam);
        case WM_TIMER:
            window.KillTimer(uint32_t(wParam));
            return 0;
        case WM_BRING_TO_FRONT:
            window.BringToFront();
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

void App::ActOn(ScreenCode code, Window& window) {
    if (!table_ || !menu_) return;
    switch (code) {
        case ShellCode::Exit:
            window.SendMessage(WM_CLOSE, 0, 0);
            break;
        case ShellCode::ToMenu:
            current_ = menu_.get();
            menu_->SetGameInProgress(table_->GameInProgress());
            window.Invalidate();
            break;
        case ShellCode::ContinueGame:
            current_ = table_.get();
            table_->Resume(window);
            break;
        case ShellCode::VenueStats:
            if (std::unique_ptr<Screen> panel = table_->CreateVenueStatsPanel()) {
                menu_->ShowChild(std::move(panel), window);
            }
            break;
        case ShellCode::NewGameCardRoom:
        case ShellCode::NewGameLocalBar:
        case ShellCode::NewGameTournament:
        case ShellCode::NewGameVegas: {
            static constexpr int kVenueOfCode[] = {1, 0, 3, 2};
            current_ = table_.get();
            table_->NewGame(window, kVenueOfCode[code - ShellCode::NewGameCardRoom]);
            break;
        }
        case ShellCode::OptionsStored:
            table_->SetOptions(menu_->SoundOption(), menu_->SpeedOption());
            break;
        default:
            break;
    }
}

void AddFastForward(Platform& platform) {
    // Only the timers' clock runs faster, so the game does the very same things, sooner.
    constexpr uint32_t kRate = 8;
    platform.SetFastForward({platform::VK_SPACE, platform::VK_TAB}, kRate);
}

}  // namespace quendal::app
