/*
 * Drives a table through deals, blind raises, streets, betting and settlement, often placing it in
 * a position by writing straight into its saved fields. Bets build a ladder of pot bands: a band's
 * level is the commitment at its upper edge, and its amount is what seats paid between the level
 * below and its own. To settle, SplitPots takes hand values by seat and contenders ordered best
 * first, and turns the bands into winnings; PayWinnings then moves those to the stacks. The pot
 * tests mostly write values and order by hand, while one checks RankContenders, which produces
 * both. The last test plays whole random matches.
 */
#include "engine/table.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/engine/table_fixture.h"
#include "tests/support/random_hands.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::Call;
using testing::DealWith;
using testing::MakeCard;
using testing::PostBlinds;

TEST(Table, NewTableHasEmptySeatsAndDefaultVenue) {
    Table t;
    for (const Seat& s : t.Seats()) {
        EXPECT_EQ(s.chips, 0);
        EXPECT_EQ(s.folded, 1);
        EXPECT_EQ(s.out, 1);
    }
    EXPECT_EQ(t.BigBlind(), 10);
    EXPECT_EQ(t.BlindCap(), 200);
    EXPECT_EQ(t.BlindIncrement(), 10);
    EXPECT_EQ(t.StartingChips(), 500);
    EXPECT_EQ(t.Button(), -1);
    EXPECT_EQ(t.CurrentSeat(), -1);
}

TEST(Table, NewMatchDealsTheFirstHand) {
    testing::FixedClock clock(5);
    Table t;
    t.SetStartingChips(1000);
    t.SetProfileIndex(3, 17);
    t.SetProfileIndex(9, 1);  // ignored
    t.NewMatch();
    EXPECT_EQ(t.HandNumber(), 1);
    EXPECT_EQ(t.Button(), 0);
    EXPECT_EQ(t.CurrentSeat(), 1);
    EXPECT_EQ(t.Street(), 0);
    EXPECT_EQ(t.BetUnit(), 10);
    // Six seats take two cards each, and no board card is dealt until the first NextStreet.
    EXPECT_EQ(t.GetDeck().Count(), 52 - 12);
    EXPECT_EQ(t.Board().Count(), 0);
    EXPECT_EQ(t.PotCount(), 0);
    EXPECT_EQ(t.Seats()[3].profileIndex, 17);
    for (const Seat& s : t.Seats()) {
        EXPECT_EQ(s.chips, 1000);
        EXPECT_EQ(s.folded, 0);
        EXPECT_EQ(s.out, 0);
    }
    // Hole card 0 of seat 0 is the top of the shuffled deck, hole card 1 the next one.
    Deck fresh;
    fresh.Fill();
    // The clock still reads 5, so this shuffle repeats the one made by NewMatch. Cards leave from
    // the end of the array: seat 0 takes 51 and 50, and seat 1 starts at 49.
    fresh.Shuffle();
    EXPECT_EQ(t.Seats()[0].holeCards[0].rank, fresh.cards[51].rank);
    EXPECT_EQ(t.Seats()[0].holeCards[0].suit, fresh.cards[51].suit);
    EXPECT_EQ(t.Seats()[0].holeCards[1].suit, fresh.cards[50].suit);
    EXPECT_EQ(t.Seats()[1].holeCards[0].suit, fresh.cards[49].suit);
}

// One venue's settings and the blind it ends on. The cap is tested before a raise and does not
// clip it, so the last step may overshoot: 4900 is below 5000, and adding 200 gives 5100.
struct Schedule {
    int32_t blind, cap, increment;
    int32_t finalBlind;
};

TEST(Table, BlindSchedulesOfTheVenues) {
    const Schedule venues[] = {{10, 200, 10, 200}, {20, 400, 20, 400}, {100, 5000, 200, 5100}};
    for (const Schedule& v : venues) {
        SCOPED_TRACE(v.blind);
        testing::SteppingClock clock(v.blind);
        Table t;
        t.SetBigBlind(v.blind);
        t.SetBlindCap(v.cap);
        t.SetBlindIncrement(v.increment);
        t.NewMatch();
        int32_t expected = v.blind;
        // Forty blocks of six hands leave room for the longest climb, the 25 raises from 100 to
        // 5100, and then show that the blind stays put.
        for (int32_t hand = 1; hand <= 6 * 40; ++hand) {
            ASSERT_EQ(t.HandNumber(), hand);
            ASSERT_EQ(t.BigBlind(), expected) << "hand " << hand;
            ASSERT_EQ(t.BetUnit(), expected);
            // The notice belongs to the first hand of each block (1, 7, 13 and so on), even once
            // the blind has stopped rising.
            EXPECT_EQ(t.BlindsNoticeDue(), hand % 6 == 1);
            if (hand % 6 == 0 && expected < v.cap) expected += v.increment;
            t.NextHand();
        }
        EXPECT_EQ(t.BigBlind(), v.finalBlind);
    }
}

TEST(Table, SeatsWithoutChipsSitOutAndEnterFinishOrderInSeatOrder) {
    testing::FixedClock clock(3);
    Table t;
    t.NewMatch();
    // Seats 4 and 1 lose their last chips in the same hand.
    t.SavedFields().seats[4].chips = 0;
    // Seat 4 is emptied before seat 1, so a finish order of 1 then 4 must come from the seat
    // numbers and not from the order of these writes.
    t.SavedFields().seats[1].chips = 0;
    Card untouched = MakeCard(7, 2);
    // Marks the hole card of a seat about to go out, so that a deal which still gave it cards
    // would most likely overwrite the mark.
    t.SavedFields().seats[1].holeCards[0] = untouched;
    t.NextHand();
    EXPECT_EQ(t.FinishCount(), 2);
    EXPECT_EQ(t.FinishOrder()[0], 1);
    EXPECT_EQ(t.FinishOrder()[1], 4);
    EXPECT_EQ(t.Seats()[1].folded, 1);
    EXPECT_EQ(t.Seats()[1].out, 1);
    EXPECT_EQ(t.Seats()[1].holeCards[0].rank, 7);  // no cards for a seat that is out
    EXPECT_EQ(t.GetDeck().Count(), 52 - 8);
    EXPECT_EQ(t.Button(), 2);  // the button skips seat 1
    EXPECT_EQ(t.NextInHand(0), 2);
    EXPECT_EQ(t.NextLive(3), 5);
    EXPECT_EQ(t.NextInMatch(5), 0);
    // A seat already out is not booked again.
    t.NextHand();
    EXPECT_EQ(t.FinishCount(), 2);
}

TEST(Table, NavigationNeverReturnsTheGivenSeat) {
    Table t;
    // A new table has its seats folded and out, so seat 3 becomes the only candidate. A search
    // starting from it must report -1 and not wrap round to seat 3 itself.
    t.SavedFields().seats[3].folded = 0;
    t.SavedFields().seats[3].out = 0;
    t.SavedFields().seats[3].chips = 10;
    EXPECT_EQ(t.NextInHand(3), -1);
    EXPECT_EQ(t.NextLive(3), -1);
    EXPECT_EQ(t.NextInMatch(3), -1);
    EXPECT_EQ(t.NextInHand(0), 3);
    t.SavedFields().seats[3].chips = 0;  // all in: still in the hand, but cannot act
    EXPECT_EQ(t.NextInHand(0), 3);
    EXPECT_EQ(t.NextLive(0), -1);
}

TEST(Table, StreetsDealTheBoardAndDoubleTheUnitOnTheTurn) {
    Table t;
    DealWith(t, {500, 500, 500, 500, 500, 500}, 0, 20);
    PostBlinds(t);
    // Seat 2 is the big blind with the button at 0, and posting counts as one action. The count
    // returns to 0 on the next street.
    EXPECT_EQ(t.Seats()[2].actionCount, 1);
    const int32_t deckBefore = t.GetDeck().Count();
    // Cards come off the end of the deck, so the last entry before the flop must become the first
    // board card.
    const Card top = t.GetDeck().cards[deckBefore - 1];
    t.NextStreet();
    EXPECT_EQ(t.Street(), 1);
    EXPECT_EQ(t.Board().Count(), 3);
    EXPECT_EQ(t.Board().cards[0].rank, top.rank);  // no burn card
    EXPECT_EQ(t.Board().cards[0].suit, top.suit);
    EXPECT_EQ(t.BetUnit(), 20);
    EXPECT_EQ(t.Seats()[2].actionCount, 0);
    EXPECT_EQ(t.CurrentSeat(), 1);
    t.NextStreet();
    EXPECT_EQ(t.Board().Count(), 4);
    EXPECT_EQ(t.BetUnit(), 40);
    t.NextStreet();
    EXPECT_EQ(t.Board().Count(), 5);
    EXPECT_EQ(t.BetUnit(), 40);
    // Three, one and one cards were dealt; any burn card on the way would make the deck shorter
    // than this.
    EXPECT_EQ(t.GetDeck().Count(), deckBefore - 5);
}

TEST(Table, MatchOverAndRecordWinner) {
    testing::FixedClock clock(9);
    Table t;
    t.NewMatch();
    EXPECT_FALSE(t.MatchOver());
    for (int32_t i = 0; i < kSeatCount; ++i) t.SavedFields().seats[i].chips = i == 3 ? 3000 : 0;
    EXPECT_TRUE(t.MatchOver());
    // The next deal is what books the five seats without chips, in seat order. RecordWinner needs
    // them there, because it puts seat 3 in the place after them.
    t.NextHand();
    const int32_t* finish = t.RecordWinner();
    const int32_t want[6] = {0, 1, 2, 4, 5, 3};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(finish[i], want[i]);
    // The winner is written into the sixth place without being counted among the finishers.
    EXPECT_EQ(t.FinishCount(), 5);
}

// ---- Pot ladder -----------------------------------------------------------------------------

// Seats 1, 2 and 3 in the hand, no blinds: 1 bets 100, 2 goes all in for 50, 3 calls.
void LadderExample(Table& t) {
    DealWith(t, {0, 1000, 50, 1000, 0, 0}, 0);
    // Names the first seat to act directly, so the example does not depend on what the deal chose
    // or on blinds being posted.
    t.SavedFields().currentSeat = 1;
    t.ApplyAction(Action{2, 100});
    ASSERT_EQ(t.PotCount(), 1);
    EXPECT_EQ(t.PotAmounts()[0], 100);
    EXPECT_EQ(t.PotLevels()[0], 100);
    ASSERT_EQ(t.CurrentSeat(), 2);
    t.GoAllIn();
    // The all-in cuts the 100 band at 50. The lower band holds 50 from seat 1 and 50 from seat 2;
    // the upper one keeps the other 50 from seat 1.
    ASSERT_EQ(t.PotCount(), 2);
    EXPECT_EQ(t.PotAmounts()[0], 100);
    EXPECT_EQ(t.PotLevels()[0], 50);
    EXPECT_EQ(t.PotAmounts()[1], 50);
    EXPECT_EQ(t.PotLevels()[1], 100);
    ASSERT_EQ(t.CurrentSeat(), 3);
    Call(t);
    ASSERT_EQ(t.PotCount(), 2);
    // Seat 3 pays 100, which adds 50 to each band.
    EXPECT_EQ(t.PotAmounts()[0], 150);
    EXPECT_EQ(t.PotAmounts()[1], 100);
    EXPECT_EQ(t.PotTotal(), 250);
}

HandValue Strength(int32_t category) {
    HandValue v;
    v.category = category;
    return v;
}

TEST(PotLadder, WorkedExampleAndItsSettlement) {
    struct Case {
        int32_t cat1, cat2, cat3;
        int32_t want1, want2, want3;
    };
    // Band 0 holds 150 and is open to the three seats. Band 1 holds 100 and is open to seats 1 and
    // 3 only, so seat 2 can win at most 150.
    const Case cases[] = {
        {Straight, Flush, Trips, 100, 150, 0},  // seat 2 best; seat 1 beats seat 3 for band 1
        {Trips, Flush, Straight, 0, 150, 100},  // seat 3 beats seat 1 for band 1
        {Trips, Flush, Trips, 50, 150, 50},     // seats 1 and 3 share band 1
        {Flush, Trips, Straight, 250, 0, 0},    // seat 1 best: takes both bands
        {Straight, Straight, Straight, 100, 50, 100},  // three-way tie: 50 each, then 50 each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want1);
        Table t;
        LadderExample(t);
        // Values are indexed by seat, while winnings follow the positions in order: winnings[0]
        // belongs to seat order[0], whichever that is.
        HandValue values[kSeatCount];
        for (HandValue& v : values) v = Strength(HighCard);
        values[1] = Strength(c.cat1);
        values[2] = Strength(c.cat2);
        values[3] = Strength(c.cat3);
        int32_t order[kSeatCount] = {1, 2, 3};
        // Best first, ties in seat order (what RankContenders gives).
        std::stable_sort(order, order + 3, [&](int32_t a, int32_t b) {
            // A positive comparison means a is the stronger hand. Equal hands must return false
            // here, both to give a valid ordering and to let the stable sort keep seat order.
            return CompareHands(values[a], values[b]) > 0;
        });
        int32_t winnings[kSeatCount];
        int32_t top = 0;
        t.SplitPots(values, order, 3, winnings, &top);
        // SplitPots empties the pot before a stack has changed, so the chips exist only in
        // winnings until PayWinnings hands them out.
        EXPECT_EQ(t.PotTotal(), 0);
        // Stacks after the betting: seats 1 and 3 have paid 100 of their 1000, and seat 2 has paid
        // its whole 50.
        const int32_t before[4] = {0, 900, 0, 900};
        t.PayWinnings(order, winnings, 3);
        EXPECT_EQ(t.Seats()[1].chips - before[1], c.want1);
        EXPECT_EQ(t.Seats()[2].chips - before[2], c.want2);
        EXPECT_EQ(t.Seats()[3].chips - before[3], c.want3);
    }
}

// Sets a one-band pot and two or more contenders with equal hands.
TEST(PotLadder, OddChipsGoToTheFirstWinnerClockwiseAfterTheButton) {
    struct Case {
        int32_t button;
        int32_t winners[2];
        int32_t extraFor;
    };
    // Counting starts at the seat after the button. From button 3 that reaches seat 4 first; from
    // 5 it passes 0 and 1 to reach 2. A winner on the button itself comes last, so button 2
    // favours seat 4 and button 4 favours seat 2.
    const Case cases[] = {{3, {2, 4}, 4}, {5, {2, 4}, 2}, {2, {2, 4}, 4}, {4, {2, 4}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Table t;
        DealWith(t, {0, 100, 100, 100, 100, 0}, c.button);
        t.SavedFields().seats[1].folded = 1;  // seat 1 paid in and folded
        t.SavedFields().seats[3].folded = 1;
        t.SavedFields().potCount = 1;
        t.SavedFields().potAmounts[0] = 25;
        t.SavedFields().potLevels[0] = 5;
        t.SavedFields().potTotal = 25;
        // The values stay at their defaults and so compare equal, making the two contenders tie.
        // The count returned in top is the number of hands sharing first place.
        HandValue values[kSeatCount];
        int32_t order[kSeatCount] = {c.winners[0], c.winners[1]};
        int32_t winnings[kSeatCount];
        int32_t top = 0;
        t.SplitPots(values, order, 2, winnings, &top);
        EXPECT_EQ(top, 2);
        // 25 split two ways is 12 each with one chip over, so one seat gets 13.
        EXPECT_EQ(winnings[0], c.extraFor == order[0] ? 13 : 12);
        EXPECT_EQ(winnings[1], c.extraFor == order[1] ? 13 : 12);
        EXPECT_EQ(t.PotTotal(), 0);
        EXPECT_EQ(t.PotAmounts()[0], 0);
    }
}

TEST(PotLadder, AllInWinnerTakesOnlyTheBandsItReached) {
    Table t;
    DealWith(t, {0, 30, 1000, 1000, 0, 0}, 0);
    t.SavedFields().currentSeat = 1;
    t.GoAllIn();             // seat 1: 30
    // The 80 is what seat 2 puts in, not a raise on top of the 30. Band 0 becomes 3 x 30 = 90 and
    // band 1 becomes 2 x 50 = 100.
    t.ApplyAction({2, 80});  // seat 2
    Call(t);                 // seat 3
    ASSERT_EQ(t.PotCount(), 2);
    EXPECT_EQ(t.PotAmounts()[0], 90);
    EXPECT_EQ(t.PotAmounts()[1], 100);
    HandValue values[kSeatCount];
    values[1] = Strength(Quads);
    values[2] = Strength(Trips);
    values[3] = Strength(Trips);  // ties seat 2 in the second run
    int32_t order[kSeatCount] = {1, 2, 3};
    int32_t winnings[kSeatCount];
    int32_t top = 0;
    t.SplitPots(values, order, 3, winnings, &top);
    // Only seat 1 shares the best hand, though a second group of tied hands is paid from the band
    // it could not reach.
    EXPECT_EQ(top, 1);
    EXPECT_EQ(winnings[0], 90);
    EXPECT_EQ(winnings[1], 50);
    EXPECT_EQ(winnings[2], 50);
    EXPECT_EQ(t.PotTotal(), 0);
}

TEST(PotLadder, ChipsAboveEveryContenderGoToTheBestHand) {
    // Seat 1 bets 100, seats 2 and 3 are all in for 40 and 70, then seat 1 folds although it
    // could check: band 2 (30 chips) is reached by no contender and must not vanish.
    Table t;
    DealWith(t, {0, 1000, 40, 70, 0, 0}, 0);
    t.SavedFields().currentSeat = 1;
    t.ApplyAction({2, 100});
    t.GoAllIn();
    t.GoAllIn();
    // Levels are 40, 70 and 100, with amounts 3 x 40 = 120, 2 x 30 = 60 and 30 from seat 1 alone.
    ASSERT_EQ(t.PotCount(), 3);
    // Folding through the field changes nothing else: the chips seat 1 paid stay in the bands, but
    // it can no longer win them.
    t.SavedFields().seats[1].folded = 1;
    HandValue values[kSeatCount];
    values[2] = Strength(Flush);
    values[3] = Strength(Pairs);
    int32_t order[kSeatCount] = {2, 3};
    int32_t winnings[kSeatCount];
    int32_t top = 0;
    t.SplitPots(values, order, 2, winnings, &top);
    EXPECT_EQ(winnings[0], 120 + 30);  // band 0, and the band nobody reaches
    EXPECT_EQ(winnings[1], 60);        // band 1
    EXPECT_EQ(t.PotTotal(), 0);
}

TEST(PotLadder, AwardUncontestedPaysThePotWhateverTheBands) {
    Table t;
    LadderExample(t);
    // With seats 1 and 2 folded, seat 3 is the only one left and takes the total of 250 without a
    // comparison of hands.
    t.SavedFields().seats[1].folded = 1;
    t.SavedFields().seats[2].folded = 1;
    int32_t seat = -1, amount = -1;
    t.AwardUncontested(&seat, &amount);
    EXPECT_EQ(seat, 3);
    EXPECT_EQ(amount, 250);
    EXPECT_EQ(t.Seats()[3].chips, 900 + 250);
    EXPECT_EQ(t.PotTotal(), 250);  // left for the next deal to clear
}

TEST(PotLadder, FullLadderMergesInsteadOfWritingPastTheEnd) {
    Table t;
    int64_t paid = 0;
    // 60 seats' worth of distinct commitments, each paying from nothing.
    for (int32_t level = 10; level <= 600; level += 10) {
        t.AddToPots(0, level);
        paid += level;
    }
    // Then commitments that fall inside bands, and a step up from a merged level.
    t.AddToPots(0, 15);
    t.AddToPots(15, 605);
    paid += 15 + 590;
    // The count must stop at kPotBands, and merging may blur the levels but not lose chips: the
    // bands still have to add up to 18300 + 15 + 590 = 18905.
    EXPECT_EQ(t.PotCount(), kPotBands);
    int64_t bands = 0;
    for (int32_t k = 0; k < t.PotCount(); ++k) {
        bands += t.PotAmounts()[k];
        if (k > 0) {
            // Levels must keep rising strictly, since two equal ones would describe a band with no
            // width.
            EXPECT_GT(t.PotLevels()[k], t.PotLevels()[k - 1]);
        }
    }
    EXPECT_EQ(bands, paid);
    EXPECT_EQ(t.PotLevels()[kPotBands - 1], 605);
}

TEST(PotLadder, RankContendersOrdersBestFirstWithTiesInSeatOrder) {
    Table t;
    DealWith(t, {100, 100, 100, 100, 100, 100}, 0);
    using testing::MakeCard;
    t.SavedFields().board.Clear();
    // Rank 0 is the Ace and rank 1 the King, so lower numbers are higher cards. No suit appears
    // more than twice on the board, which rules out a flush with two hole cards.
    const Card board[5] = {MakeCard(0, 0), MakeCard(1, 1), MakeCard(6, 2), MakeCard(7, 3),
                           MakeCard(11, 0)};
    for (const Card& c : board) t.SavedFields().board.cards[t.SavedFields().board.count++] = c;
    const Card holes[6][2] = {
        {MakeCard(12, 1), MakeCard(10, 2)},  // seat 0: A-K high
        {MakeCard(0, 2), MakeCard(9, 3)},    // seat 1: pair of Aces
        {MakeCard(1, 2), MakeCard(12, 3)},   // seat 2: pair of Kings
        {MakeCard(0, 3), MakeCard(9, 1)},    // seat 3: pair of Aces, same as seat 1
        {MakeCard(6, 0), MakeCard(7, 1)},    // seat 4: two pair, folded
        {MakeCard(12, 2), MakeCard(10, 0)},  // seat 5: A-K high, same as seat 0
    };
    for (int32_t i = 0; i < 6; ++i) {
        t.SavedFields().seats[i].holeCards[0] = holes[i][0];
        t.SavedFields().seats[i].holeCards[1] = holes[i][1];
    }
    t.SavedFields().seats[4].folded = 1;
    HandValue values[kSeatCount];
    int32_t order[kSeatCount];
    ASSERT_EQ(t.RankContenders(values, order), 5);
    // The Aces of seats 1 and 3 tie, then come the Kings of seat 2, then the tied seats 0 and 5.
    // Seat 4 has folded and is left out.
    const int32_t want[5] = {1, 3, 2, 0, 5};
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(order[p], want[p]);
    EXPECT_EQ(values[4].category, Pairs);  // folded seats are evaluated too
    // One pair and two pair share a category, and pairCount tells them apart.
    EXPECT_EQ(values[4].pairCount, 2);
}

// ---- Random hands ---------------------------------------------------------------------------

TEST(TableProperty, RandomHandsKeepEveryInvariant) {
    testing::PlayStats stats;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // The clock and the random choices both start from the seed, so the seed in a failure
        // message is enough to replay that match.
        testing::SteppingClock clock(seed);
        std::mt19937 rng(seed);
        testing::Decider decide = testing::RandomDecider(rng);
        Table t;
        t.SetStartingChips(seed % 3 == 0 ? 5000 : 500);
        // Odd seeds use the low blind schedule and even ones the steep schedule, while every third
        // seed gets the deep stacks; together they mix short and long matches.
        t.SetBigBlind(seed % 2 ? 10 : 100);
        t.SetBlindCap(seed % 2 ? 200 : 5000);
        t.SetBlindIncrement(seed % 2 ? 10 : 200);
        std::string err = testing::PlayMatch(t, decide, stats);
        ASSERT_EQ(err, "") << "seed " << seed;
    }
    // Many hands, each kind of ending and pot reached.
    EXPECT_GT(stats.hands, 3000);
    // These floors guard the test itself: without showdowns, splits or side pots, the checks
    // inside PlayMatch would pass while covering little.
    EXPECT_GT(stats.showdowns, 100);
    EXPECT_GT(stats.uncontested, 100);
    EXPECT_GT(stats.splitRuns, 0);
    EXPECT_GT(stats.sidePotHands, 10);
    EXPECT_GT(stats.allIns, 100);
    EXPECT_EQ(stats.matches, 400);
    std::printf("hands %lld showdowns %lld split %lld side-pot %lld odd %lld max bands %d\n",
                static_cast<long long>(stats.hands), static_cast<long long>(stats.showdowns),
                static_cast<long long>(stats.splitRuns), static_cast<long long>(stats.sidePotHands),
                static_cast<long long>(stats.oddChipHands), stats.maxBands);
}

}  // namespace
}  // namespace quendal
