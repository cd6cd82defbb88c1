// quendal: the game. The desktop shell with the table screen and the main menu; its sounds go
// to the platform's player, the game and the settings to the player's data folder (or the one
// the command line names).
#include <cstdio>
#include <memory>

#include "app/desktop_main.h"
#include "app/game_main.h"
#include "app/game_screens.h"
#include "app/platform_sound.h"
#include "engine/seam.h"
#include "resources/resources.h"

namespace {

constexpr char kVersion[] = "Quendal 1.0\n";

}  // namespace

int quendal::app::RunGame(int argc, char** argv) {
    using namespace quendal;
    app::DesktopOptions options;
    bool version = false;
    CommandLine line;
    line.program = "quendal";
    line.about = "Quendal: no-limit Texas hold'em against five computer opponents.\n";
    line.options = app::DesktopOptionTable(options);
    line.options.push_back({"version", 0, "", "show the version and exit", SetFlag(version)});
    line.epilogue =
        "Play with the mouse, or the arrow keys and Enter. At the table F1 to F4 press the four\n"
        "action buttons (Deal or Fold, Check or Call, Bet or Raise, All In). Space or Tab held\n"
        "down plays the game eight times faster; Q switches quick fold on and off. F11\n"
        "switches full screen on and off where the desktop grants it (kept for the next\n"
        "start). A game pad plays too: the pad or stick moves, A is Enter, B Escape, X, Y and\n"
        "the shoulders the four buttons, Start the menu, a trigger held plays faster. Alt+/\n"
        "shows About; Alt+F4 ends the program: the game is saved and Continue Game goes on\n"
        "with it next time.\n";
    if (const int code = app::ParseDesktopCommandLine(line, options, argc, argv); code >= 0) {
        return code;
    }
    if (version) {
        std::fputs(kVersion, stdout);
        return 0;
    }

    RegisterQuendalResources();
    std::unique_ptr<app::PlatformSoundPlayer> player;
    const app::ScreenFactory screens = app::GameScreens(options.session, player);
    const int code = app::RunDesktopProgram(options, screens);
    SetTickSource(nullptr, nullptr);
    if (code == 2) {
        // A script that cannot be played.
        const char* const program = options.program.c_str();
        std::fprintf(stderr, "%s: try '%s --help' for the options.\n", program, program);
    }
    return code;
}
