// quendal: the game. The desktop shell with the table screen and the main menu; its sounds go
// to the platform's player, the game and the settings to the player's data folder.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/desktop_main.h"
#include "app/platform_sound.h"
#include "engine/seam.h"
#include "resources/resources.h"
#include "ui/screen_api.h"

namespace {

constexpr char kUsage[] =
    "Usage: quendal [OPTION]...\n"
    "Quendal: no-limit Texas hold'em against five computer opponents.\n"
    "\n"
    "  --scale N          magnify the 240 x 320 screen N times (1 to 16; default: the largest\n"
    "                     that fits the desktop)\n"
    "  --data-dir DIR     keep the saved game and the settings in DIR\n"
    "  --hand-history FILE\n"
    "                     append every hand you play to FILE, in the text form poker\n"
    "                     tracking tools import\n"
    "  --hand-history-header quendal|known-site\n"
    "                     begin each hand with \"Quendal Hand\" (the default: the hands say\n"
    "                     which game played them), or with the header of the site tracking\n"
    "                     tools know best, for tools that import no other\n"
    "  --quick-fold       play the rest of a hand you are out of (folded, all in, or\n"
    "                     watching) quickly, up to its result; Q at the table switches it\n"
    "                     on and off for good\n"
    "  --headless         run without a window (virtual time, no sound)\n"
    "  --script FILE      with --headless: play the script FILE (tap X Y, key CODE, keydown\n"
    "                     CODE, keyup CODE, wait MS, shot FILE.png, close)\n"
    "  --screen WxH       pretend the device screen is W x H (anything but 240x320 is refused)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Play with the mouse, or the arrow keys and Enter. At the table F1 to F4 press the four\n"
    "action buttons (Deal or Fold, Check or Call, Bet or Raise, All In). Space or Tab held\n"
    "down plays the game eight times faster; Q switches quick fold on and off. F11\n"
    "switches full screen on and off (kept for the next start). Alt+/ shows About; Alt+F4\n"
    "ends the program: the game is saved and Continue Game goes on with it next time.\n";

constexpr char kVersion[] = "Quendal 1.0\n";

// Options that take a value: their value is never read as an option itself.
bool TakesValue(const char* arg) {
    for (const char* o : {"--scale", "--data-dir", "--hand-history", "--hand-history-header",
                          "--script", "--screen"}) {
        if (std::strcmp(arg, o) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quendal;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(kVersion, stdout);
            return 0;
        }
        if (TakesValue(argv[i])) ++i;
    }

    RegisterQuendalResources();
    std::unique_ptr<app::PlatformSoundPlayer> player;
    bool noTable = false;
    app::ScreenFactory screens;
    screens.table = [&](platform::Platform& platform) {
        player = std::make_unique<app::PlatformSoundPlayer>(platform);
        // The shuffles and the opponents' draws are seeded from the platform's clock: the real
        // one in a window, the virtual one headless, so that a script replays the same game.
        SetTickSource([](void* p) { return static_cast<platform::Platform*>(p)->TickCount(); },
                      &platform);
        std::unique_ptr<TableScreenApi> table =
            MakeTableScreen(player.get(), Match::Storage::Files);
        noTable = table == nullptr;
        return table;
    };
    screens.menu = MakeMainMenu;
    const int code = app::RunDesktopProgram(argc, argv, screens);
    SetTickSource(nullptr, nullptr);
    if (noTable) {
        std::fprintf(stderr, "%s: this build has no game table yet; nothing to play\n",
                     argc > 0 && argv[0] ? argv[0] : "quendal");
        return 1;
    }
    if (code == 2) {
        const char* const program = argc > 0 && argv[0] ? argv[0] : "quendal";
        std::fprintf(stderr, "%s: try '%s --help' for the options.\n", program, program);
    }
    return code;
}
