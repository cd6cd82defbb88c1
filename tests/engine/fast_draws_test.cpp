// The shuffle's inline draws and the reciprocal remainder must give exactly what the seam's
// NextRandom and RandomInRange give: saved games and scripted tests depend on every draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/cards.h"
#include "engine/seam.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

TEST(ExactModulo, EqualsTheRemainderForEveryKindOfDivisor) {
    std::vector<uint32_t> xs = {0u,          1u,          2u,          51u,
                                52u,         53u,         0x7FFFFFFEu, 0x7FFFFFFFu,
                                0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 123456789u};
    uint64_t state = 12345;
    for (int i = 0; i < 2000; ++i) xs.push_back(StepGenerator(state));
    std::vector<uint32_t> ds;
    for (uint32_t d = 1; d <= 300; ++d) ds.push_back(d);
    for (uint32_t d : {0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        ds.push_back(d);
    }
    for (int i = 0; i < 200; ++i) ds.push_back(StepGenerator(state) | 1u);
    for (uint32_t d : ds) {
        const ExactModulo modulo(d);
        for (uint32_t x : xs) ASSERT_EQ(modulo.Of(x), x % d) << x << " mod " << d;
    }
    // Every draw the shuffle can see, for the deck sizes it shuffles most.
    for (uint32_t d : {52u, 51u, 50u, 13u}) {
        const ExactModulo modulo(d);
        for (uint32_t x = 0; x < (1u << 31); x += 9973u) ASSERT_EQ(modulo.Of(x), x % d) << x;
    }
}

TEST(FastDraws, NextDrawFollowsNextRandom) {
    SeedRandom(77);
    uint64_t state = 0;
    ASSERT_TRUE(TakeRandomState(state));
    std::vector<int32_t> inline_draws;
    for (int i = 0; i < 100; ++i) inline_draws.push_back(NextDraw(state));
    SeedRandom(77);
    for (int32_t draw : inline_draws) ASSERT_EQ(draw, NextRandom());
    // Handing the state back continues the sequence where the inline draws stopped.
    PutRandomState(state);
    const int32_t after = NextRandom();
    SeedRandom(77);
    for (int i = 0; i < 100; ++i) NextRandom();
    EXPECT_EQ(after, NextRandom());

    testing::ScriptedRandom draws({5});
    EXPECT_FALSE(TakeRandomState(state));
}

TEST(FastDraws, RandomInRangeKeepsWideSpans) {
    testing::ScriptedRandom draws({0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 1000, 0x7FFFFFFF});
    EXPECT_EQ(RandomInRange(INT32_MIN, INT32_MAX), INT32_MIN + 0x7FFFFFFF);
    EXPECT_EQ(RandomInRange(0, INT32_MAX), INT32_MAX);              // span 2^31
    EXPECT_EQ(RandomInRange(1, INT32_MAX), 1);                      // span 2^31 - 1
    EXPECT_EQ(RandomInRange(-5, 5), -5 + 1000 % 11);                // negative low end
    EXPECT_EQ(RandomInRange(INT32_MAX - 1, INT32_MAX), INT32_MAX);  // 2^31 - 1 is odd
}

// The unhooked shuffle against the seam's path fed the very draws the generator makes.
TEST(FastDraws, ShuffleMatchesTheSeamPathDrawForDraw) {
    testing::FixedClock clock(4242);
    for (int32_t held : {52, 51, 47, 17, 2, 1}) {
        SCOPED_TRACE(held);
        SeedRandom(TickCount());
        std::vector<int32_t> draws;
        for (int32_t i = 0; i < 26 * held + 1; ++i) draws.push_back(NextRandom());

        Deck fast;
        fast.Fill();
        fast.cards[3].faceUp = 0;  // every field travels with its card
        fast.count = held;
        Deck scripted = fast;
        fast.Shuffle();
        const int32_t next = NextRandom();
        {
            testing::ScriptedRandom script(draws);
            scripted.Shuffle();
            EXPECT_EQ(script.used(), static_cast<size_t>(26 * held));
        }
        for (int32_t i = 0; i < kDeckSize; ++i) {
            EXPECT_EQ(fast.cards[i].suit, scripted.cards[i].suit) << i;
            EXPECT_EQ(fast.cards[i].rank, scripted.cards[i].rank) << i;
            EXPECT_EQ(fast.cards[i].faceUp, scripted.cards[i].faceUp) << i;
        }
        EXPECT_EQ(next, draws.back());  // the generator goes on after the last swap's draw
    }
}

}  // namespace
}  // namespace quendal
