#include "app/desktop_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/shell_texts.h"
#include "platform/options.h"
#include "platform/sdl_backend.h"
#include "platform/single_instance.h"
#include "progress/hand_history.h"
#include "progress/paths.h"

namespace quendal::app {

int RunDesktopProgram(int argc, char** argv, const ScreenFactory& screens) {
    platform::PlatformOptions options;
    std::vector<std::string> rest;
    std::string error;
    if (!platform::ParsePlatformOptions(argc, argv, options, rest, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--data-dir" && i + 1 < rest.size() && !rest[i + 1].empty()) {
            SetDataDirOverride(rest[++i]);
        } else if (arg.rfind("--data-dir=", 0) == 0 && arg.size() > 11) {
            SetDataDirOverride(arg.substr(11));
        } else if (arg == "--hand-history" && i + 1 < rest.size() && !rest[i + 1].empty()) {
            SetHandHistoryOverride(rest[++i]);
        } else if (arg.rfind("--hand-history=", 0) == 0 && arg.size() > 15) {
            SetHandHistoryOverride(arg.substr(15));
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s'\n", argv[0], arg.c_str());
            return 2;
        }
    }

    ShellOptions shell;
    shell.makerWebAddress = MakerWebAddress();
    if (options.headless) {
        std::unique_ptr<platform::Backend> backend =
            platform::CreateHeadlessBackend(options, error);
        if (!backend) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 2;
        }
        platform::Platform platform(std::move(backend));
        App app(platform, screens, shell);
        return app.Run();
    }

    std::unique_ptr<platform::SdlBackend> backend =
        platform::CreateSdlBackend(options, kIconResource);
    platform::SdlBackend* sdl = backend.get();
    platform::SingleInstance instance;
    shell.anotherCopyRunning = [&instance, sdl] {
        switch (instance.Claim(platform::SingleInstance::DefaultFolder())) {
            case platform::SingleInstance::Outcome::AnotherRunning:
                return true;
            case platform::SingleInstance::Outcome::First:
                sdl->ListenForOtherCopies(&instance);
                return false;
            case platform::SingleInstance::Outcome::Unavailable:
                return false;
        }
        return false;
    };
    // The backend goes before the instance (it listens on the instance's socket).
    int code = 0;
    {
        platform::Platform platform(std::move(backend));
        App app(platform, screens, shell);
        code = app.Run();
    }
    return code;
}

}  // namespace quendal::app
