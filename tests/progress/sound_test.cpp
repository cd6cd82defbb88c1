/*
 * Checks how SoundSlots turns an event, a play mode, a game level and an on/off value into sounds
 * on a player. The tests read two things: the player's list, which pairs a resource number with a
 * flag, and Pending(), which holds a deferred number or -1. Waited and flushed sounds carry true,
 * background ones false. A deferred sound reaches the list only when a later kSoundFlush call
 * plays it and empties the slot.
 */
#include "progress/sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/recording_player.h"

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
    // The level picks the number within an event: MatchStart gives 159, 160 and 161 for levels 0,
    // 1 and 2. The -1 row matters because a check of the upper bound alone would let it through.
    const Case cases[] = {
        {SoundEvent::NewHand, 0, 151},         {SoundEvent::CardDealt, 2, 152},
        {SoundEvent::MatchStart, 0, 159},      {SoundEvent::MatchStart, 1, 160},
        {SoundEvent::MatchStart, 2, 161},      {SoundEvent::AllIn, 1, 163},
        {SoundEvent::Showdown, 2, 167},        {SoundEvent::HumanWins, 0, 168},
        {SoundEvent::HumanWonGame, 1, 172},    {SoundEvent::HumanWonGameAfter, 0, 0},
        {SoundEvent::HumanWonGameAfter, 1, 0}, {SoundEvent::HumanWonGameAfter, 2, 174},
        {SoundEvent::HumanOut, 1, 176},        {SoundEvent::HumanOutAfter, 0, 0},
        {SoundEvent::HumanOutAfter, 1, 0},     {SoundEvent::HumanOutAfter, 2, 178},
        {SoundEvent::MatchStart, 7, 159},  // any other level uses the first set
        {SoundEvent::MatchStart, -1, 159},
    };
    for (const Case& c : cases) {
        // New slots and a new player for each row keep one row's sounds out of the next
        // comparison.
        SoundSlots slots;
        RecordingPlayer player;
        slots.Play(c.event, SoundMode::Wait, c.gameLevel, kOn, &player);
        const std::vector<PlayedSound> expected =
            c.resource ? std::vector<PlayedSound>{{c.resource, true}} : std::vector<PlayedSound>{};
        EXPECT_EQ(player.played, expected) << "event " << c.event << " level " << c.gameLevel;
    }
}

TEST(SoundSlots, ModesWaitBackgroundAndDeferredUntilTheFlush) {
    SoundSlots slots;
    RecordingPlayer player;
    slots.Play(SoundEvent::Chips, SoundMode::Wait, 0, kOn, &player);
    slots.Play(SoundEvent::HumanWinsMatchAfter, SoundMode::Background, 0, kOn, &player);
    slots.Play(SoundEvent::AllIn, SoundMode::Deferred, 0, kOn, &player);
    // AllIn is absent although Play has already been called for it, since its number is only held
    // so far.
    EXPECT_EQ(player.played, (std::vector<PlayedSound>{{154, true}, {158, false}}));
    EXPECT_EQ(slots.Pending(), 162);
    slots.Play(kSoundFlush, SoundMode::Background, 0, kOn, &player);  // the mode is not used
    EXPECT_EQ(player.played.back(), (PlayedSound{162, true}));
    EXPECT_EQ(slots.Pending(), -1);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, &player);  // nothing pending: nothing
    EXPECT_EQ(player.played.size(), 3u);
    slots.Play(SoundEvent::Chips, 5, 0, kOn, &player);  // an unknown mode plays nothing
    EXPECT_EQ(player.played.size(), 3u);
}

TEST(SoundSlots, OnlyTheLaterOfTwoDeferredSoundsIsHeard) {
    SoundSlots slots;
    RecordingPlayer player;
    slots.Play(SoundEvent::AllIn, SoundMode::Deferred, 0, kOn, &player);
    // Level 2 makes this 164, which replaces the held 162. The number is settled when the sound is
    // deferred: the flush below passes level 0 and still plays 164.
    slots.Play(SoundEvent::AllIn, SoundMode::Deferred, 2, kOn, &player);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, &player);
    EXPECT_EQ(player.played, (std::vector<PlayedSound>{{164, true}}));
}

TEST(SoundSlots, SoundOffPlaysNothingAndTheFlushStillForgets) {
    SoundSlots slots;
    RecordingPlayer player;
    slots.Play(SoundEvent::AllIn, SoundMode::Deferred, 0, kOn, &player);  // remembered while on
    slots.Play(SoundEvent::NewHand, SoundMode::Wait, 0, kOff, &player);
    slots.Play(SoundEvent::HumanWinsMatchAfter, SoundMode::Background, 0, kOff, &player);
    slots.Play(SoundEvent::AllIn, SoundMode::Deferred, 1, kOff,
               &player);  // not remembered when off
    // Had the muted call at level 1 been stored, this would read 163.
    EXPECT_EQ(slots.Pending(), 162);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOff, &player);
    EXPECT_TRUE(player.played.empty());
    EXPECT_EQ(slots.Pending(), -1);
    // Sound is on again, so silence here shows that the muted flush dropped 162 instead of keeping
    // it for later.
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, &player);
    EXPECT_TRUE(player.played.empty());
}

TEST(SoundSlots, EventsOutsideTheTableAndANullPlayerAreHarmless) {
    SoundSlots slots;
    slots.Play(-1, SoundMode::Wait, 0, kOn, nullptr);
    slots.Play(kSoundFlush + 1, SoundMode::Wait, 0, kOn, nullptr);
    // Deferring needs no player, and the flush below empties the slot even with nobody to play the
    // sound.
    slots.Play(SoundEvent::AllIn, SoundMode::Deferred, 0, kOn, nullptr);
    EXPECT_EQ(slots.Pending(), 162);
    slots.Play(kSoundFlush, SoundMode::Wait, 0, kOn, nullptr);
    EXPECT_EQ(slots.Pending(), -1);
}

}  // namespace
}  // namespace quendal
