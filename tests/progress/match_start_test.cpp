// What every start of a match resets, and how tournaments are counted when several are played.
#include <gtest/gtest.h>

#include "progress/match.h"
#include "progress/statistics.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;

TEST(MatchStart, EveryKindZeroesTheCountersAndEndsSpectating) {
    FixedClock clock(99);
    Match match(nullptr, Match::Storage::NoFiles);
    for (int32_t kind : {0, 1, 2, kStartTournament, kStartNextStage}) {
        for (size_t i = 0; i < match.counters.size(); ++i) match.counters[i] = int32_t(i) + 1;
        match.spectating = 1;
        match.StartMatch(kind);
        EXPECT_EQ(match.counters, GameCounters{}) << "kind " << kind;
        EXPECT_EQ(match.spectating, 0) << "kind " << kind;
    }
}

// Plays a tournament through its stages: the human wins every stage up to `stagesWon` (3 wins the
// tournament), then goes out first in the next. `resetInStage` (from 0): the statistics are
// reset during that stage, as the panel's Reset does.
void PlayTournament(Match& match, int32_t stagesWon, int32_t resetInStage = -1) {
    match.StartMatch(kStartTournament);
    for (int32_t stage = 0;; ++stage) {
        if (stage == resetInStage) match.records = VenueRecords{};
        const bool humanWins = stage < stagesWon;
        if (humanWins) {
            for (int32_t seat = 1; seat < kSeatCount; ++seat) match.table.seats[seat].chips = 0;
        } else {
            match.table.seats[0].chips = 0;
        }
        match.table.NextHand();
        match.flow.order[0] = humanWins ? 0 : 1;  // who took the last pot
        if (!match.LeaveTable()) return;
        match.StartMatch(kStartNextStage);
    }
}

TEST(MatchStart, EachTournamentIsEnteredOnceAndItsPercentWonStaysWithinAHundred) {
    struct Case {
        int32_t firstStagesWon, secondStagesWon;
        int32_t won;
        const wchar_t* percent;
    };
    const Case cases[] = {
        {3, 3, 2, L"100.0"},
        {3, 1, 1, L"50.0"},
        {0, 2, 0, L"0.0"},
    };
    for (const Case& c : cases) {
        FixedClock clock(99);
        Match match(nullptr, Match::Storage::NoFiles);
        PlayTournament(match, c.firstStagesWon);
        PlayTournament(match, c.secondStagesWon);
        const auto& r = match.records;
        EXPECT_EQ(r.Entered[kTournamentRecord], 2) << c.firstStagesWon << c.secondStagesWon;
        EXPECT_EQ(r.Won[kTournamentRecord], c.won) << c.firstStagesWon << c.secondStagesWon;
        EXPECT_EQ(FormatPercentWon(r.Won[kTournamentRecord], r.Entered[kTournamentRecord]),
                  c.percent);
    }
}

// Statistics reset while a match runs: the match still counts as entered when it ends, so it is
// never won more often than entered.
TEST(MatchStart, AMatchWhoseEntryWasResetMidCourseCountsAsEnteredOnce) {
    for (const int32_t resetInStage : {0, 1, 2}) {
        FixedClock clock(99);
        Match match(nullptr, Match::Storage::NoFiles);
        PlayTournament(match, 3, resetInStage);
        const auto& r = match.records;
        EXPECT_EQ(r.Entered[kTournamentRecord], 1) << "reset in stage " << resetInStage;
        EXPECT_EQ(r.Won[kTournamentRecord], 1) << "reset in stage " << resetInStage;
    }
    // A venue's match the same way.
    FixedClock clock(99);
    Match match(nullptr, Match::Storage::NoFiles);
    match.StartMatch(1);
    match.records = VenueRecords{};
    for (int32_t seat = 1; seat < kSeatCount; ++seat) match.table.seats[seat].chips = 0;
    match.table.NextHand();
    EXPECT_FALSE(match.LeaveTable());
    EXPECT_EQ(match.records.Entered[1], 1);
    EXPECT_EQ(match.records.Won[1], 1);
    EXPECT_EQ(match.records.Placement[1], 1.0f);
}

}  // namespace
}  // namespace quendal
