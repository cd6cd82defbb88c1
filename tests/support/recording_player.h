// A sound player for tests: hears nothing, remembers what it was asked to play and how.
#pragma once

#include <cstdint>
#include <vector>

#include "progress/sound.h"

namespace quendal::testing {

struct PlayedSound {
    int32_t resource;
    bool wait;  // played to the end before returning (PlayAndWait), not in the background
    bool operator==(const PlayedSound&) const = default;
};

class RecordingPlayer : public SoundPlayer {
  public:
    void PlayAndWait(int32_t resource) override { played.push_back({resource, true}); }
    void PlayInBackground(int32_t resource) override { played.push_back({resource, false}); }
    std::vector<PlayedSound> played;
};

}  // namespace quendal::testing
