#include "app/desktop_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell_texts.h"
#include "common/excerpt.h"
#include "common/utf8.h"
#include "platform/close_signals.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "platform/sdl_backend.h"
#include "platform/single_instance.h"
#include "progress/paths.h"
#include "progress/settings_store.h"

namespace quendal::app {

namespace {

// Full screen is the player's choice, kept in the settings store for the next start.
constexpr char kFullScreenSetting[] = "fullScreen";

bool StoredFullScreen(const DataFolder& folder) {
    SettingsStore store(folder);
    store.Open(SettingsStore::Mode::Read);  // no file, or one that cannot be read: a window
    return store.ReadValue(kFullScreenSetting, 0) != 0;
}

void StoreFullScreen(const DataFolder& folder, bool on) {
    SettingsStore store(folder);
    // A file that cannot be read is never written over; the game's own save says so at the end.
    if (store.Open(SettingsStore::Mode::Write)) {
        store.WriteValue(kFullScreenSetting, on ? 1 : 0);
        store.Close();
    }
}

}  // namespace

std::vector<CommandOption> DesktopOptionTable(DesktopOptions& options) {
    std::vector<CommandOption> table;
    table.push_back({"data-dir", 0, "DIR", "keep the saved game and the settings in DIR",
                     [&options](const std::string& dir, std::string& problem) {
                         // Checked now, but not made: a program refused at start creates nothing.
                         if (!CheckDataDir(dir, false, problem)) return false;
                         options.session.data.dir = dir;
                         return true;
                     }});
    table.push_back({"hand-history", 0, "FILE",
                     "append every hand you play to FILE, in the text form poker\n"
                     "tracking tools import",
                     KeepName(options.session.handHistory, "a file name is missing")});
    table.push_back({"hand-history-header", 0, "quendal|known-site",
                     "begin each hand with \"Quendal Hand\" (the default: the hands say\n"
                     "which game played them), or with the header of the site tracking\n"
                     "tools know best, for tools that import no other",
                     [&options](const std::string& word, std::string& problem) {
                         HandHistoryHeader header = HandHistoryHeader::Quendal;
                         if (!ParseHandHistoryHeader(word, header)) {
                             problem =
                                 "expected quendal or known-site, got '" + Excerpt(word) + "'";
                             return false;
                         }
                         options.session.handHistoryHeader = header;
                         return true;
                     }});
    table.push_back({"quick-fold", 0, "",
                     "play the rest of a hand you are out of (folded, all in, or\n"
                     "watching) quickly, up to its result; Q at the table switches it\n"
                     "on and off for good",
                     SetFlag(options.session.quickFold)});
    platform::AddPlatformOptions(table, options.platform);
    return table;
}

int ParseDesktopCommandLine(const CommandLine& line, DesktopOptions& options, int argc,
                            char** argv) {
    if (argc > 0 && argv[0]) options.program = argv[0];
    CommandLineResult result = ParseCommandLine(line, argc, argv);
    std::string error;
    if (result.error.empty() && !platform::CheckPlatformOptions(options.platform, error)) {
        result.error = error;
    }
    return FinishCommandLine(line, result);
}

int RunDesktopProgram(const DesktopOptions& options, const ScreenFactory& screens) {
    const char* const program = options.program.c_str();
    // From the start: a message to a closed pipe or a write past a size limit must fail with
    // its error, not end the program before the game is stored.
    platform::IgnoreWriteSignals();
    std::string error;
    ShellOptions shell;
    shell.makerWebAddress = MakerWebAddress();
    if (options.platform.headless) {
        std::unique_ptr<platform::Backend> backend =
            platform::CreateHeadlessBackend(options.platform, error);
        if (!backend) {
            std::fprintf(stderr, "%s: %s\n", program, error.c_str());
            return 2;
        }
        // Ended by a signal, a headless run stores the game as a windowed one does.
        static_cast<platform::HeadlessBackend*>(backend.get())->EndOnCloseSignals();
        platform::Platform platform(std::move(backend));
        AddFastForward(platform);
        App app(platform, screens, shell);
        return app.Run();
    }

    // A window nobody can see would hold the one-copy lock and run for ever.
    if (!platform::CheckDesktopDisplay(error)) {
        std::fprintf(stderr,
                     "%s: %s.\nRun '%s --headless --script FILE' to play without a window.\n",
                     program, error.c_str(), program);
        return 1;
    }
    std::unique_ptr<platform::SdlBackend> backend =
        platform::CreateSdlBackend(options.platform, kIconResource);
    platform::SdlBackend* sdl = backend.get();
    // A window larger than the screen would be cut off without a word.
    if (!platform::CheckDesktopFits(kRequiredScreen, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        sdl->ShowMessageBox(kWindowTitle, FromUtf8(error), platform::MessageBoxIcon::Stop);
        return 1;
    }
    // Read only once the program runs: a refused or second copy makes no folder.
    const DataFolder& folder = options.session.data;
    shell.beforeWindow = [sdl, &folder] { sdl->SetFullScreen(StoredFullScreen(folder)); };
    sdl->OnFullScreenSwitched([&folder](bool on) { StoreFullScreen(folder, on); });
    // Unlocked, this copy could run beside another on the same data folder.
    static constexpr char kNoLockText[] =
        "%s: cannot make sure that only one copy runs (no private folder for the lock: %s); "
        "not starting\n";
    platform::SingleInstance instance;
    shell.anotherCopyRunning = [&instance, sdl, program] {
        switch (platform::DecideStart(instance.ClaimForUser())) {
            case platform::StartDecision::Leave:
                return true;
            case platform::StartDecision::Run:
                sdl->ListenForOtherCopies(&instance);
                return false;
            case platform::StartDecision::Refuse:
                break;
        }
        std::fprintf(stderr, kNoLockText, program, instance.Problem().c_str());
        // Nothing is read, made or shown yet, so nothing is lost by ending right here.
        std::exit(1);
    };
    // The backend goes before the instance (it listens on the instance's socket).
    int code = 0;
    {
        platform::Platform platform(std::move(backend));
        AddFastForward(platform);
        App app(platform, screens, shell);
        code = app.Run();
        // Said on standard error by the backend; never taken for a success.
        if (code == 0 && sdl->WindowFailed()) code = 1;
    }
    return code;
}

}  // namespace quendal::app
