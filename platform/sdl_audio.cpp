#include "platform/sdl_audio.h"

#include <dlfcn.h>
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quendal::platform {
namespace {

// How long the device stays open after the last sound: long enough that the sounds of a hand
// don't reopen it every time, short enough that a game waiting for the player idles silently.
constexpr uint64_t kKeepOpenMs = 3000;

void QuietAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its complaints about a machine without a sound card straight to stderr. Having no
// device is not an error here, so its library (already loaded by SDL) is asked to keep quiet.
void QuietenAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) {
        set(QuietAlsaMessage);
    }
    dlclose(lib);
}

}  // namespace

SdlAudio::~SdlAudio() {
    CloseDevice();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (device_) return true;
    if (!subsystem_) {
        if (triedOpen_) return false;
        triedOpen_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SayUnavailable();
            return false;
        }
        subsystem_ = true;
        QuietenAlsa();
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        // No device now: stay silent for the rest of the run rather than retry at every sound.
        SayUnavailable();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    return true;
}

void SdlAudio::SayUnavailable() {
    if (toldUnavailable_) return;
    toldUnavailable_ = true;
    std::fprintf(stderr, "%s: sound is unavailable (%s); the game plays on in silence\n",
                 program_invocation_short_name, SDL_GetError());
}

void SdlAudio::CloseDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    playing_ = false;
}

void SdlAudio::Play(const WaveInfo& wave, bool wait) {
    const uint64_t start = now_();
    uint64_t endsAt = start + wave.durationMs;
    if (Open()) {
        const SDL_AudioFormat from = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        SDL_AudioStream* stream = SDL_NewAudioStream(from, uint8_t(wave.channels), wave.sampleRate,
                                                     spec_.format, spec_.channels, spec_.freq);
        bool queued = false;
        if (stream) {
            if (SDL_AudioStreamPut(stream, wave.samples, int(wave.sampleBytes)) == 0 &&
                SDL_AudioStreamFlush(stream) == 0) {
                buffer_.resize(size_t(std::max(0, SDL_AudioStreamAvailable(stream))));
                const int got = SDL_AudioStreamGet(stream, buffer_.data(), int(buffer_.size()));
                if (got >= 0) {
                    SDL_ClearQueuedAudio(device_);
                    queued = SDL_QueueAudio(device_, buffer_.data(), Uint32(got)) == 0;
                }
            }
            SDL_FreeAudioStream(stream);
        }
        if (queued) {
            SDL_PauseAudioDevice(device_, 0);
            playing_ = true;
            // The last block is still in the device's buffer when the queue runs dry.
            endsAt += uint64_t(spec_.samples) * 1000 / uint64_t(std::max(1, spec_.freq)) + 10;
            endsAt_ = endsAt;
            closeAt_ = endsAt + kKeepOpenMs;
        }
    }
    // Silence holds nothing: with no device (or a sound the device refused) the game goes on.
    if (wait && playing_) {
        for (uint64_t now = now_(); now < endsAt; now = now_()) SDL_Delay(Uint32(endsAt - now));
        if (playing_ && device_) {
            SDL_ClearQueuedAudio(device_);
            SDL_PauseAudioDevice(device_, 1);
            playing_ = false;
        }
    }
}

void SdlAudio::Stop() {
    if (!device_) return;
    SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
    closeAt_ = now_() + kKeepOpenMs;
}

bool SdlAudio::NextDeadline(uint64_t& when) const {
    if (!device_) return false;
    when = playing_ ? endsAt_ : closeAt_;
    return true;
}

void SdlAudio::Service() {
    if (!device_) return;
    const uint64_t now = now_();
    if (playing_ && now >= endsAt_) {
        if (SDL_GetQueuedAudioSize(device_) > 0) {
            endsAt_ = now + 20;
            return;
        }
        SDL_PauseAudioDevice(device_, 1);
        playing_ = false;
    }
    if (!playing_ && now >= closeAt_) CloseDevice();
}

}  // namespace quendal::platform
