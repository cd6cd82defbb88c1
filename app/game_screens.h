// The game's two full screens for the shell, made alike by every program that plays it (the
// desktop game and the browser one).
#pragma once

#include <memory>

#include "app/app.h"
#include "app/platform_sound.h"
#include "progress/session.h"

namespace quendal::app {

// The table screen's match plays its sounds through `player` (made when the shell makes the
// table; the caller keeps it past the shell's end) and keeps its files where `session` says.
// Its shuffles and the opponents' draws are seeded from the platform's clock: the real one in a
// window, the virtual one headless, so that a script replays the same game; the caller clears
// that tick source (SetTickSource(nullptr, nullptr)) once the shell has ended.
ScreenFactory GameScreens(const Session& session, std::unique_ptr<PlatformSoundPlayer>& player);

}  // namespace quendal::app
