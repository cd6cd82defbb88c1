// Sound output with no audio device: silence holds nothing, and the player is told once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_audio.h"

namespace quendal::platform {
namespace {

TEST(SdlAudio, WithNoDeviceAWaitingSoundHoldsNothingAndSaysSoOnce) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "quendal-no-such-driver", 1), 0);
    // A clock that moves on 300 ms each time it is read: a wait for the sound's second would
    // read it again and again.
    uint64_t clock = 0;
    int reads = 0;
    std::vector<uint8_t> samples(8000, 128);
    const WaveInfo wave{1, 8000, 8, samples.data(), samples.size(), 1000};
    ::testing::internal::CaptureStderr();
    {
        SdlAudio audio([&] {
            ++reads;
            return clock += 300;
        });
        audio.Play(wave, true);
        audio.Play(wave, true);
        EXPECT_FALSE(audio.HasDevice());
        uint64_t due = 0;
        EXPECT_FALSE(audio.NextDeadline(due));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_LE(reads, 2);
    EXPECT_NE(said.find(": sound is unavailable ("), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line, however many sounds
}

}  // namespace
}  // namespace quendal::platform
