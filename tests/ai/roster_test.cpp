/*
 * Checks the opponent table row by row, then the two random choices that sit beside it, with the
 * randomness under the test's control. A ScriptedRandom supplies a written list of draws and
 * counts how many were used, so exact seats can be expected; a FixedClock sets the tick that seeds
 * the generator, so a run can be repeated. Neither is handed to the function under test, so it has
 * to be constructed before the call and still be in scope during it.
 */
#include "ai/roster.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <vector>

#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::ScriptedRandom;

TEST(Roster, TiersAreContiguousWithTheirSizes) {
    struct Case {
        int32_t tier, first, last;
    } cases[] = {{0, 0, 10}, {1, 11, 21}, {2, 22, 35}};
    for (const Case& c : cases) {
        TierRange range = RangeOfTier(c.tier);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
    }
    // Walks the rows themselves as well as the limits, so a row filed under the wrong tier is
    // caught even when the ranges above are right.
    for (int i = 0; i < kRosterSize; ++i) {
        int expectedTier = i <= 10 ? 0 : i <= 21 ? 1 : 2;
        EXPECT_EQ(ProfileAt(i).tier, expectedTier) << i;
    }
}

TEST(Roster, PersonalitiesStayWithinEachTiersCharacter) {
    struct Bounds {
        int looseLo, looseHi, insightLo, insightHi, bluffLo, bluffHi;
    } bounds[] = {{7, 10, 1, 2, 1, 10}, {6, 10, 1, 6, 1, 10}, {3, 6, 4, 10, 1, 4}};
    for (const OpponentProfile& p : OpponentRoster) {
        // The row's tier is the index into the three bounds, so it has to be 0, 1 or 2.
        const Bounds& b = bounds[p.tier];
        EXPECT_GE(p.looseness, b.looseLo) << p.name;
        EXPECT_LE(p.looseness, b.looseHi) << p.name;
        EXPECT_GE(p.insight, b.insightLo) << p.name;
        EXPECT_LE(p.insight, b.insightHi) << p.name;
        EXPECT_GE(p.bluffing, b.bluffLo) << p.name;
        EXPECT_LE(p.bluffing, b.bluffHi) << p.name;
        EXPECT_TRUE(p.gender == 0 || p.gender == 1) << p.name;
    }
}

TEST(Roster, NamesAreShortZeroPaddedAndUnique) {
    std::set<std::wstring> names;
    size_t longest = 0;
    for (const OpponentProfile& p : OpponentRoster) {
        // The count stops at 10, so a name without a terminator gives 10 and the assertion ends
        // the test before the name is used as a string.
        size_t length = wcsnlen(p.name, 10);
        ASSERT_LT(length, 10u);
        // Looks beyond the terminator too: a six-letter name must leave entries 6 to 9 zero.
        for (size_t i = length; i < 10; ++i) EXPECT_EQ(p.name[i], L'\0') << p.name;
        longest = std::max(longest, length);
        names.insert(p.name);
    }
    // The set drops duplicates, so two rows sharing a name would make it smaller than the roster.
    EXPECT_EQ(names.size(), static_cast<size_t>(kRosterSize));
    EXPECT_EQ(longest, 6u);  // Carlos, Killer, Jackie
}

TEST(Roster, SpotChecksOfRows) {
    const OpponentProfile& fred = ProfileAt(0);
    EXPECT_STREQ(fred.name, L"Fred");
    EXPECT_EQ(fred.looseness, 8);
    const OpponentProfile& carlos = ProfileAt(16);
    EXPECT_STREQ(carlos.name, L"Carlos");
    EXPECT_EQ(carlos.tier, 1);
    EXPECT_EQ(carlos.bluffing, 10);
    const OpponentProfile& roxie = ProfileAt(35);
    EXPECT_STREQ(roxie.name, L"Roxie");
    EXPECT_EQ(roxie.gender, 1);
    EXPECT_EQ(roxie.insight, 10);
    EXPECT_EQ(roxie.bluffing, 3);
}

// In the tier 1 case, draw 4 gives 15 and draw 0 gives 11; the second 4 finds 15 taken and falls
// to 12, then 1 and 2 find 12 and 13 taken and fall to 13 and 14.
TEST(ChooseOpponents, RepeatedDrawTakesTheLowestFreeIndex) {
    // Each draw r gives first + r mod tierSize.
    struct Case {
        int32_t tier;
        std::vector<int32_t> draws;
        std::array<int32_t, 5> expected;
    } cases[] = {
        {0, {3, 3, 3, 3, 3}, {3, 0, 1, 2, 4}},
        {0, {10, 21, 32, 0, 11}, {10, 0, 1, 2, 3}},  // 21 and 32 wrap onto index 10 again
        {1, {4, 0, 4, 1, 2}, {15, 11, 12, 13, 14}},
        {2, {13, 12, 11, 10, 9}, {35, 34, 33, 32, 31}},
        {2, {0, 14, 28, 1, 15}, {22, 23, 24, 25, 26}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        std::array<int32_t, 5> slots{};
        ChooseOpponents(c.tier, slots);
        EXPECT_EQ(slots, c.expected) << "tier " << c.tier;
        // A taken index is settled without another draw, so five seats cost five draws even when
        // all of them collide.
        EXPECT_EQ(random.used(), 5u);
    }
}

TEST(ChooseOpponents, SeedsFromTheTickCount) {
    std::array<int32_t, 5> first{}, second{}, third{};
    {
        FixedClock clock(123456);
        ChooseOpponents(2, first);
        ChooseOpponents(2, second);
        clock.Set(987654);
        ChooseOpponents(2, third);
    }
    EXPECT_EQ(first, second);  // same tick, same seed, same opponents
    // Another tick reseeds; of the many ticks that could have been chosen, these two
    // happen to give different sets (checked once, fixed by the generator).
    EXPECT_NE(first, third);
}

TEST(ChooseOpponents, AlwaysFiveDistinctOfTheTier) {
    for (int32_t tier = 0; tier < 3; ++tier) {
        TierRange range = RangeOfTier(tier);
        std::set<int32_t> everSeated;
        FixedClock clock(1);
        for (uint32_t tick = 0; tick < 400; ++tick) {
            // The seed follows the tick, so a new tick is what gives a new selection; the largest,
            // 399 * 7919 = 3159681, fits easily in 32 bits.
            clock.Set(tick * 7919u);
            std::array<int32_t, 5> slots{};
            ChooseOpponents(tier, slots);
            std::set<int32_t> distinct(slots.begin(), slots.end());
            ASSERT_EQ(distinct.size(), 5u);
            for (int32_t index : slots) {
                ASSERT_GE(index, range.first);
                ASSERT_LE(index, range.last);
                EXPECT_EQ(ProfileAt(index).tier, tier);
                everSeated.insert(index);
            }
        }
        // Every opponent of the tier gets a seat sooner or later.
        EXPECT_EQ(everSeated.size(), static_cast<size_t>(range.last - range.first + 1));
    }
}

TEST(ChooseOpponents, TierOutsideTheRangeStillSeatsValidOpponents) {
    ScriptedRandom random({0, 1, 2, 3, 4});
    std::array<int32_t, 5> low{}, high{};
    // A tier below the range is seated as tier 0 and one above it as tier 2, rather than being
    // refused.
    ChooseOpponents(-1, low);
    ChooseOpponents(7, high);
    EXPECT_EQ(low, (std::array<int32_t, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(high, (std::array<int32_t, 5>{22, 23, 24, 25, 26}));
}

// Value 5 reaches the thresholds 2, 3, 4 and 5, hence four successes; 1 is below them all, and
// from 9 upwards the draw cannot fail.
TEST(PersonalityDraw, SucceedsWhenValueReachesTheDraw) {
    // Draws r map to 2 + r mod 8, so r = 0..7 cover the thresholds 2..9 once each.
    struct Case {
        int32_t value;
        int successesOutOfEight;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 4}, {8, 7}, {9, 8}, {10, 8}, {0, 0}};
    for (const Case& c : cases) {
        ScriptedRandom random({0, 1, 2, 3, 4, 5, 6, 7});
        int successes = 0;
        for (int i = 0; i < 8; ++i) successes += PersonalityDraw(c.value) ? 1 : 0;
        EXPECT_EQ(successes, c.successesOutOfEight) << "value " << c.value;
        // A number is drawn even when the value already decides the outcome, as with 0 or 10, so
        // later draws do not shift with the personality.
        EXPECT_EQ(random.used(), 8u);
    }
}

}  // namespace
}  // namespace quendal
