// Sound output through SDL2: one wave at a time, converted to the device's format and queued;
// a new sound replaces the one playing. The device is opened at the first sound and closed again
// after a quiet while, so that a waiting game keeps no audio thread busy. Without an audio device
// every sound is silence, never an error.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/wave.h"

namespace quendal::platform {

class SdlAudio {
  public:
    // `now` is the backend's millisecond clock.
    explicit SdlAudio(std::function<uint64_t()> now) : now_(std::move(now)) {}
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts the wave, replacing any sound playing. With `wait`, returns once it has been heard
    // to its end; with no device, at once (the first time saying on standard error that sound
    // is unavailable).
    void Play(const WaveInfo& wave, bool wait);
    void Stop();

    // When Service must be called next (the end of the sound or of the quiet while after it);
    // false when nothing is pending.
    bool NextDeadline(uint64_t& when) const;
    void Service();

    bool HasDevice() const { return device_ != 0; }

  private:
    bool Open();
    void CloseDevice();
    void SayUnavailable();

    std::function<uint64_t()> now_;
    bool triedOpen_ = false;
    bool toldUnavailable_ = false;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool playing_ = false;
    uint64_t endsAt_ = 0;
    uint64_t closeAt_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace quendal::platform
