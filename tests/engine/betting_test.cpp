#include <gtest/gtest.h>

#include "engine/table.h"
#include "tests/engine/table_fixture.h"

namespace quendal {
namespace {

using testing::Call;
using testing::Check;
using testing::DealWith;
using testing::Fold;
using testing::PostBlinds;
using testing::Raise;

constexpr std::initializer_list<int32_t> kSix = {1000, 1000, 1000, 1000, 1000, 1000};

TEST(Betting, SixSeatsBlindsAndFirstToAct) {
    Table t;
    DealWith(t, kSix, 0);
    EXPECT_EQ(t.CurrentSeat(), 1);
    EXPECT_TRUE(t.SmallBlindDue());
    EXPECT_EQ(t.AmountToCall(), 5);
    t.PostSmallBlind(t.AmountToCall());
    EXPECT_EQ(t.Seats()[1].actionCount, 0);  // the small blind is not a recorded action
    EXPECT_EQ(t.CurrentSeat(), 2);
    EXPECT_TRUE(t.BigBlindDue());
    EXPECT_EQ(t.AmountToCall(), 10);
    t.PostBigBlind(t.AmountToCall());
    EXPECT_EQ(t.Seats()[2].actionCount, 1);
    EXPECT_EQ(t.Seats()[2].actions[0].kind, 2);
    EXPECT_EQ(t.Seats()[2].actions[0].amount, 10);
    EXPECT_EQ(t.CurrentSeat(), 3);
    EXPECT_EQ(t.AmountToCall(), 10);
    EXPECT_EQ(t.PotTotal(), 15);
    for (int32_t i = 0; i < 6; ++i) Call(t);  // 3, 4, 5, 0, 1 call; 2 checks its option
    EXPECT_TRUE(t.StreetComplete());
    t.NextStreet();
    EXPECT_EQ(t.CurrentSeat(), 1);
    t.SavedFields().seats[1].folded =
        1;  // after the flop the first live seat after the button acts
    t.NextStreet();
    EXPECT_EQ(t.CurrentSeat(), 2);
}

TEST(Betting, HeadsUpButtonPostsTheBigBlind) {
    Table t;
    DealWith(t, {1000, 0, 0, 1000, 0, 0}, 0);
    EXPECT_EQ(t.CurrentSeat(), 3);
    EXPECT_TRUE(t.SmallBlindDue());
    t.PostSmallBlind(t.AmountToCall());
    EXPECT_EQ(t.CurrentSeat(), 0);
    EXPECT_TRUE(t.BigBlindDue());
    t.PostBigBlind(t.AmountToCall());
    EXPECT_EQ(t.CurrentSeat(), 3);  // the small blind acts first before the flop
    EXPECT_EQ(t.AmountToCall(), 5);
    Call(t);
    EXPECT_EQ(t.CurrentSeat(), 0);
    EXPECT_TRUE(t.MustAct());  // the big blind's option
    Check(t);
    EXPECT_TRUE(t.StreetComplete());
    t.NextStreet();
    EXPECT_EQ(t.CurrentSeat(), 3);  // and after the flop
}

TEST(Betting, BigBlindOptionWhenEveryoneCalls) {
    Table t;
    DealWith(t, kSix, 0);
    PostBlinds(t);
    for (int32_t i = 0; i < 5; ++i) Call(t);
    ASSERT_EQ(t.CurrentSeat(), 2);
    EXPECT_TRUE(t.MustAct());
    EXPECT_EQ(t.OrbitCount(), 0);  // its post alone does not start a new orbit
    EXPECT_TRUE(t.CanCheck());
    EXPECT_TRUE(t.CanRaise());  // one more bet or raise after the post
    EXPECT_EQ(t.MinimumRaise(), 10);
    Raise(t, 10);
    EXPECT_EQ(t.Seats()[2].actionCount, 2);
    EXPECT_FALSE(t.StreetComplete());
    EXPECT_EQ(t.CurrentSeat(), 3);
    EXPECT_EQ(t.OrbitCount(), 1);
    EXPECT_EQ(t.AmountToCall(), 10);
}

TEST(Betting, TwoBetsOrRaisesPerRoundThenOnlyCallFoldOrShortAllIn) {
    Table t;
    DealWith(t, {1000, 1000, 1000, 0, 0, 0}, 0);
    PostBlinds(t);  // 1 small, 2 big
    ASSERT_EQ(t.CurrentSeat(), 0);
    Raise(t, 30);  // seat 0: 1 action
    Raise(t, 45);  // seat 1 (small blind, 5 in): to 50, 1 action
    Raise(t, 60);  // seat 2 (big blind, 10 in): to 70, 2 actions
    ASSERT_EQ(t.CurrentSeat(), 0);
    Raise(t, 50);  // seat 0: to 80, 2 actions
    Call(t);       // seat 1
    ASSERT_EQ(t.CurrentSeat(), 2);
    EXPECT_EQ(t.Seats()[2].actionCount, 2);
    EXPECT_FALSE(t.CanRaise());
    EXPECT_FALSE(t.CanGoAllIn());  // the call leaves chips behind
    EXPECT_TRUE(t.CanCall());
    Call(t);
    EXPECT_EQ(t.Seats()[2].actionCount, 3);
    EXPECT_TRUE(t.StreetComplete());

    // With two actions and a call that takes the whole stack: fold or all in only.
    Table u;
    DealWith(u, {1000, 1000, 1000, 0, 0, 0}, 0);
    PostBlinds(u);
    Raise(u, 30);
    Call(u);
    Raise(u, 30);   // big blind to 40: 2 actions
    Raise(u, 970);  // seat 0 puts in its whole stack, to 1000
    Fold(u);        // seat 1 could not call either
    ASSERT_EQ(u.CurrentSeat(), 2);
    EXPECT_FALSE(u.CanCall());
    EXPECT_FALSE(u.CanCheck());
    EXPECT_FALSE(u.CanRaise());
    EXPECT_TRUE(u.CanGoAllIn());
    EXPECT_TRUE(u.MustAct());
}

TEST(Betting, ThirdActionEndsTheSeatsRound) {
    Table t;
    DealWith(t, kSix, 0);
    t.SavedFields().currentSeat = 4;
    t.SavedFields().seats[4].actionCount = 3;
    t.SavedFields().seats[5].committed = 500;
    EXPECT_FALSE(t.MustAct());
    EXPECT_FALSE(t.ApplyAction({1, 0}));  // no fourth record
    EXPECT_EQ(t.Seats()[4].actionCount, 3);
}

struct AllInCase {
    int32_t shortStack;
    bool reopens;
};

TEST(Betting, AllInForLessDoesNotReopenAllInForMoreDoes) {
    const AllInCase cases[] = {{60, false}, {100, false}, {101, true}, {300, true}};
    for (const AllInCase& c : cases) {
        SCOPED_TRACE(c.shortStack);
        Table t;
        DealWith(t, {0, 1000, 1000, c.shortStack, 0, 0}, 0);
        t.SavedFields().street = 1;  // after the flop, so seat 2 owes no big blind
        t.SavedFields().currentSeat = 1;
        Raise(t, 100);  // seat 1 bets
        Call(t);        // seat 2 calls
        ASSERT_EQ(t.Seats()[2].committed, 100);
        ASSERT_EQ(t.CurrentSeat(), 3);
        t.GoAllIn();
        EXPECT_EQ(t.CurrentSeat(), 1);
        EXPECT_EQ(t.MustAct(), c.reopens);
        EXPECT_EQ(t.StreetComplete(), !c.reopens);
    }
}

TEST(Betting, SmallestBetIsOneUnitThenTwoFromTheTurn) {
    Table t;
    DealWith(t, kSix, 0, 20);
    PostBlinds(t);
    for (int32_t i = 0; i < 6; ++i) Call(t);
    t.NextStreet();
    EXPECT_TRUE(t.CanCheck());
    EXPECT_EQ(t.MinimumRaise(), 20);
    t.NextStreet();
    EXPECT_EQ(t.MinimumRaise(), 40);
    Raise(t, 40);
    EXPECT_EQ(t.MinimumRaise(), 80);  // call 40 plus the unit
    t.NextStreet();
    EXPECT_EQ(t.MinimumRaise(), 40);
}

TEST(Betting, ShortAllInSmallBlindLetsTheBigBlindCheck) {
    Table t;
    DealWith(t, {1000, 3, 1000, 1000, 0, 0}, 0);
    ASSERT_TRUE(t.SmallBlindDue());
    t.PostSmallBlind(t.AmountToCall());  // only 3 chips: all in
    EXPECT_EQ(t.Seats()[1].chips, 0);
    EXPECT_EQ(t.Seats()[1].committed, 3);
    EXPECT_EQ(t.CurrentSeat(), 2);
    t.PostBigBlind(t.AmountToCall());
    Fold(t);  // seat 3
    Fold(t);  // seat 0
    // Seat 1 is all in and cannot act; the turn comes back to the big blind.
    ASSERT_EQ(t.CurrentSeat(), 2);
    EXPECT_EQ(t.AmountToCall(), 0);
    EXPECT_TRUE(t.CanCheck());
}

TEST(Betting, ShortBigBlindPostsWhatItHas) {
    Table t;
    DealWith(t, {1000, 1000, 7, 1000, 0, 0}, 0, 20);
    PostBlinds(t);
    EXPECT_EQ(t.Seats()[2].chips, 0);
    EXPECT_EQ(t.Seats()[2].committed, 7);
    EXPECT_EQ(t.Seats()[2].actions[0].amount, 7);
    EXPECT_EQ(t.CurrentSeat(), 3);
    EXPECT_EQ(t.AmountToCall(), 10);  // the small blind's 10 is the highest commitment
}

TEST(Betting, EveryoneAllInButOneRunsTheStreetsWithoutBetting) {
    Table t;
    DealWith(t, {1000, 100, 200, 0, 0, 0}, 0);
    PostBlinds(t);
    ASSERT_EQ(t.CurrentSeat(), 0);
    Raise(t, 300);
    t.GoAllIn();  // seat 1
    t.GoAllIn();  // seat 2
    int32_t streets = 0;
    while (!t.HandOver()) {
        ASSERT_TRUE(t.StreetComplete());
        EXPECT_FALSE(t.MustAct());
        t.NextStreet();
        ++streets;
    }
    EXPECT_EQ(streets, 3);
    EXPECT_EQ(t.Board().Count(), 5);
}

TEST(Betting, EverybodyFoldsToTheBigBlind) {
    Table t;
    DealWith(t, kSix, 0);
    PostBlinds(t);
    for (int32_t i = 0; i < 3; ++i) Fold(t);  // 3, 4, 5
    EXPECT_FALSE(t.AllButOneFolded());
    Fold(t);  // 0
    Fold(t);  // 1
    EXPECT_TRUE(t.AllButOneFolded());
    EXPECT_TRUE(t.HandOver());
    EXPECT_EQ(t.OrbitCount(), 0);
}

TEST(Betting, BigBlindOptionSurvivesTheSmallBlindFolding) {
    // Folds do not move the big blind: its option is found among the seats in the match.
    Table t;
    DealWith(t, {1000, 1000, 1000, 1000, 0, 0}, 0);
    PostBlinds(t);
    Call(t);  // 3
    Call(t);  // 0
    Fold(t);  // 1, the small blind
    ASSERT_EQ(t.CurrentSeat(), 2);
    EXPECT_EQ(t.BigBlindSeat(), 3);  // by seats in the hand it has moved on
    EXPECT_EQ(t.BigBlindOptionSeat(), 2);
    EXPECT_TRUE(t.MustAct());
}

struct StackEdgeCase {
    int32_t stack;  // of the seat facing a bet of 100 with a unit of 10
    int32_t actionCount;
    bool canCall, canRaise, canAllIn;
};

TEST(Betting, CallRaiseAndAllInAtTheEdgesOfTheStack) {
    // A call or raise must leave chips behind; what would take the whole stack is an all in.
    const StackEdgeCase cases[] = {
        {100, 0, false, false, true},  // the call takes everything
        {101, 0, true, false, true},   // one chip behind after calling
        {110, 0, true, false, true},   // the smallest raise takes everything
        {111, 0, true, true, true},
        {100, 2, false, false, true},  // two actions: all in only as the whole call
        {101, 2, true, false, false},
    };
    for (const StackEdgeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stack << " / " << c.actionCount);
        Table t;
        DealWith(t, {0, 1000, c.stack, 0, 0, 0}, 0);
        t.SavedFields().street = 1;  // after the flop: no blind is due
        t.SavedFields().currentSeat = 1;
        Raise(t, 100);
        ASSERT_EQ(t.CurrentSeat(), 2);
        t.SavedFields().seats[2].actionCount = c.actionCount;
        EXPECT_EQ(t.AmountToCall(), 100);
        EXPECT_EQ(t.MinimumRaise(), 110);
        EXPECT_EQ(t.CanCall(), c.canCall);
        EXPECT_EQ(t.CanRaise(), c.canRaise);
        EXPECT_EQ(t.CanGoAllIn(), c.canAllIn);
    }
}

TEST(Betting, SeatWithoutActionMustAnswerAnAllInForMore) {
    // Nobody else can act, yet the all in for more than this seat has put in still needs an
    // answer; once matched, the seat is not asked again.
    Table t;
    DealWith(t, {0, 1000, 50, 0, 0, 0}, 0);
    t.SavedFields().street = 1;
    t.SavedFields().currentSeat = 2;
    t.GoAllIn();
    ASSERT_EQ(t.CurrentSeat(), 1);
    EXPECT_EQ(t.Seats()[1].actionCount, 0);
    EXPECT_TRUE(t.MustAct());
    t.SavedFields().seats[1].committed =
        50;  // as if it had matched the all in on an earlier street
    EXPECT_FALSE(t.MustAct());
}

TEST(Betting, ActionsAreRefusedWhenIllegalOrNobodyActs) {
    Table t;
    DealWith(t, kSix, 0);
    PostBlinds(t);
    const int32_t pot = t.PotTotal();
    EXPECT_FALSE(t.ApplyAction({2, 1001}));  // more than the stack
    EXPECT_FALSE(t.ApplyAction({1, -5}));
    EXPECT_FALSE(t.ApplyAction({3, 10}));
    EXPECT_EQ(t.CurrentSeat(), 3);
    EXPECT_EQ(t.PotTotal(), pot);
    t.SavedFields().currentSeat = -1;
    EXPECT_FALSE(t.ApplyAction({1, 0}));
    t.GoAllIn();
    t.PostSmallBlind(5);
    EXPECT_EQ(t.PotTotal(), pot);
    EXPECT_FALSE(t.SmallBlindDue());
    EXPECT_FALSE(t.BigBlindDue());
    EXPECT_FALSE(t.MustAct());
    EXPECT_FALSE(t.CanCheck());
    EXPECT_FALSE(t.CanGoAllIn());
}

}  // namespace
}  // namespace quendal
