#include "app/desktop_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell_texts.h"
#include "common/excerpt.h"
#include "platform/close_signals.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "platform/sdl_backend.h"
#include "platform/single_instance.h"
#include "progress/hand_history.h"
#include "progress/match.h"
#include "progress/paths.h"
#include "progress/settings_store.h"

namespace quendal::app {

namespace {

constexpr char kUsage[] =
    "Usage: %s [OPTION]...\n"
    "  --scale N          magnify the 240 x 320 screen N times (1 to 16; default: the largest\n"
    "                     that fits the desktop)\n"
    "  --data-dir DIR     keep the saved game and the settings in DIR\n"
    "  --hand-history FILE  append every hand you play to FILE\n"
    "  --hand-history-header quendal|known-site\n"
    "                     begin each hand with the game's name, or as the site tracking tools\n"
    "                     know best writes it\n"
    "  --quick-fold       play the hands you are out of quickly\n"
    "  --headless         run without a window (virtual time, no sound)\n"
    "  --script FILE      with --headless: play the script FILE\n"
    "  --screen WxH       pretend the device screen is W x H\n"
    "  --help             show this help and exit\n";

// Full screen is the player's choice, kept in the settings store for the next start.
constexpr char kFullScreenSetting[] = "fullScreen";

bool StoredFullScreen() {
    SettingsStore store;
    store.Open(SettingsStore::Mode::Read);  // no file, or one that cannot be read: a window
    return store.ReadValue(kFullScreenSetting, 0) != 0;
}

void StoreFullScreen(bool on) {
    SettingsStore store;
    // A file that cannot be read is never written over; the game's own save says so at the end.
    if (store.Open(SettingsStore::Mode::Write)) {
        store.WriteValue(kFullScreenSetting, on ? 1 : 0);
        store.Close();
    }
}

}  // namespace

int RunDesktopProgram(int argc, char** argv, const ScreenFactory& screens) {
    const char* const program = argc > 0 && argv[0] ? argv[0] : "quendal";
    // From the start: a message to a closed pipe or a write past a size limit must fail with
    // its error, not end the program before the game is stored.
    platform::IgnoreWriteSignals();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            std::printf(kUsage, program);
            return 0;
        }
        // The value of an option is never taken for an option itself.
        if (arg == "--scale" || arg == "--data-dir" || arg == "--script" || arg == "--screen" ||
            arg == "--hand-history" || arg == "--hand-history-header") {
            ++i;
        }
    }
    platform::PlatformOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!platform::ParsePlatformOptions(argc, argv, options, rest, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        std::string dir;
        if (arg == "--data-dir") {
            if (i + 1 >= rest.size()) {
                std::fprintf(stderr,
                             "%s: --data-dir: a value is missing (the folder for the "
                             "saved game and the settings)\n",
                             program);
                return 2;
            }
            dir = rest[++i];
        } else if (arg.starts_with("--data-dir=")) {
            dir = arg.substr(11);
        } else if (arg == "--hand-history" || arg.starts_with("--hand-history=")) {
            std::string file;
            if (arg == "--hand-history") {
                if (i + 1 >= rest.size() || rest[i + 1].empty()) {
                    std::fprintf(stderr, "%s: --hand-history: a file name is missing\n", program);
                    return 2;
                }
                file = rest[++i];
            } else {
                file = arg.substr(15);
                if (file.empty()) {
                    std::fprintf(stderr, "%s: --hand-history: a file name is missing\n", program);
                    return 2;
                }
            }
            SetHandHistoryOverride(file);
            continue;
        } else if (arg == "--hand-history-header" || arg.starts_with("--hand-history-header=")) {
            std::string word;
            if (arg == "--hand-history-header") {
                if (i + 1 >= rest.size()) {
                    std::fprintf(stderr,
                                 "%s: --hand-history-header: a value is missing (quendal or "
                                 "known-site)\n",
                                 program);
                    return 2;
                }
                word = rest[++i];
            } else {
                word = arg.substr(22);
            }
            HandHistoryHeader header = HandHistoryHeader::Quendal;
            if (!ParseHandHistoryHeader(word, header)) {
                std::fprintf(stderr,
                             "%s: --hand-history-header: expected quendal or known-site, got "
                             "'%s'\n",
                             program, Excerpt(word).c_str());
                return 2;
            }
            SetHandHistoryHeaderOverride(header);
            continue;
        } else if (arg == "--quick-fold") {
            SetQuickFoldOverride(true);
            continue;
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s'\n", program, Excerpt(arg).c_str());
            return 2;
        }
        // Checked now, but not made: a program refused at start creates nothing.
        std::string problem;
        if (!CheckDataDir(dir, false, problem)) {
            std::fprintf(stderr, "%s: --data-dir: %s\n", program, problem.c_str());
            return 2;
        }
        SetDataDirOverride(dir);
    }

    ShellOptions shell;
    shell.makerWebAddress = MakerWebAddress();
    if (options.headless) {
        std::unique_ptr<platform::Backend> backend =
            platform::CreateHeadlessBackend(options, error);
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
        platform::CreateSdlBackend(options, kIconResource);
    platform::SdlBackend* sdl = backend.get();
    // Read only once the program runs: a refused or second copy makes no folder.
    shell.beforeWindow = [sdl] { sdl->SetFullScreen(StoredFullScreen()); };
    sdl->OnFullScreenSwitched(StoreFullScreen);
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
    }
    return code;
}

}  // namespace quendal::app
