/*
 * Tests the deck, the record sort and the poker hand evaluators by comparing results with
 * hand-worked values and with slower ways of computing the same thing. Cards are pairs of small
 * numbers in which rank 0, the Ace, is strongest, so a lower number wins wherever values are
 * compared. EvaluateFive sorts the array it is given, so tests hand it a copy when the original
 * order matters or the cards are const. The fast evaluators are held to EvaluateFive or
 * BestOfSevenReference, and CompareHands decides which result is stronger. Tests that shuffle fix
 * the clock or script the draws, and random hands use a fixed seed, so runs repeat exactly.
 */
#include "engine/cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

// Leaves faceUp at the default a Card starts with, since the evaluator tests depend on rank and
// suit alone.
Card C(int32_t rank, int32_t suit) {
    Card c;
    c.rank = rank;
    c.suit = suit;
    return c;
}

// Ranks: A=0 K=1 Q=2 J=3 T=4 9=5 8=6 7=7 6=8 5=9 4=10 3=11 2=12.
HandValue Eval(std::initializer_list<Card> cards) {
    // The list must hold exactly five cards, because std::copy would write a sixth past the end of
    // the array. The copy is needed because initializer_list elements are const and EvaluateFive
    // reorders its input.
    Card five[5];
    std::copy(cards.begin(), cards.end(), five);
    return EvaluateFive(five);
}

// Compares only the values that the hand's class gives a meaning. Category and pairCount are
// checked first because together they fix how many values are used: two pair uses three and one
// pair uses four. After that check, the count taken from a holds for b as well.
bool SameUsedFields(const HandValue& a, const HandValue& b) {
    if (a.category != b.category || a.pairCount != b.pairCount) return false;
    for (int32_t k = 0; k < UsedValueCount(a); ++k) {
        if (a.values[k] != b.values[k]) return false;
    }
    return true;
}

// Stricter than SameUsedFields: all five values must match, so two evaluators must also agree on
// what they leave in slots the class does not use.
bool SameAllFields(const HandValue& a, const HandValue& b) {
    return a.category == b.category && a.pairCount == b.pairCount &&
           std::equal(a.values, a.values + 5, b.values);
}

// ---- Deck -----------------------------------------------------------------------------------

TEST(Deck, NewDeckIsEmptyWithDefaultCards) {
    Deck d;
    EXPECT_EQ(d.Count(), 0);
    // Count alone says which slots are held. The slots of an empty deck still contain a card, here
    // the 2 of suit 0, face up.
    EXPECT_EQ(d.cards[51].suit, 0);
    EXPECT_EQ(d.cards[51].rank, 12);
    EXPECT_EQ(d.cards[51].faceUp, 1);
}

TEST(Deck, FillOrdersBySuitThenRankAndDealsFromTheTop) {
    Deck d;
    d.cards[7].faceUp = 0;
    d.Fill();
    EXPECT_EQ(d.Count(), 52);
    // Slot i receives rank i / 4 and suit i % 4, so the four suits of one rank lie together: slot
    // 3 is rank 0 suit 3, and slot 4 starts rank 1.
    EXPECT_EQ(d.cards[0].rank, 0);
    EXPECT_EQ(d.cards[0].suit, 0);
    EXPECT_EQ(d.cards[3].suit, 3);
    EXPECT_EQ(d.cards[4].rank, 1);
    EXPECT_EQ(d.cards[7].faceUp, 0);  // Fill leaves faceUp alone
    Deck out;
    ASSERT_TRUE(d.Deal(out, 2));
    EXPECT_EQ(out.Count(), 2);
    // Dealing takes the highest held slot first. Slot 51 holds rank 12 suit 3 and slot 50 holds
    // rank 12 suit 2, and they arrive in that order.
    EXPECT_EQ(out.cards[0].rank, 12);
    EXPECT_EQ(out.cards[0].suit, 3);
    EXPECT_EQ(out.cards[1].rank, 12);
    EXPECT_EQ(out.cards[1].suit, 2);
    EXPECT_EQ(d.Count(), 50);
}

TEST(Deck, DealFailuresChangeNothing) {
    Deck d, out;
    d.Fill();
    Deck scratch;
    // Leaves a single card in d, so that the request for two further down asks for more than the
    // deck holds.
    ASSERT_TRUE(d.Deal(scratch, 51));
    ASSERT_EQ(d.Count(), 1);
    // Sets the count directly, so that a failed deal which cleared or extended the target would
    // show up.
    out.count = 3;
    EXPECT_FALSE(d.Deal(out, 2));
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(out.Count(), 3);
    // A request for zero or fewer cards succeeds and moves nothing; only a shortage or a deal into
    // itself is refused.
    EXPECT_TRUE(d.Deal(out, 0));
    EXPECT_TRUE(d.Deal(out, -4));
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(out.Count(), 3);
    EXPECT_FALSE(d.Deal(d, 1));  // a deck cannot deal into itself
}

TEST(Deck, AppendRespectsCapacity) {
    Deck a, b, empty;
    a.Fill();
    b.Fill();
    Deck one;
    ASSERT_TRUE(b.Deal(one, 1));
    EXPECT_FALSE(a.Append(one));  // 53 cards
    EXPECT_EQ(a.Count(), 52);
    // Appending nothing to a full deck still fits, as 52 + 0 does not exceed the capacity.
    EXPECT_TRUE(a.Append(empty));
    Deck small;
    ASSERT_TRUE(small.Append(one));
    // Self-append has to work from the count held at the start: one card becomes two, and slot 1
    // is a copy of slot 0.
    ASSERT_TRUE(small.Append(small));
    EXPECT_EQ(small.Count(), 2);
    EXPECT_EQ(small.cards[1].rank, 12);
    EXPECT_EQ(small.cards[1].suit, 3);
    small.Clear();
    EXPECT_EQ(small.Count(), 0);
}

TEST(Deck, ShuffleReseedsFromTheClockAndKeepsEveryCard) {
    // The shuffle takes its seed from the clock, so holding the clock still makes two shuffles of
    // equal decks come out the same.
    testing::FixedClock clock(1234);
    Deck a, b;
    a.Fill();
    a.Shuffle();
    SeedRandom(999);  // whatever the generator held before, the shuffle reseeds it
    b.Fill();
    b.Shuffle();
    int32_t seen[52] = {};
    bool moved = false;
    for (int32_t i = 0; i < 52; ++i) {
        EXPECT_EQ(a.cards[i].rank, b.cards[i].rank);
        EXPECT_EQ(a.cards[i].suit, b.cards[i].suit);
        // Rank * 4 + suit undoes the order Fill uses and gives each card its own index from 0 to
        // 51. A lost card would leave a 0 and a duplicated one a 2.
        seen[a.cards[i].rank * 4 + a.cards[i].suit]++;
        moved |= a.cards[i].rank != i / 4 || a.cards[i].suit != i % 4;
    }
    EXPECT_TRUE(moved);
    for (int32_t n : seen) EXPECT_EQ(n, 1);
    // One tick later is a different seed, so the same filled deck must come out in another order.
    clock.Set(1235);
    b.Fill();
    b.Shuffle();
    bool differs = false;
    for (int32_t i = 0; i < 52; ++i) differs |= a.cards[i].rank != b.cards[i].rank;
    EXPECT_TRUE(differs);
}

TEST(Deck, ShuffleMakesTwentySixPassesOfRandomSwaps) {
    // Every draw 0: each step swaps card i with card 0, a fixed permutation per pass.
    testing::ScriptedRandom draws({0});
    Deck d;
    d.Fill();
    // Lowering the count leaves the filled cards in the slots above it, so slot 3 can show whether
    // the shuffle strayed past the held cards.
    d.count = 3;  // only held cards take part
    d.Shuffle();
    // Each pass takes one draw per held card, including the first card, so 26 passes over 3 cards
    // use 78 draws.
    EXPECT_EQ(draws.used(), 26u * 3u);
    // One pass of (swap 0,0)(swap 1,0)(swap 2,0) rotates [a b c] to [c a b]; 26 passes = 2 mod 3.
    EXPECT_EQ(d.cards[0].rank, 0);
    // The slots start as suits 0, 1, 2. Two effective rotations turn [a b c] into [c a b] and then
    // [b c a], which gives suits 1, 2, 0.
    EXPECT_EQ(d.cards[0].suit, 1);
    EXPECT_EQ(d.cards[1].suit, 2);
    EXPECT_EQ(d.cards[2].suit, 0);
    EXPECT_EQ(d.cards[3].rank, 0);  // untouched slot
    EXPECT_EQ(d.cards[3].suit, 3);
}

// ---- SortRecords ----------------------------------------------------------------------------

struct Rec {
    // Only key takes part in the comparison. The tag keeps the record's starting position, which
    // is what makes the order of equal keys visible after the sort.
    int32_t key;
    int32_t tag;
    char pad[90];  // bigger than the swap buffer
};

// Counts its own calls through ctx, which lets the test pin the number of comparisons. Subtracting
// is enough for the keys 0 to 3 used here; keys far apart with opposite signs would overflow.
int32_t ByKey(const void* l, const void* r, void* ctx) {
    ++*static_cast<int32_t*>(ctx);
    return static_cast<const Rec*>(l)->key - static_cast<const Rec*>(r)->key;
}

TEST(SortRecords, StableExchangeSortOfLargeRecords) {
    std::vector<Rec> recs(6);
    const int32_t keys[6] = {3, 1, 3, 0, 1, 3};
    for (int32_t i = 0; i < 6; ++i) {
        recs[i].key = keys[i];
        recs[i].tag = i;
        std::memset(recs[i].pad, 'a' + i, sizeof recs[i].pad);
    }
    int32_t calls = 0;
    SortRecords(recs.data(), 6, sizeof(Rec), &ByKey, &calls);
    EXPECT_EQ(calls, 6 * 5);  // as many passes as records, each over every neighbour pair
    // Key 0 sits at position 3, key 1 at 1 and 4, and key 3 at 0, 2 and 5. Listing the positions
    // in that order is the stable result.
    const int32_t wantTags[6] = {3, 1, 4, 0, 2, 5};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(recs[i].tag, wantTags[i]);
        // The last pad byte shows that the whole record moved with its key, including the part
        // beyond one buffer's worth.
        EXPECT_EQ(recs[i].pad[89], 'a' + wantTags[i]);
    }
    // Zero records and one record have no neighbour pair, so the comparison is not called and the
    // count stays at 30.
    SortRecords(recs.data(), 0, sizeof(Rec), &ByKey, &calls);
    SortRecords(recs.data(), 1, sizeof(Rec), &ByKey, &calls);
    EXPECT_EQ(calls, 30);
}

// ---- EvaluateFive and CompareHands -----------------------------------------------------------

TEST(EvaluateFive, SortsInPlaceStrongestFirstKeepingEqualRanksInOrder) {
    // The two Aces come in as suits 1 then 3 and the two nines as suits 2 then 0. Both pairs must
    // keep that order after sorting, although suit 0 is numerically lower.
    Card five[5] = {C(12, 0), C(0, 1), C(5, 2), C(0, 3), C(5, 0)};
    HandValue v = EvaluateFive(five);
    const int32_t ranks[5] = {0, 0, 5, 5, 12};
    const int32_t suits[5] = {1, 3, 2, 0, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(five[k].rank, ranks[k]);
        EXPECT_EQ(five[k].suit, suits[k]);
    }
    EXPECT_EQ(v.category, Pairs);
    EXPECT_EQ(v.pairCount, 2);
}

// Only the first used entries of values are compared with the evaluator's result; the rest are
// filler that aggregate initialisation sets to 0.
struct EvalCase {
    const char* name;
    Card cards[5];
    int32_t category;
    int32_t pairCount;
    int32_t values[5];
    int32_t used;
};

TEST(EvaluateFive, ClassesAndValues) {
    // Values list the ranks that form the group first, then the kickers from strongest to weakest.
    // For trips middle, the sorted ranks 0, 6, 6, 6, 9 become {6, 0, 9}. A straight stores only
    // its top rank, and in the wheel the Ace counts low, so the value is 9, the five, and not 0.
    const EvalCase cases[] = {
        {"royal flush", {C(0, 2), C(1, 2), C(2, 2), C(3, 2), C(4, 2)}, StraightFlush, 0, {0}, 1},
        {"broadway", {C(0, 2), C(1, 1), C(2, 2), C(3, 2), C(4, 2)}, Straight, 0, {0}, 1},
        {"steel wheel", {C(12, 1), C(0, 1), C(9, 1), C(11, 1), C(10, 1)}, StraightFlush, 0, {9}, 1},
        {"wheel", {C(12, 1), C(0, 2), C(9, 1), C(11, 1), C(10, 1)}, Straight, 0, {9}, 1},
        {"six high", {C(12, 1), C(8, 2), C(9, 1), C(11, 1), C(10, 1)}, Straight, 0, {8}, 1},
        {"no wrap K-A-2",
         {C(1, 1), C(0, 2), C(12, 1), C(11, 1), C(10, 1)},
         HighCard,
         0,
         {0, 1, 10, 11, 12},
         5},
        {"quads low kicker", {C(3, 0), C(3, 1), C(3, 2), C(3, 3), C(12, 0)}, Quads, 0, {3, 12}, 2},
        {"quads high kicker", {C(3, 0), C(3, 1), C(3, 2), C(3, 3), C(0, 0)}, Quads, 0, {3, 0}, 2},
        {"twos full of aces",
         {C(12, 0), C(12, 1), C(12, 2), C(0, 3), C(0, 0)},
         FullHouse,
         0,
         {12, 0},
         2},
        {"aces full", {C(12, 0), C(12, 1), C(0, 2), C(0, 3), C(0, 0)}, FullHouse, 0, {0, 12}, 2},
        {"flush", {C(1, 3), C(5, 3), C(12, 3), C(2, 3), C(7, 3)}, Flush, 0, {1, 2, 5, 7, 12}, 5},
        {"trips top", {C(2, 0), C(2, 1), C(2, 2), C(7, 3), C(9, 0)}, Trips, 0, {2, 7, 9}, 3},
        {"trips middle", {C(0, 0), C(6, 1), C(6, 2), C(6, 3), C(9, 0)}, Trips, 0, {6, 0, 9}, 3},
        {"trips bottom", {C(0, 0), C(1, 1), C(6, 2), C(6, 3), C(6, 0)}, Trips, 0, {6, 0, 1}, 3},
        {"two pair kicker low",
         {C(0, 0), C(0, 1), C(4, 2), C(4, 3), C(9, 0)},
         Pairs,
         2,
         {0, 4, 9},
         3},
        {"two pair kicker mid",
         {C(0, 0), C(0, 1), C(4, 2), C(9, 3), C(9, 0)},
         Pairs,
         2,
         {0, 9, 4},
         3},
        {"two pair kicker top",
         {C(0, 0), C(4, 1), C(4, 2), C(9, 3), C(9, 0)},
         Pairs,
         2,
         {4, 9, 0},
         3},
        {"pair top", {C(1, 0), C(1, 1), C(4, 2), C(8, 3), C(9, 0)}, Pairs, 1, {1, 4, 8, 9}, 4},
        {"pair second", {C(0, 0), C(1, 1), C(1, 2), C(8, 3), C(9, 0)}, Pairs, 1, {1, 0, 8, 9}, 4},
        {"pair third", {C(0, 0), C(1, 1), C(8, 2), C(8, 3), C(9, 0)}, Pairs, 1, {8, 0, 1, 9}, 4},
        {"pair bottom", {C(0, 0), C(1, 1), C(2, 2), C(9, 3), C(9, 0)}, Pairs, 1, {9, 0, 1, 2}, 4},
        {"high card",
         {C(6, 0), C(1, 1), C(2, 2), C(9, 3), C(12, 0)},
         HighCard,
         0,
         {1, 2, 6, 9, 12},
         5},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Card copy[5];
        std::copy(c.cards, c.cards + 5, copy);
        // The fast evaluator reads the cards in the order the table gives them, which is often
        // unsorted, so it may not rely on sorted input.
        HandValue fast = EvaluateFiveFast(c.cards);
        HandValue v = EvaluateFive(copy);
        EXPECT_EQ(v.category, c.category);
        EXPECT_EQ(v.pairCount, c.pairCount);
        for (int32_t k = 0; k < c.used; ++k) EXPECT_EQ(v.values[k], c.values[k]) << k;
        EXPECT_EQ(UsedValueCount(v), c.used);
        EXPECT_TRUE(SameAllFields(v, fast));
    }
}

TEST(CompareHands, EdgeCases) {
    // The wheel loses to the six-high straight.
    HandValue wheel = Eval({C(0, 0), C(9, 1), C(10, 2), C(11, 3), C(12, 0)});
    // Both hands are straights, so the top rank decides: 8 beats 9 because lower ranks are
    // stronger.
    HandValue sixHigh = Eval({C(8, 0), C(9, 1), C(10, 2), C(11, 3), C(12, 0)});
    EXPECT_LT(CompareHands(wheel, sixHigh), 0);
    EXPECT_GT(CompareHands(sixHigh, wheel), 0);
    // Kings with A-9-3 beat Kings with A-9-2 on the third kicker.
    HandValue k93 = Eval({C(1, 0), C(1, 1), C(0, 2), C(5, 3), C(11, 0)});
    // The values are {1, 0, 5, 11} against {1, 0, 5, 12}, so everything ties until the last
    // kicker.
    HandValue k92 = Eval({C(1, 2), C(1, 3), C(0, 0), C(5, 1), C(12, 0)});
    EXPECT_GT(CompareHands(k93, k92), 0);
    // The weakest two pair beats the strongest one pair.
    HandValue twoPair = Eval({C(12, 0), C(12, 1), C(11, 2), C(11, 3), C(10, 0)});
    // One pair and two pair share the category Pairs, so pairCount must be compared before the
    // values. Going by values first, the Aces' 0 would beat the 11 of the threes.
    HandValue aces = Eval({C(0, 0), C(0, 1), C(1, 2), C(2, 3), C(3, 0)});
    EXPECT_GT(CompareHands(twoPair, aces), 0);
    EXPECT_LT(CompareHands(aces, twoPair), 0);
    // Twos full of Aces lose to Threes full of Fours.
    HandValue twosFull = Eval({C(12, 0), C(12, 1), C(12, 2), C(0, 3), C(0, 0)});
    // The rank of the three cards comes before the rank of the pair: 12 loses to 11, and the Aces
    // in the pair never get a say.
    HandValue threesFull = Eval({C(11, 0), C(11, 1), C(11, 2), C(10, 3), C(10, 0)});
    EXPECT_LT(CompareHands(twosFull, threesFull), 0);
    // Unused values are never compared.
    HandValue a = wheel, b = wheel;
    // A straight uses one value, so differing in slot 3 must leave the two hands equal.
    a.values[3] = 1;
    b.values[3] = 7;
    EXPECT_EQ(CompareHands(a, b), 0);
}

TEST(BestOfSeven, PlayingTheBoardTies) {
    // The board alone is an Ace-high straight that neither pair of hole cards can improve, so both
    // players end with the same five cards and the result must be a tie.
    const Card board[5] = {C(0, 0), C(1, 1), C(2, 2), C(3, 3), C(4, 0)};
    const Card hole1[2] = {C(12, 1), C(11, 2)};
    const Card hole2[2] = {C(10, 3), C(12, 3)};
    HandValue a = BestOfSeven(board, hole1), b = BestOfSeven(board, hole2);
    EXPECT_EQ(a.category, Straight);
    EXPECT_EQ(CompareHands(a, b), 0);
    EXPECT_EQ(CompareHands(BestOfSevenReference(board, hole1), BestOfSevenReference(board, hole2)),
              0);
}

// Every five-card hand: the class counts, the fast evaluator, and that CompareHands is a total
// order over the distinct hand values.
TEST(EvaluateFive, ExhaustiveOverAllFiveCardHands) {
    Card deck[52];
    for (int32_t i = 0; i < 52; ++i) deck[i] = C(i / 4, i % 4);
    int64_t counts[8] = {};
    int64_t mismatches = 0;
    std::vector<uint64_t> keys;
    keys.reserve(2598960);
    // Strictly rising indices visit each set of five once, whatever order the cards might be dealt
    // in. That makes 2,598,960 hands, the number reserved above.
    for (int a = 0; a < 48; ++a)
        for (int b = a + 1; b < 49; ++b)
            for (int c = b + 1; c < 50; ++c)
                for (int d = c + 1; d < 51; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const Card five[5] = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                        HandValue fast = EvaluateFiveFast(five);
                        Card copy[5] = {five[0], five[1], five[2], five[3], five[4]};
                        HandValue plain = EvaluateFive(copy);
                        if (!SameAllFields(fast, plain)) ++mismatches;
                        counts[plain.category & 7]++;
                        // Packs a hand into one number: category from bit 28 up, pairCount in bits
                        // 24 to 27, then four bits per value from bit 20 downward. Ranks reach 12
                        // at most, so each fits its four bits. Two pair {0, 4, 9} gives the hex
                        // digits 2, 0, 4, 9 below the category.
                        uint64_t key = static_cast<uint64_t>(plain.category) << 28 |
                                       static_cast<uint64_t>(plain.pairCount) << 24;
                        // Only used values go into the key. Anything left in the other slots would
                        // split one class of hands into several.
                        for (int32_t k = 0; k < UsedValueCount(plain); ++k) {
                            key |= static_cast<uint64_t>(plain.values[k]) << (20 - 4 * k);
                        }
                        keys.push_back(key);
                    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(counts[StraightFlush], 40);
    EXPECT_EQ(counts[Quads], 624);
    EXPECT_EQ(counts[FullHouse], 3744);
    EXPECT_EQ(counts[Flush], 5108);
    EXPECT_EQ(counts[Straight], 10200);
    EXPECT_EQ(counts[Trips], 54912);
    // The two figures are two pair and one pair, which share this counter; the pairCount bits of
    // the keys separate them below.
    EXPECT_EQ(counts[Pairs], 123552 + 1098240);
    EXPECT_EQ(counts[HighCard], 1302540);
    int64_t twoPair = 0;
    for (uint64_t k : keys) twoPair += (k >> 28) == Pairs && ((k >> 24) & 15) == 2;
    EXPECT_EQ(twoPair, 123552);

    // The distinct hand values: poker has exactly 7,462 classes of five-card hands.
    std::sort(keys.begin(), keys.end());
    // std::unique drops only neighbouring duplicates, so it depends on the sort just before it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    ASSERT_EQ(keys.size(), 7462u);
    std::vector<HandValue> classes;
    // Unpacks with the same shifts that built the key. Values the class does not use come back as
    // 0, so one HandValue stands for every hand of its class.
    for (uint64_t k : keys) {
        HandValue v;
        v.category = static_cast<int32_t>(k >> 28);
        v.pairCount = static_cast<int32_t>((k >> 24) & 15);
        for (int32_t i = 0; i < 5; ++i)
            v.values[i] = static_cast<int32_t>((k >> (20 - 4 * i)) & 15);
        classes.push_back(v);
    }
    // Order best first with an exchange-free sort, then check every pair against the positions:
    // a strict, antisymmetric order that agrees with the sequence for all pairs is total and
    // transitive.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const HandValue& x, const HandValue& y) { return CompareHands(x, y) > 0; });
    int64_t bad = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        if (CompareHands(classes[i], classes[i]) != 0) ++bad;
        for (size_t j = i + 1; j < classes.size(); ++j) {
            // Position i comes before j, so it must win, and swapping the arguments must reverse
            // the sign. With 7,462 classes this checks about 28 million pairs.
            if (CompareHands(classes[i], classes[j]) <= 0 ||
                CompareHands(classes[j], classes[i]) >= 0) {
                ++bad;
            }
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(classes.front().category, StraightFlush);
    EXPECT_EQ(classes.front().values[0], 0);
    EXPECT_EQ(classes.back().category, HighCard);
    EXPECT_EQ(classes.back().values[0], 7);  // 7-5-4-3-2
}

// Seven distinct random cards from a fixed seed.
void RandomSeven(std::mt19937& rng, Card board[5], Card hole[2]) {
    // Runs the first seven steps of a Fisher-Yates shuffle. Step i swaps a random index from slots
    // i to 51 into slot i, so a card already taken cannot be drawn again. At i = 6, for example,
    // 46 cards remain to choose from. The first five go to the board and the last two to the hole.
    int32_t idx[52];
    for (int32_t i = 0; i < 52; ++i) idx[i] = i;
    for (int32_t i = 0; i < 7; ++i) {
        int32_t j = i + static_cast<int32_t>(rng() % static_cast<uint32_t>(52 - i));
        std::swap(idx[i], idx[j]);
        Card c = C(idx[i] / 4, idx[i] % 4);
        if (i < 5)
            board[i] = c;
        else
            hole[i - 5] = c;
    }
}

TEST(BestOfSeven, FastAgreesWithReferenceOnRandomHands) {
#ifdef NDEBUG
    const int32_t kHands = 2000000;
#else
    const int32_t kHands = 200000;  // unoptimised and sanitiser builds
#endif
    // The standard fixes the output of std::mt19937 for a given seed, and RandomSeven reduces it
    // with a plain remainder, so a mismatch can be reproduced on another run.
    std::mt19937 rng(20240611);
    int64_t mismatches = 0;
    int64_t perCategory[8] = {};
    for (int32_t n = 0; n < kHands; ++n) {
        Card board[5], hole[2];
        RandomSeven(rng, board, hole);
        HandValue fast = BestOfSeven(board, hole);
        HandValue ref = BestOfSevenReference(board, hole);
        // Unused values are 0 on both sides, so the whole record must agree.
        if (!SameAllFields(fast, ref)) ++mismatches;
        perCategory[ref.category & 7]++;
    }
    EXPECT_EQ(mismatches, 0);
    // Agreement says nothing about a class that never came up, so the sample must contain each of
    // the eight, rare ones included.
    for (int c = 0; c < 8; ++c) EXPECT_GT(perCategory[c], 0) << c;  // every class was reached
}

TEST(BestOfSix, IsTheBestOfItsSixFiveCardSets) {
    std::mt19937 rng(20240612);
    int64_t mismatches = 0;
    int64_t perCategory[8] = {};
    for (int32_t n = 0; n < 200000; ++n) {
        Card board[5], hole[2];
        RandomSeven(rng, board, hole);  // the turn uses board[0] to board[3]
        const Card six[6] = {board[0], board[1], board[2], board[3], hole[0], hole[1]};
        HandValue best;
        // Leaving out one card at a time yields all six five-card subsets.
        for (int32_t left = 0; left < 6; ++left) {
            Card five[5];
            for (int32_t k = 0, m = 0; k < 6; ++k) {
                // The index m advances only for kept cards, so the five stay packed: with left = 2
                // they are six[0], six[1], six[3], six[4] and six[5].
                if (k != left) five[m++] = six[k];
            }
            const HandValue v = EvaluateFive(five);
            // The first subset is taken without a comparison because best holds no evaluated hand
            // yet.
            if (left == 0 || CompareHands(v, best) > 0) best = v;
        }
        // BestOfSix receives the full board array, yet board[4] is absent from the six cards
        // above. Letting it influence the result would show up as mismatches.
        if (!SameAllFields(BestOfSix(board, hole), best)) ++mismatches;
        perCategory[best.category & 7]++;
    }
    EXPECT_EQ(mismatches, 0);
    for (int c = 0; c < 8; ++c) EXPECT_GT(perCategory[c], 0) << c;
}

TEST(BestOfSeven, TargetedHands) {
    struct Case {
        const char* name;
        Card board[5];
        Card hole[2];
        int32_t category;
        // Holds just the first value. In the three pairs case the full result is {1, 5, 8}; the
        // table pins the 1, and the others are checked only by comparing the two evaluators.
        int32_t value0;
    };
    const Case cases[] = {
        // Wheel straight flush beside a higher plain straight: the flush wins.
        {"steel wheel over six-high",
         {C(0, 0), C(9, 0), C(10, 0), C(11, 0), C(8, 1)},
         {C(12, 0), C(3, 2)},
         StraightFlush,
         9},
        // Six suited cards: the best five of the suit.
        {"six-card flush",
         {C(0, 1), C(2, 1), C(4, 1), C(6, 1), C(8, 1)},
         {C(10, 1), C(1, 0)},
         Flush,
         0},
        // Two sets: the higher three with the lower set as the pair.
        {"two trips",
         {C(7, 0), C(7, 1), C(7, 2), C(3, 0), C(3, 1)},
         {C(3, 2), C(0, 0)},
         FullHouse,
         3},
        // Quads with trips beside them.
        {"quads and trips",
         {C(9, 0), C(9, 1), C(9, 2), C(9, 3), C(4, 0)},
         {C(4, 1), C(4, 2)},
         Quads,
         9},
        // Three pairs: the best two with the best remaining kicker.
        {"three pairs",
         {C(1, 0), C(1, 1), C(5, 2), C(5, 3), C(8, 0)},
         {C(8, 1), C(10, 2)},
         Pairs,
         1},
        // Straight of seven consecutive cards.
        {"seven in a row",
         {C(2, 0), C(3, 1), C(4, 2), C(5, 3), C(6, 0)},
         {C(7, 1), C(8, 2)},
         Straight,
         2},
        // Ace plays high and low: the Broadway straight, not the wheel.
        {"both straights",
         {C(0, 0), C(1, 1), C(2, 2), C(3, 3), C(4, 0)},
         {C(12, 1), C(11, 2)},
         Straight,
         0},
        // Straight beats trips held in the same seven cards.
        {"trips and straight",
         {C(5, 0), C(5, 1), C(5, 2), C(6, 3), C(7, 0)},
         {C(8, 1), C(9, 2)},
         Straight,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandValue fast = BestOfSeven(c.board, c.hole);
        HandValue ref = BestOfSevenReference(c.board, c.hole);
        // The table is checked against the reference, and the fast result is then tied to the
        // reference, so an error shared by both evaluators in the category or first value is still
        // caught.
        EXPECT_EQ(ref.category, c.category);
        EXPECT_EQ(ref.values[0], c.value0);
        EXPECT_TRUE(SameUsedFields(fast, ref));
    }
}

TEST(RankName, NamesByRank) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(RankName(0), L"Ace");
    EXPECT_STREQ(RankName(3), L"Jack");
    EXPECT_STREQ(RankName(4), L"10");
    EXPECT_STREQ(RankName(12), L"2");
    // Ranks run from 0 to 12, so 13 and -1 are the nearest values outside either end.
    EXPECT_STREQ(RankName(13), L"");
    EXPECT_STREQ(RankName(-1), L"");
}

}  // namespace
}  // namespace quendal
