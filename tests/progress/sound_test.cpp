#include "progress/sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/progress/recording_player.h"

namespace quendal {
namespace {

using testing::PlayedSound;
using testing::RecordingPlayer;

constexpr int32_t kOn = 1;
constexpr int32_t kOff = 0;

TEST(SoundSlots, EachVenueHasItsOwnSetAndTheLastTwoEventsSoundOnlyInVegas) {
    struct Case {
        int32_t event, gameLevel, resource;  // resource 0: silent
    };
    const Case cases[] = {
        {0, 0, 151},  {1, 2, 152},  {8, 0, 159},  {8, 1, 160},  {8, 2, 161},
        {9, 1, 163},  {10, 2, 167}, {11, 0, 168}, {12, 1, 172}, {13, 0, 0},
        {13, 1, 0},   {13, 2, 174}, {14, 1, 176}, {15, 0, 0},   {15, 1, 0},
        {15, 2, 178}, {8, 7, 159},  {8, -1, 159},  // any other level uses the first set
    };
    for (const Case& c : cases) {
        SoundSlots slots;
        RecordingPlayer player;
        slots.Play(c.event, SoundMode::Wait, c.gameLevel, kOn, &player);
        const std::vector<PlayedSound> expected =
            c.resource ? std::vector<PlayedSound>{{c.resource, false}} : std::vector<PlayedSound>{};
        EXPECT_EQ(player.played, expected) << "event " << c.event << " level " << c.gameLevel;
    }
}

TEST(SoundSlots, ModesWaitBackgroundAndDeferredUntilTheFlush) {
    SoundSlots slots;
    RecordingPlayer player;
    slots.Play(3, SoundMode::Wait, 0, kOn, &player);
    slots.Play(7, SoundMode::Background, 0, kOn, &player);
    slots.Play(9, SoundMode::Deferred, 0, kOn, &player);
    EXPECT_EQ(player.played, (std::vector<PlayedSound>{{154, false}, {158, true}}));
    EXPECT_EQ(slots.Pending(), 162);
    slots.Play(kSoundFlush, SoundMode::Background, 0, kOn, &player);  // the mode is not used
    EXPECT_EQ(player.played.back(), (PlayedSound{162, false}));
    EXPECT_EQ(slots.Pending(), -1);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, &player);  // nothing pending: nothing
    EXPECT_EQ(player.played.size(), 3u);
    slots.Play(3, 5, 0, kOn, &player);  // an unknown mode plays nothing
    EXPECT_EQ(player.played.size(), 3u);
}

TEST(SoundSlots, OnlyTheLaterOfTwoDeferredSoundsIsHeard) {
    SoundSlots slots;
    RecordingPlayer player;
    slots.Play(9, SoundMode::Deferred, 0, kOn, &player);
    slots.Play(9, SoundMode::Deferred, 2, kOn, &player);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, &player);
    EXPECT_EQ(player.played, (std::vector<PlayedSound>{{164, false}}));
}

TEST(SoundSlots, SoundOffPlaysNothingAndTheFlushStillForgets) {
    SoundSlots slots;
    RecordingPlayer player;
    slots.Play(9, SoundMode::Deferred, 0, kOn, &player);  // remembered while on
    slots.Play(0, SoundMode::Wait, 0, kOff, &player);
    slots.Play(7, SoundMode::Background, 0, kOff, &player);
    slots.Play(9, SoundMode::Deferred, 1, kOff, &player);  // not remembered when off
    EXPECT_EQ(slots.Pending(), 162);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOff, &player);
    EXPECT_TRUE(player.played.empty());
    EXPECT_EQ(slots.Pending(), -1);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, &player);
    EXPECT_TRUE(player.played.empty());
}

TEST(SoundSlots, EventsOutsideTheTableAndANullPlayerAreHarmless) {
    SoundSlots slots;
    slots.Play(-1, SoundMode::Wait, 0, kOn, nullptr);
    slots.Play(17, SoundMode::Wait, 0, kOn, nullptr);
    slots.Play(9, SoundMode::Deferred, 0, kOn, nullptr);
    EXPECT_EQ(slots.Pending(), 162);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, nullptr);
    EXPECT_EQ(slots.Pending(), -1);
}

}  // namespace
}  // namespace quendal
