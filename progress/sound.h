// Sound effects by event: a table maps each of the 16 sound events to a wave resource for each of
// the three venues, and PlaySoundSlot plays from it in wait, background or deferred mode. The
// audio itself goes through the SoundPlayer seam, which the platform layer implements.
#pragma once

#include <array>
#include <cstdint>

#include "engine/hand_flow.h"

namespace quendal {

// Plays wave resources by number. A sound started while another plays replaces it.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Plays the sound and returns once it has finished.
    virtual void PlayAndWait(int32_t resource) = 0;
    // Starts the sound and returns at once.
    virtual void PlayInBackground(int32_t resource) = 0;
};

// 3 sets (venue 0, 1, 2) of 16 resource numbers; 0 is silence.
using SoundTable = std::array<std::array<uint16_t, kSoundEventCount>, 3>;

// The game's table of sounds.
SoundTable DefaultSoundTable();

// The sound table together with the one sound remembered by the deferred mode.
class SoundSlots {
  public:
    SoundSlots() : table_(DefaultSoundTable()) {}

    // Event 0 to 15 in mode 0 wait, 1 background or 2 deferred (remembered until the flush);
    // event 16 plays the remembered sound, waiting for it, and forgets it. The set is chosen by
    // gameLevel (any value other than 1 or 2 uses set 0); with sound off nothing plays and
    // nothing is remembered. A null player hears nothing but the bookkeeping is the same.
    void Play(int32_t event, int32_t mode, int32_t gameLevel, int32_t soundOn, SoundPlayer* player);

    const SoundTable& Table() const { return table_; }
    int32_t Pending() const { return pending_; }

  private:
    SoundTable table_;
    int32_t pending_ = -1;
};

}  // namespace quendal
