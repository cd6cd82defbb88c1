// The game's sound seam on the platform's wave player: the match plays its sound events through
// this, waiting for the end of a sound or letting it play on.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "progress/sound.h"

namespace quendal::app {

class PlatformSoundPlayer : public SoundPlayer {
  public:
    explicit PlatformSoundPlayer(platform::Platform& platform) : platform_(platform) {}

    // A missing wave is silence.
    void PlayAndWait(int32_t resource) override {
        platform_.PlaySound(resource, platform::Playback::Wait);
    }
    void PlayInBackground(int32_t resource) override {
        platform_.PlaySound(resource, platform::Playback::Background);
    }

  private:
    platform::Platform& platform_;
};

}  // namespace quendal::app
