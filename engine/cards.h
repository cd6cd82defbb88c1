// Playing cards, the 52-card deck, and the hand evaluator that turns five (or the best five of
// seven) cards into a comparable HandValue.
#pragma once

#include <cstdint>

namespace quendal {

constexpr int32_t kDeckSize = 52;
constexpr int32_t kRankCount = 13;
constexpr int32_t kSuitCount = 4;

// Rank 0 is the Ace, 1 the King ... 12 the Two: a smaller number is a stronger card.
struct Card {
    int32_t suit = 0;
    int32_t rank = 12;
    int32_t faceUp = 1;
};

// A fixed-capacity card list: the deck itself, the board, and scratch lists while dealing.
// cards[count - 1] is the top of the deck.
struct Deck {
    int32_t count = 0;
    Card cards[kDeckSize];

    // count 52; card i is suit i mod 4, rank i div 4; faceUp is left as it is.
    void Fill();
    // Reseeds the generator from TickCount() and makes 26 swap passes over the held cards.
    void Shuffle();
    // Moves the top n cards into out (slot 0 gets the top card). n <= 0 succeeds and changes
    // nothing; fewer than n cards held fails and changes nothing. out may not be this deck.
    bool Deal(Deck& out, int32_t n);
    // Copies src's held cards behind ours; fails (changing nothing) past 52 cards.
    bool Append(const Deck& src);
    void Clear() { count = 0; }
    int32_t Count() const { return count; }
    const Card* Cards() const { return cards; }
    Card* Cards() { return cards; }
};

// Hand classes: a smaller number is a better class.
enum HandCategory : int32_t {
    StraightFlush = 0,
    Quads = 1,
    FullHouse = 2,
    Flush = 3,
    Straight = 4,
    Trips = 5,
    Pairs = 6,
    HighCard = 7,
};

// The best reading of five cards. values[] holds the deciding ranks, most significant first;
// entries beyond those the class uses are never compared and may hold anything.
// pairCount is 1 (one pair) or 2 (two pair) for Pairs; other classes leave it 0.
struct HandValue {
    int32_t category = HighCard;
    int32_t values[5] = {0, 0, 0, 0, 0};
    int32_t pairCount = 0;
};

// How many values[] entries a class compares (Pairs: 4 for one pair, 3 for two pair).
int32_t UsedValueCount(const HandValue& hand);

// The plain evaluator: sorts the five cards in place by rank (strongest first, stable) and
// reads the class from the sorted ranks. values[] entries the class does not use are 0.
HandValue EvaluateFive(Card* five);
// The same answer, every field, from bit masks and small tables; leaves its input alone.
// Expects five distinct cards (as any deal gives).
HandValue EvaluateFiveFast(const Card* five);

// Positive when a is the better hand, negative when b is, 0 for a tie.
int32_t CompareHands(const HandValue& a, const HandValue& b);

// Best reading of the turn's four board cards and two hole cards (table-driven, six distinct
// cards): the best of the six five-card sets.
HandValue BestOfSix(const Card* board, const Card* hole);
// Best reading of five board cards and two hole cards (table-driven, seven distinct cards).
// Gives exactly what BestOfSevenReference gives (unused values are 0 in both).
HandValue BestOfSeven(const Card* board, const Card* hole);
// The 21 choices evaluated one by one with EvaluateFive, keeping the first of equal bests.
HandValue BestOfSevenReference(const Card* board, const Card* hole);

// The engine's one sort: a stable exchange sort making `count` passes and swapping two
// neighbours whenever compare(left, right, context) is positive. Records of any size.
using RecordCompare = int32_t (*)(const void* left, const void* right, void* context);
void SortRecords(void* items, int32_t count, int32_t recordSize, RecordCompare compare,
                 void* context);

// "Ace", "King", "Queen", "Jack", "10" ... "2" by rank; an empty text for a bad rank.
const wchar_t* RankName(int32_t rank);

}  // namespace quendal
