/*
 * Checks the replaceable sources of chance and time: equal seeds repeat the same draws, and a
 * scripted source or fixed clock answers in place of the real one.
 */
#include "engine/seam.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

TEST(Seam, SameSeedGivesSameDraws) {
    SeedRandom(1234);
    int32_t a[8];
    for (auto& v : a) v = NextRandom();
    SeedRandom(1234);
    for (auto v : a) EXPECT_EQ(v, NextRandom());
    SeedRandom(1235);
    bool differs = false;
    for (auto v : a) differs |= v != NextRandom();
    EXPECT_TRUE(differs);
}

TEST(Seam, RandomInRangeStaysInRangeAndUsesModulo) {
    SeedRandom(7);
    for (int i = 0; i < 10000; ++i) {
        int32_t r = RandomInRange(2, 9);
        ASSERT_GE(r, 2);
        ASSERT_LE(r, 9);
    }
    // A draw maps to 2 + draw % 8 here, so 7 gives 9 and 8 wraps round to 2.
    testing::ScriptedRandom draws({0, 7, 8, 15, 123456789});
    EXPECT_EQ(RandomInRange(2, 9), 2);
    EXPECT_EQ(RandomInRange(2, 9), 9);
    EXPECT_EQ(RandomInRange(2, 9), 2);
    EXPECT_EQ(RandomInRange(2, 9), 9);
    EXPECT_EQ(RandomInRange(0, 51), 123456789 % 52);
}

TEST(Seam, FixedClockReplacesRealClock) {
    {
        testing::FixedClock clock(42);
        EXPECT_EQ(TickCount(), 42u);
        clock.Advance(8);
        EXPECT_EQ(TickCount(), 50u);
    }
    // Both readings may fall in the same tick, so equal values must pass.
    uint32_t a = TickCount();
    uint32_t b = TickCount();
    EXPECT_LE(a, b);
}

}  // namespace
}  // namespace quendal
