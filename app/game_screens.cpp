/*
 * Builds the factory whose table maker connects sound and the tick source to the shell's platform
 * before the screen exists.
 */
#include "app/game_screens.h"

#include "engine/seam.h"
#include "ui/screen_api.h"

namespace quendal::app {

ScreenFactory GameScreens(const Session& session, std::unique_ptr<PlatformSoundPlayer>& player) {
    ScreenFactory screens;
    // `session` is copied, but `player` is captured by reference and must outlive the factory's
    // use.
    screens.table = [session, &player](platform::Platform& platform) {
        player = std::make_unique<PlatformSoundPlayer>(platform);
        SetTickSource([](void* p) { return static_cast<platform::Platform*>(p)->TickCount(); },
                      &platform);
        return MakeTableScreen(player.get(), MatchStorage::Files, session);
    };
    screens.menu = MakeMainMenu;
    return screens;
}

}  // namespace quendal::app
