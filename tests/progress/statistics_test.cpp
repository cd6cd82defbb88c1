/*
 * Pins down the texts and arithmetic of the statistics, with tables that lean on zero divisors,
 * 32-bit limits and signs. The formatters return wide strings but treat spare digits differently:
 * the win percentage is rounded to two decimals, while the other percentage and the placement are
 * cut to one. NextAveragePlacement takes its own previous result as input, and
 * FormatAveragePlacement prints that running value.
 */
#include "progress/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quendal {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Statistics, CounterLabelsInOrder) {
    const wchar_t* expected[] = {L"Hands Played",    L"Flops Seen", L"Turns Seen",
                                 L"Rivers Seen",     L"Showdowns",  L"Won at Showdowns",
                                 L"Won w/o Showdown"};
    // The bound is kGameCounterCount, so a new counter needs its label in the array above, or the
    // index runs past the end.
    for (int i = 0; i < kGameCounterCount; ++i) EXPECT_STREQ(GameCounterLabel(i), expected[i]);
    EXPECT_EQ(GameCounterLabel(-1), nullptr);
    EXPECT_EQ(GameCounterLabel(kGameCounterCount), nullptr);
}

TEST(Statistics, FormatCount) {
    EXPECT_EQ(FormatCount(0), L"0");
    EXPECT_EQ(FormatCount(-7), L"-7");
    // The magnitude of kMin does not fit in 32 bits, so a plain negation before printing the
    // digits would overflow.
    EXPECT_EQ(FormatCount(kMin), L"-2147483648");
}

// Both kinds of win are added and divided by the hands: (1 + 1) * 100 / 3 is 66.666..., rounded to
// 66.67.
TEST(Statistics, WinPercent) {
    struct Case {
        int32_t hands, atShowdown, withoutShowdown;
        const wchar_t* text;
    } cases[] = {
        {0, 0, 0, L"0.00"},
        {0, 3, 2, L"0.00"},  // no hands yet: nothing to divide by
        {3, 1, 0, L"33.33"},
        {3, 1, 1, L"66.67"},
        {8, 0, 1, L"12.50"},
        {1, 1, 0, L"100.00"},
        {1, kMax, kMax, L"429496729400.00"},  // the sum must not wrap
    };
    for (const Case& c : cases) {
        GameCounters counters{};
        counters[kHandsPlayed] = c.hands;
        counters[kWonAtShowdowns] = c.atShowdown;
        counters[kWonWithoutShowdown] = c.withoutShowdown;
        EXPECT_EQ(FormatWinPercent(counters), c.text) << c.hands;
    }
}

// Results match won * 1000 / entered in whole tenths: 2 of 3 gives 666, shown as 66.6. For -1 of
// 300 that is -3 tenths, whose whole part is 0, so the sign cannot come from the whole part.
TEST(Statistics, PercentWonTruncatesToOneDecimal) {
    struct Case {
        int32_t won, entered;
        const wchar_t* text;
    } cases[] = {
        {1, 3, L"33.3"},
        {2, 3, L"66.6"},
        {0, 5, L"0.0"},
        {5, 0, L"0.0"},
        {3, 3, L"100.0"},
        {1, 8, L"12.5"},
        {1, 7, L"14.2"},
        // Values a damaged save file can hold: the thousandfold overflows 32 bits.
        {3000000, 4000000, L"75.0"},
        {kMax, kMax, L"100.0"},
        {kMax, 1, L"214748364700.0"},
        {kMin, -1, L"214748364800.0"},
        // Negative counts carry one sign, not one per part.
        {-1, 3, L"-33.3"},
        {-1, 300, L"-0.3"},
        {1, -30, L"-3.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPercentWon(c.won, c.entered), c.text) << c.won << "/" << c.entered;
    }
}

// Not-a-number prints as zero, and values too large for the whole part stop at 2147483647 with
// their sign kept.
TEST(Statistics, AveragePlacementTruncatesToOneDecimal) {
    struct Case {
        float placement;
        const wchar_t* text;
    } cases[] = {
        {0.0f, L"0.0"},
        {2.5f, L"2.5"},
        {2.95f, L"2.9"},
        {1.5f, L"1.5"},
        {6.0f, L"6.0"},
        {4.875f, L"4.8"},
        {-1.5f, L"-1.5"},
        {-0.5f, L"-0.5"},
        {std::numeric_limits<float>::quiet_NaN(), L"0.0"},
        {1e30f, L"2147483647.0"},
        {-std::numeric_limits<float>::infinity(), L"-2147483647.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatAveragePlacement(c.placement), c.text) << c.placement;
    }
}

// An average of 0 counts as no earlier game, so a first placement of 2 gives 2.0, not 1.0. Later
// ones give (old + new) / 2.
TEST(Statistics, RunningAverageWeighsTheLatestGameHalf) {
    float average = 0.0f;
    average = NextAveragePlacement(average, 2);
    EXPECT_EQ(average, 2.0f);
    average = NextAveragePlacement(average, 1);
    EXPECT_EQ(average, 1.5f);
    EXPECT_EQ(FormatAveragePlacement(average), L"1.5");

    float cardRoom = NextAveragePlacement(0.0f, 1);
    cardRoom = NextAveragePlacement(cardRoom, 3);
    EXPECT_EQ(cardRoom, 2.0f);
    // (2 + 6) / 2 is 4, where the plain mean of 1, 3 and 6 would be about 3.3.
    cardRoom = NextAveragePlacement(cardRoom, 6);
    EXPECT_EQ(cardRoom, 4.0f);
}

}  // namespace
}  // namespace quendal
