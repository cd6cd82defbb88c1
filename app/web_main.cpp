// quendal in a browser: the game's shell on the web backend, its files in the page's stored
// folder (see platform/web/pre.js). The tests' build (QUENDAL_WEB_TEST) also plays a script
// given in the page's address in virtual time, as the native program does with --headless.
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/game_screens.h"
#include "app/platform_sound.h"
#include "app/shell_texts.h"
#include "engine/seam.h"
#include "platform/web_backend.h"
#include "progress/session.h"
#include "resources/resources.h"

extern "C" {
void quendal_web_ended(int code);
int quendal_web_test_script_length();
void quendal_web_test_script_copy(char* buffer, int size);
}

namespace {

// Where pre.js mounts the folder kept in IndexedDB.
constexpr char kDataDir[] = "/quendal";

std::unique_ptr<quendal::platform::Backend> MakeBackend() {
    using namespace quendal::platform;
#if defined(QUENDAL_WEB_TEST)
    const int length = quendal_web_test_script_length();
    if (length > 0) {
        std::string script(size_t(length) + 1, '\0');
        quendal_web_test_script_copy(script.data(), length + 1);
        script.resize(size_t(length));
        auto backend = std::make_unique<WebScriptBackend>();
        std::string error;
        if (backend->AddScript(script, error)) return backend;
        std::fprintf(stderr, "quendal: %s\n", error.c_str());
    }
#endif
    return std::make_unique<WebBackend>();
}

}  // namespace

int main() {
    using namespace quendal;
    RegisterQuendalResources();
    // Both files in the stored folder.
    const Session session = SessionIn(kDataDir);
    std::unique_ptr<app::PlatformSoundPlayer> player;
    const app::ScreenFactory screens = app::GameScreens(session, player);
    app::ShellOptions shell;
    shell.makerWebAddress = app::MakerWebAddress();
    int code = 0;
    {
        platform::Platform platform(MakeBackend());
        app::AddFastForward(platform);
        app::App app(platform, screens, shell);
        code = app.Run();
    }
    SetTickSource(nullptr, nullptr);
    quendal_web_ended(code);
    return code;
}
