// Whole matches where every seat, the human's included, is played by the opponents' decision
// code, checked after every action by the random-hands harness.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ai/decisions.h"
#include "ai/seats.h"
#include "tests/support/random_hands.h"

namespace quendal {
namespace {

using testing::PlayMatch;
using testing::PlayStats;
using testing::SteppingClock;

struct Venue {
    int32_t bigBlind, blindCap, blindIncrement, startingChips, tier;
};

TEST(DecisionsProperty, ChooseActionPlaysLegalHandsThatConserveChips) {
    const Venue venues[3] = {
        {10, 200, 10, 500, 0}, {20, 400, 20, 1000, 1}, {100, 5000, 200, 10000, 2}};
    PlayStats stats;
    int64_t raises = 0, calls = 0, checks = 0, folds = 0, allIns = 0;
    std::string failure;
    for (uint32_t seed = 1; seed <= 200 && failure.empty(); ++seed) {
        SteppingClock clock(seed);
        // Seed 1 takes the second venue, seed 2 the third and seed 3 the first, so 200 seeds give
        // 67, 67 and 66 matches.
        const Venue& v = venues[seed % 3];
        Table t;
        t.SetBigBlind(v.bigBlind);
        t.SetBlindCap(v.blindCap);
        t.SetBlindIncrement(v.blindIncrement);
        t.SetStartingChips(v.startingChips);
        std::array<int32_t, kOpponentsPerMatch> slots{};
        ChooseOpponents(v.tier, slots);
        // Slots start at seat 1, hence the shift by one; seat 0 gets its profile from decide
        // instead.
        for (int32_t s = 1; s < kSeatCount; ++s) t.SetProfileIndex(s, slots[s - 1]);
        // The human's chair is played by a profile of the same tier.
        const OpponentProfile& humanStandIn = ProfileAt(RangeOfTier(v.tier).first + seed % 11);

        auto decide = [&](Table& table) {
            // Seat and action count are read before ChooseAction, which applies the move to the
            // table and passes the turn on.
            const int32_t seat = table.CurrentSeat();
            const OpponentProfile& p = seat == 0 ? humanStandIn : SeatProfile(table, seat);
            const int32_t countBefore = table.Seats()[seat].actionCount;
            Action action;
            const bool wentAllIn = ChooseAction(p, table, action);
            const Seat& after = table.Seats()[seat];
            // An all in leaves action as it was passed in, so the checks and tallies by kind below
            // must not run for it.
            if (wentAllIn) {
                ++allIns;
                if (after.chips != 0 || after.actionCount != countBefore) {
                    failure = "an all in that left chips or recorded an action";
                }
                return;
            }
            if (after.actionCount != countBefore + 1) {
                failure = "no action recorded";
                return;
            }
            // The count check above guarantees at least one entry, so this index is valid.
            const Action& recorded = after.actions[after.actionCount - 1];
            if (recorded.kind != action.kind || recorded.amount != action.amount) {
                failure = "the reported action is not the applied one";
            }
            if (action.kind == 2) {
                ++raises;
            } else if (action.kind == 1) {
                // Kind 1 covers both: an amount of 20 counts as a call, 0 as a check.
                ++(action.amount > 0 ? calls : checks);
            } else {
                ++folds;
            }
        };
        const std::string err = PlayMatch(t, decide, stats, 400);
        ASSERT_EQ(err, "") << "seed " << seed;
        // A failure noted inside decide doesn't stop the match; it surfaces here, after PlayMatch
        // returns.
        ASSERT_EQ(failure, "") << "seed " << seed;
    }
    // These floors keep the test from passing on matches that hardly exercise the code: 5000 hands
    // over 200 seeds is 25 a match.
    EXPECT_GE(stats.hands, 5000);
    EXPECT_GT(stats.showdowns, 1000);
    EXPECT_GT(stats.sidePotHands, 500);
    // Every kind of decision occurred.
    EXPECT_GT(raises, 100);
    EXPECT_GT(calls, 100);
    EXPECT_GT(checks, 100);
    EXPECT_GT(folds, 100);
    EXPECT_GT(allIns, 500);
    RecordProperty("hands", std::to_string(stats.hands));
}

}  // namespace
}  // namespace quendal
