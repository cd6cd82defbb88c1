#include "engine/cards.h"

#include <cstring>
#include <utility>

#include "engine/seam.h"

namespace quendal {

// ---------------------------------------------------------------------------------------------
// Deck

void Deck::Fill() {
    count = kDeckSize;
    for (int32_t i = 0; i < kDeckSize; ++i) {
        cards[i].suit = i % 4;
        cards[i].rank = i / 4;
    }
}

namespace {

// The shuffle's swaps with the generator stepped here from `state` rather than called through
// the seam, and the remainder taken by a reciprocal: the same draws in the same order as the
// seam's RandomInRange(0, n - 1). Two copies of the state take turns, each skipping two draws at
// a time, so that neither waits for the other's multiplication. The swaps move one-byte card
// numbers, and the cards follow their numbers once at the end. Gives back the advanced state.
uint64_t ShuffleInline(Card* cards, uint32_t n, uint64_t state) {
    uint8_t order[kDeckSize];
    for (uint32_t i = 0; i < n; ++i) order[i] = static_cast<uint8_t>(i);
    const auto swap = [&order](uint32_t i, uint32_t j) {
        const uint8_t held = order[i];
        order[i] = order[j];
        order[j] = held;
    };
    const ExactModulo modulo(n);
    uint64_t first = state;  // at the next draw
    uint64_t second = state;
    StepGenerator(second);  // at the draw after it
    for (int32_t pass = 0; pass < 26; ++pass) {
        uint32_t i = 0;
        for (; i + 1 < n; i += 2) {
            const uint32_t j = modulo.Of(static_cast<uint32_t>(DrawAt(first)));
            const uint32_t k = modulo.Of(static_cast<uint32_t>(DrawAt(second)));
            first = SkipTwoDraws(first);
            second = SkipTwoDraws(second);
            swap(i, j);
            swap(i + 1, k);
        }
        if (i < n) {
            // An odd count: the pass ends on a single draw, and the two states change turns.
            swap(i, modulo.Of(static_cast<uint32_t>(DrawAt(first))));
            first = SkipTwoDraws(first);
            std::swap(first, second);
        }
    }
    // Raw bytes: the cards are copied back whole, so nothing needs constructing.
    unsigned char before[sizeof(Card) * kDeckSize];
    std::memcpy(before, cards, sizeof(Card) * n);
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(&cards[i], before + sizeof(Card) * order[i], sizeof(Card));
    }
    return first;
}

}  // namespace

void Deck::Shuffle() {
    SeedRandom(TickCount());
    if (count <= 0) return;
    // 26 * 52 draws a hand: the seam is called per draw only while a test hook scripts them.
    uint64_t state = 0;
    if (count <= kDeckSize && TakeRandomState(state)) {
        PutRandomState(ShuffleInline(cards, static_cast<uint32_t>(count), state));
        return;
    }
    for (int32_t pass = 0; pass < 26; ++pass) {
        for (int32_t i = 0; i < count; ++i) {
            int32_t j = RandomInRange(0, count - 1);
            Card held = cards[i];
            cards[i] = cards[j];
            cards[j] = held;
        }
    }
}

bool Deck::Deal(Deck& out, int32_t n) {
    if (n <= 0) return true;
    if (n > count || &out == this) return false;
    for (int32_t k = 0; k < n; ++k) out.cards[k] = cards[count - 1 - k];
    out.count = n;
    count -= n;
    return true;
}

bool Deck::Append(const Deck& src) {
    int32_t extra = src.count;
    if (extra <= 0) return true;
    if (count + extra > kDeckSize) return false;
    // memmove: appending a deck to itself reads what it writes.
    std::memmove(cards + count, src.cards, sizeof(Card) * static_cast<size_t>(extra));
    count += extra;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sorting

void SortRecords(void* items, int32_t count, int32_t recordSize, RecordCompare compare,
                 void* context) {
    if (count < 2 || recordSize <= 0) return;
    auto* bytes = static_cast<unsigned char*>(items);
    const size_t size = static_cast<size_t>(recordSize);
    for (int32_t pass = 0; pass < count; ++pass) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            unsigned char* left = bytes + size * static_cast<size_t>(i);
            unsigned char* right = left + size;
            if (compare(left, right, context) <= 0) continue;
            // Swap in small chunks so records of any size need no allocation.
            unsigned char buffer[64];
            for (size_t done = 0; done < size; done += sizeof buffer) {
                size_t n = size - done < sizeof buffer ? size - done : sizeof buffer;
                std::memcpy(buffer, left + done, n);
                std::memcpy(left + done, right + done, n);
                std::memcpy(right + done, buffer, n);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Plain evaluation

namespace {

int32_t CompareCardRanks(const void* left, const void* right, void*) {
    return static_cast<const Card*>(left)->rank - static_cast<const Card*>(right)->rank;
}

HandValue MakeValue(int32_t category, int32_t pairCount, int32_t a, int32_t b = 0, int32_t c = 0,
                    int32_t d = 0, int32_t e = 0) {
    HandValue v;
    v.category = category;
    v.values[0] = a;
    v.values[1] = b;
    v.values[2] = c;
    v.values[3] = d;
    v.values[4] = e;
    v.pairCount = pairCount;
    return v;
}

}  // namespace

HandValue EvaluateFive(Card* five) {
    SortRecords(five, 5, sizeof(Card), &CompareCardRanks, nullptr);
    const int32_t r0 = five[0].rank, r1 = five[1].rank, r2 = five[2].rank, r3 = five[3].rank,
                  r4 = five[4].rank;
    const bool flush = five[0].suit == five[1].suit && five[1].suit == five[2].suit &&
                       five[2].suit == five[3].suit && five[3].suit == five[4].suit;
    const bool straight = r1 == r0 + 1 && r2 == r1 + 1 && r3 == r2 + 1 && r4 == r3 + 1;
    const bool wheel =
        !straight && r0 == 0 && r4 == 12 && r2 == r1 + 1 && r3 == r2 + 1 && r4 == r3 + 1;

    if (flush && (straight || wheel)) return MakeValue(StraightFlush, 0, straight ? r0 : r1);
    if (flush) return MakeValue(Flush, 0, r0, r1, r2, r3, r4);
    if (straight) return MakeValue(Straight, 0, r0);
    if (wheel) return MakeValue(Straight, 0, r1);

    if (r0 == r1 && r1 == r2 && r2 == r3) return MakeValue(Quads, 0, r0, r4);
    if (r1 == r2 && r2 == r3 && r3 == r4) return MakeValue(Quads, 0, r1, r0);
    if (r0 == r1 && r1 == r2 && r3 == r4) return MakeValue(FullHouse, 0, r0, r3);
    if (r0 == r1 && r2 == r3 && r3 == r4) return MakeValue(FullHouse, 0, r2, r0);
    if (r0 == r1 && r1 == r2) return MakeValue(Trips, 0, r0, r3, r4);
    if (r1 == r2 && r2 == r3) return MakeValue(Trips, 0, r1, r0, r4);
    if (r2 == r3 && r3 == r4) return MakeValue(Trips, 0, r2, r0, r1);
    if (r0 != r1 && r1 != r2 && r2 != r3 && r3 != r4) {
        return MakeValue(HighCard, 0, r0, r1, r2, r3, r4);
    }
    if (r0 == r1 && r2 == r3) return MakeValue(Pairs, 2, r0, r2, r4);
    if (r0 == r1 && r3 == r4) return MakeValue(Pairs, 2, r0, r3, r2);
    if (r0 == r1) return MakeValue(Pairs, 1, r0, r2, r3, r4);
    if (r1 == r2 && r3 == r4) return MakeValue(Pairs, 2, r1, r3, r0);
    if (r1 == r2) return MakeValue(Pairs, 1, r1, r0, r3, r4);
    if (r2 == r3) return MakeValue(Pairs, 1, r2, r0, r1, r4);
    return MakeValue(Pairs, 1, r3, r0, r1, r2);
}

int32_t UsedValueCount(const HandValue& hand) {
    switch (hand.category) {
        case StraightFlush:
        case Straight:
            return 1;
        case Quads:
        case FullHouse:
            return 2;
        case Trips:
            return 3;
        case Pairs:
            return hand.pairCount >= 2 ? 3 : 4;
        default:
            return 5;
    }
}

int32_t CompareHands(const HandValue& a, const HandValue& b) {
    if (a.category != b.category) return a.category < b.category ? 1 : -1;
    if (a.category == Pairs && a.pairCount != b.pairCount)
        return a.pairCount > b.pairCount ? 1 : -1;
    const int32_t used = UsedValueCount(a);
    for (int32_t k = 0; k < used; ++k) {
        if (a.values[k] != b.values[k]) return a.values[k] < b.values[k] ? 1 : -1;
    }
    return 0;
}

HandValue BestOfSevenReference(const Card* board, const Card* hole) {
    Card hand[5];
    HandValue best;
    bool have = false;
    auto consider = [&](int32_t i, int32_t j) {
        // i and j are the board slots taken by hole cards 0 and 1 (-1: not used).
        for (int32_t k = 0; k < 5; ++k) hand[k] = board[k];
        if (i >= 0) hand[i] = hole[0];
        if (j >= 0) hand[j] = hole[1];
        HandValue v = EvaluateFive(hand);
        if (!have || CompareHands(v, best) > 0) {
            best = v;
            have = true;
        }
    };
    consider(-1, -1);
    for (int32_t i = 0; i < 5; ++i) consider(i, -1);
    for (int32_t i = 0; i < 5; ++i) consider(-1, i);
    for (int32_t i = 0; i < 5; ++i) {
        for (int32_t j = i + 1; j < 5; ++j) consider(i, j);
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Table-driven evaluation. Each suit's ranks form a 13-bit mask with bit (12 - rank), so the
// highest set bit is the strongest card. The rank multiset follows from the four masks by bit
// logic; straights and the top cards of a mask come from tables built once at start.

namespace {

struct MaskTables {
    // Rank of the top card of the best straight in the mask, or -1.
    int8_t straightTop[1 << 13];
    // The five strongest ranks in the mask, strongest first, 4 bits each (entry 0 lowest bits).
    uint32_t topRanks[1 << 13];

    MaskTables() {
        for (uint32_t m = 0; m < (1u << 13); ++m) {
            uint32_t runs = m & (m << 1) & (m << 2) & (m << 3) & (m << 4);
            int8_t top = -1;
            if (runs) {
                top = static_cast<int8_t>(12 - (31 - __builtin_clz(runs)));
            } else if ((m & 0x100Fu) == 0x100Fu) {
                top = 9;  // Ace plays low: Five-high
            }
            straightTop[m] = top;
            uint32_t packed = 0, rest = m;
            for (int k = 0; k < 5 && rest; ++k) {
                int bit = 31 - __builtin_clz(rest);
                rest &= ~(1u << bit);
                packed |= static_cast<uint32_t>(12 - bit) << (4 * k);
            }
            topRanks[m] = packed;
        }
    }
};

const MaskTables kTables;

// `| 1` keeps a (never expected) empty mask away from clz's undefined case.
inline int32_t TopRank(uint32_t mask) {
    return 12 - (31 - __builtin_clz(mask | 1u));
}
// A rank outside 0..12 (only from damaged data) contributes nothing rather than a wild shift.
inline uint32_t RankBit(int32_t rank) {
    const uint32_t r = static_cast<uint32_t>(rank);
    return 0x1000u >> (r < 13u ? r : 13u);
}
inline int32_t Nth(uint32_t packed, int k) {
    return static_cast<int32_t>((packed >> (4 * k)) & 15u);
}

// The four suit masks side by side in one word, suit k in bits 16k to 16k + 12.
inline uint64_t SuitLane(const Card& card) {
    return uint64_t{RankBit(card.rank)} << (16 * (card.suit & 3));
}

inline HandValue FromLanes(uint64_t lanes) {
    HandValue v;
    // Cards per suit, all four at once by summing bit fields (no popcount instruction in a
    // baseline x86-64 build, and the library call costs more than this), then a flag in bit 4
    // of every lane holding five or more: a count of at most 13 plus 11 reaches 16 from 5 up.
    uint64_t counts = lanes - ((lanes >> 1) & 0x5555555555555555ULL);
    counts = (counts & 0x3333333333333333ULL) + ((counts >> 2) & 0x3333333333333333ULL);
    counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    counts = (counts + (counts >> 8)) & 0x00FF00FF00FF00FFULL;
    const uint64_t fiveOrMore = (counts + 0x000B000B000B000BULL) & 0x0010001000100010ULL;
    // A flush can never sit beside quads or a full house in seven cards or fewer, so the
    // flush suit alone decides when it exists (the lowest suit, should there be two).
    if (fiveOrMore) {
        const uint32_t flushMask =
            static_cast<uint32_t>(lanes >> (__builtin_ctzll(fiveOrMore) & ~15)) & 0x1FFFu;
        int32_t top = kTables.straightTop[flushMask];
        if (top >= 0) {
            v.category = StraightFlush;
            v.values[0] = top;
            return v;
        }
        uint32_t p = kTables.topRanks[flushMask];
        v.category = Flush;
        for (int k = 0; k < 5; ++k) v.values[k] = Nth(p, k);
        return v;
    }

    const uint32_t s0 = static_cast<uint32_t>(lanes) & 0x1FFFu;
    const uint32_t s1 = static_cast<uint32_t>(lanes >> 16) & 0x1FFFu;
    const uint32_t s2 = static_cast<uint32_t>(lanes >> 32) & 0x1FFFu;
    const uint32_t s3 = static_cast<uint32_t>(lanes >> 48) & 0x1FFFu;
    const uint32_t any = s0 | s1 | s2 | s3;
    const uint32_t four = s0 & s1 & s2 & s3;
    const uint32_t two = (s0 & s1) | (s2 & s3) | ((s0 | s1) & (s2 | s3));
    const uint32_t three = ((s0 & s1) & (s2 | s3)) | ((s2 & s3) & (s0 | s1));

    if (four) {
        int32_t q = TopRank(four);
        v.category = Quads;
        v.values[0] = q;
        v.values[1] = TopRank(any & ~RankBit(q));
        return v;
    }
    if (three) {
        int32_t t = TopRank(three);
        uint32_t pairs = two & ~RankBit(t);
        if (pairs) {
            v.category = FullHouse;
            v.values[0] = t;
            v.values[1] = TopRank(pairs);
            return v;
        }
    }
    int32_t straight = kTables.straightTop[any];
    if (straight >= 0) {
        v.category = Straight;
        v.values[0] = straight;
        return v;
    }
    if (three) {
        int32_t t = TopRank(three);
        uint32_t p = kTables.topRanks[any & ~RankBit(t)];
        v.category = Trips;
        v.values[0] = t;
        v.values[1] = Nth(p, 0);
        v.values[2] = Nth(p, 1);
        return v;
    }
    if (two) {
        uint32_t pp = kTables.topRanks[two];
        int32_t high = Nth(pp, 0);
        v.category = Pairs;
        if (two & (two - 1)) {
            int32_t low = Nth(pp, 1);
            v.pairCount = 2;
            v.values[0] = high;
            v.values[1] = low;
            v.values[2] = TopRank(any & ~RankBit(high) & ~RankBit(low));
        } else {
            uint32_t p = kTables.topRanks[any & ~RankBit(high)];
            v.pairCount = 1;
            v.values[0] = high;
            v.values[1] = Nth(p, 0);
            v.values[2] = Nth(p, 1);
            v.values[3] = Nth(p, 2);
        }
        return v;
    }
    uint32_t p = kTables.topRanks[any];
    v.category = HighCard;
    for (int k = 0; k < 5; ++k) v.values[k] = Nth(p, k);
    return v;
}

}  // namespace

HandValue EvaluateFiveFast(const Card* five) {
    return FromLanes(SuitLane(five[0]) | SuitLane(five[1]) | SuitLane(five[2]) | SuitLane(five[3]) |
                     SuitLane(five[4]));
}

HandValue BestOfSix(const Card* board, const Card* hole) {
    return FromLanes(SuitLane(board[0]) | SuitLane(board[1]) | SuitLane(board[2]) |
                     SuitLane(board[3]) | SuitLane(hole[0]) | SuitLane(hole[1]));
}

HandValue BestOfSeven(const Card* board, const Card* hole) {
    return FromLanes(SuitLane(board[0]) | SuitLane(board[1]) | SuitLane(board[2]) |
                     SuitLane(board[3]) | SuitLane(board[4]) | SuitLane(hole[0]) |
                     SuitLane(hole[1]));
}

// ---------------------------------------------------------------------------------------------

const wchar_t* RankName(int32_t rank) {
    static const wchar_t* const kNames[kRankCount] = {
        L"Ace", L"King", L"Queen", L"Jack", L"10", L"9", L"8", L"7", L"6", L"5", L"4", L"3", L"2"};
    if (rank < 0 || rank >= kRankCount) return L"";
    return kNames[rank];
}

}  // namespace quendal
