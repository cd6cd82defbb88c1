// Values no play reaches (a damaged saved game) must not overflow the table's arithmetic: every
// sum saturates at the ends of the 32-bit range instead.
#include "engine/chip_math.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/table.h"
#include "tests/engine/table_fixture.h"

namespace quendal {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(ChipMath, SumsStopAtTheEndsOfTheRange) {
    EXPECT_EQ(ClampToInt32(int64_t{kMax} + 1), kMax);
    EXPECT_EQ(ClampToInt32(int64_t{kMin} - 1), kMin);
    EXPECT_EQ(ClampToInt32(-7), -7);
    int32_t v = kMax - 1;
    AddClamped(v, 5);
    EXPECT_EQ(v, kMax);
    v = kMin + 1;
    AddClamped(v, -5);
    EXPECT_EQ(v, kMin);
    v = 40;
    AddClamped(v, -50);
    EXPECT_EQ(v, -10);
}

TEST(ChipMath, TheTableSaturatesOnExtremeValues) {
    using testing::DealWith;
    Table t;
    DealWith(t, {kMax, kMax, kMax, kMax, kMax, kMax}, 0);
    t.SavedFields().handNumber = kMax;
    t.SavedFields().bigBlind = kMax - 1;
    t.SavedFields().blindCap = kMax;
    t.SavedFields().blindIncrement = kMax;
    t.SavedFields().handNumber = 6;
    t.NextHand();
    EXPECT_EQ(t.BigBlind(), kMax);
    t.SavedFields().handNumber = kMax;
    t.StartHand();
    EXPECT_EQ(t.HandNumber(), kMax);

    t.SavedFields().betUnit = kMax;
    t.SavedFields().street = 1;
    t.NextStreet();
    EXPECT_EQ(t.BetUnit(), kMax);
    EXPECT_EQ(t.MinimumRaise(), kMax);

    // A seat to act whose stake is far below the rest owes more than 2^31 - 1: capped.
    t.SavedFields().currentSeat = 1;
    t.SavedFields().seats[1].committed = kMin;
    t.SavedFields().seats[2].committed = kMax;
    EXPECT_EQ(t.AmountToCall(), kMax);

    // Commitments and the pot stop at the top.
    Table p;
    DealWith(p, {kMax, kMax, kMax, kMax, kMax, kMax}, 0);
    p.SavedFields().seats[p.SavedFields().currentSeat].committed = kMax - 3;
    p.SavedFields().potTotal = kMax - 2;
    ASSERT_TRUE(p.ApplyAction(Action{RaiseAction, 100}));
    EXPECT_EQ(p.PotTotal(), kMax);
    p.SavedFields().potCount = 0;
    p.AddToPots(kMin, kMax);
    EXPECT_EQ(p.PotAmounts()[0], kMax);

    // An uncontested pot of 2^31 - 1 paid to a stack of 2^31 - 1.
    Table u;
    for (Seat& s : u.SavedFields().seats) s.folded = 1;
    u.SavedFields().seats[4].folded = 0;
    u.SavedFields().seats[4].chips = kMax;
    u.SavedFields().potTotal = kMax;
    int32_t seat = -1, won = 0;
    u.AwardUncontested(&seat, &won);
    EXPECT_EQ(seat, 4);
    EXPECT_EQ(u.Seats()[4].chips, kMax);
}

}  // namespace
}  // namespace quendal
