#include "engine/table.h"

#include "engine/chip_math.h"

namespace quendal {

namespace {

inline int32_t Clockwise(int32_t seat, int32_t steps) {
    return ((seat + steps) % kSeatCount + kSeatCount) % kSeatCount;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and life cycle

void Table::SetProfileIndex(int32_t seat, int32_t index) {
    if (seat >= 0 && seat < kSeatCount) seats[seat].profileIndex = index;
}

void Table::NewMatch() {
    finishCount = 0;
    handNumber = 0;
    button = -1;
    for (Seat& seat : seats) seat.chips = startingChips;
    StartHand();
}

void Table::NextHand() {
    if (handNumber % 6 == 0 && bigBlind < blindCap) AddClamped(bigBlind, blindIncrement);
    StartHand();
}

void Table::StartHand() {
    street = 0;
    betUnit = bigBlind;
    AddClamped(handNumber, 1);
    deck.Fill();
    deck.Shuffle();
    DealHand();
    board.Clear();
    potTotal = 0;
    potCount = 0;
    // Cleared so that a saved game holds no leftovers from the previous hand.
    for (int32_t k = 0; k < kPotBands; ++k) potAmounts[k] = potLevels[k] = 0;
    MoveButton();
    FirstToAct();
}

void Table::DealHand() {
    for (int32_t i = 0; i < kSeatCount; ++i) {
        Seat& seat = seats[i];
        const bool wasOut = seat.out != 0;
        seat.committed = 0;
        seat.reserved = 0;
        seat.actionCount = 0;
        seat.folded = seat.out = seat.chips <= 0 ? 1 : 0;
        if (seat.out && !wasOut && finishCount < kSeatCount) finishOrder[finishCount++] = i;
        if (!seat.folded && deck.count >= 2) {
            seat.holeCards[0] = deck.cards[deck.count - 1];
            seat.holeCards[1] = deck.cards[deck.count - 2];
            deck.count -= 2;
        }
    }
}

void Table::MoveButton() {
    button = NextInHand(button);
}

void Table::NextStreet() {
    FirstToAct();
    Deck dealt;
    if (street == 0) {
        street = 1;
        if (deck.Deal(dealt, 3)) board.Append(dealt);
    } else if (street == 1) {
        street = 2;
        if (deck.Deal(dealt, 1)) board.Append(dealt);
        betUnit = ClampToInt32(int64_t{betUnit} * 2);
    } else if (street == 2) {
        street = 3;
        if (deck.Deal(dealt, 1)) board.Append(dealt);
    }
    for (Seat& seat : seats) seat.actionCount = 0;
}

bool Table::MatchOver() const {
    int32_t withChips = 0;
    for (const Seat& seat : seats) withChips += !seat.out && seat.chips > 0;
    return withChips < 2;
}

const int32_t* Table::RecordWinner() {
    for (int32_t i = 0; i < kSeatCount; ++i) {
        if (!seats[i].folded) {
            finishOrder[5] = i;
            break;
        }
    }
    return finishOrder;
}

// ---------------------------------------------------------------------------------------------
// Seat navigation: at most five seats after the given one, never the given seat itself.

namespace {

// The first of the (at most five) seats after `seat` clockwise whose bit is set in `wanted`
// (bit s for seat s), or -1. Bit logic rather than a loop with an early exit, whose exit the
// processor mispredicts: which seats qualify changes all the time.
int32_t FirstClockwise(int32_t seat, uint32_t wanted) {
    const uint32_t start = static_cast<uint32_t>(Clockwise(seat, 1));
    // Bit k is seat start + k (round the table) for k = 0 to 4; seat `seat` itself is left out.
    const uint32_t ahead = ((wanted >> start) | (wanted << (kSeatCount - start))) & 0x1Fu;
    if (ahead == 0) return -1;
    const int32_t s = static_cast<int32_t>(start) + __builtin_ctz(ahead);
    return s < kSeatCount ? s : s - kSeatCount;
}

// Bit s set for each seat s that `wanted` accepts.
template <typename Wanted>
uint32_t SeatMask(Wanted wanted) {
    uint32_t mask = 0;
    for (int32_t s = 0; s < kSeatCount; ++s) mask |= static_cast<uint32_t>(wanted(s)) << s;
    return mask;
}

}  // namespace

int32_t Table::NextInHand(int32_t seat) const {
    return FirstClockwise(seat, SeatMask([this](int32_t s) { return seats[s].folded == 0; }));
}

int32_t Table::NextLive(int32_t seat) const {
    return FirstClockwise(seat, SeatMask([this](int32_t s) {
                              return (seats[s].folded == 0) & (seats[s].chips > 0);
                          }));
}

int32_t Table::NextInMatch(int32_t seat) const {
    return FirstClockwise(seat, SeatMask([this](int32_t s) { return seats[s].out == 0; }));
}

// ---------------------------------------------------------------------------------------------
// Pot ladder. Band k holds every chip committed between level k-1 and level k, so a seat's
// share of the pot follows from how far up the ladder its commitment reaches.

int32_t Table::FindLevel(int32_t level) const {
    for (int32_t k = 0; k < potCount; ++k) {
        if (potLevels[k] == level) return k;
    }
    return -1;
}

void Table::AddToPots(int32_t oldCommitted, int32_t newCommitted) {
    int64_t rest = int64_t{newCommitted} - oldCommitted;
    if (rest <= 0) return;
    // Bands up to the old commitment are paid already. Normally the old commitment is itself a
    // level (or 0); the general form also stays exact after a merge below.
    int32_t i = 0;
    while (i < potCount && potLevels[i] <= oldCommitted) ++i;
    while (i < potCount && newCommitted >= potLevels[i]) {
        int32_t floor = i > 0 ? potLevels[i - 1] : 0;
        if (oldCommitted > floor) floor = oldCommitted;
        const int64_t d = int64_t{potLevels[i]} - floor;
        AddClamped(potAmounts[i], d);
        rest -= d;
        ++i;
    }
    if (rest <= 0) return;

    if (i == potCount) {
        if (potCount < kPotBands) {
            potAmounts[potCount] = ClampToInt32(rest);
            potLevels[potCount] = newCommitted;
            ++potCount;
        } else {
            // No room for a new top band: raise the top band instead. Every chip stays in the
            // ladder; an all-in seat at the old top level then reaches one band less.
            AddClamped(potAmounts[potCount - 1], rest);
            potLevels[potCount - 1] = newCommitted;
        }
        return;
    }

    // The new commitment lies inside band i.
    if (potCount == kPotBands) {
        // No room to split: the chips join band i whole. This seat then counts as reaching
        // only the bands below i (see SplitPots), which keeps every chip in play.
        AddClamped(potAmounts[i], rest);
        return;
    }
    for (int32_t k = potCount; k > i; --k) {
        potAmounts[k] = potAmounts[k - 1];
        potLevels[k] = potLevels[k - 1];
    }
    ++potCount;
    const int32_t floor = i > 0 ? potLevels[i - 1] : 0;
    const int64_t span = int64_t{potLevels[i + 1]} - floor;
    const int64_t before = potAmounts[i + 1];
    const int64_t q = before * rest / (span > 0 ? span : 1);
    potAmounts[i] = ClampToInt32(q + rest);
    potLevels[i] = newCommitted;
    potAmounts[i + 1] = ClampToInt32(before - q);
}

// ---------------------------------------------------------------------------------------------
// Settlement

namespace {

int32_t BetterHandFirst(const void* left, const void* right, void* context) {
    const HandValue* values = static_cast<const HandValue*>(context);
    const int32_t l = *static_cast<const int32_t*>(left);
    const int32_t r = *static_cast<const int32_t*>(right);
    return CompareHands(values[r], values[l]);
}

}  // namespace

int32_t Table::RankContenders(HandValue values[kSeatCount], int32_t order[kSeatCount]) const {
    int32_t count = 0;
    for (int32_t i = 0; i < kSeatCount; ++i) {
        values[i] = BestOfSeven(board.cards, seats[i].holeCards);
        if (!seats[i].folded) order[count++] = i;
    }
    SortRecords(order, count, sizeof(int32_t), &BetterHandFirst, values);
    return count;
}

void Table::SplitPots(const HandValue values[kSeatCount], const int32_t order[kSeatCount],
                      int32_t count, int32_t winnings[kSeatCount], int32_t* topCount) {
    for (int32_t p = 0; p < kSeatCount; ++p) winnings[p] = 0;
    int32_t top = 0;
    if (count > kSeatCount) count = kSeatCount;

    int32_t start = 0;
    while (start < count) {
        int32_t end = start + 1;
        while (end < count && CompareHands(values[order[end]], values[order[end - 1]]) == 0) {
            ++end;
        }
        if (start == 0) top = end - start;

        // Bands each member reaches: all of them while it has chips; when all in, those at or
        // below its commitment.
        int32_t reach[kSeatCount] = {};
        int32_t members[kPotBands] = {};
        int32_t widest = 0;
        for (int32_t p = start; p < end; ++p) {
            const Seat& seat = seats[order[p]];
            int32_t e = potCount;
            if (seat.chips <= 0) {
                e = 0;
                while (e < potCount && potLevels[e] <= seat.committed) ++e;
            }
            reach[p - start] = e;
            for (int32_t k = 0; k < e; ++k) ++members[k];
            if (e > widest) widest = e;
        }
        int32_t share[kPotBands] = {};
        for (int32_t k = 0; k < potCount; ++k) {
            if (members[k] == 0) continue;
            share[k] = potAmounts[k] / members[k];
            potAmounts[k] -= share[k] * members[k];
        }
        for (int32_t p = start; p < end; ++p) {
            int64_t won = 0;
            for (int32_t k = 0; k < reach[p - start]; ++k) won += share[k];
            AddClamped(winnings[p], won);
            AddClamped(potTotal, -won);
        }
        // Odd chips: the first eligible member clockwise after the button takes what is left.
        for (int32_t k = 0; k < widest; ++k) {
            if (potAmounts[k] == 0) continue;
            for (int32_t step = 1; step <= kSeatCount; ++step) {
                const int32_t s = Clockwise(button, step);
                if (seats[s].folded) continue;
                int32_t taker = -1;
                for (int32_t p = start; p < end; ++p) {
                    if (order[p] == s && reach[p - start] > k) taker = p;
                }
                if (taker < 0) continue;
                AddClamped(winnings[taker], potAmounts[k]);
                AddClamped(potTotal, -int64_t{potAmounts[k]});
                potAmounts[k] = 0;
                break;
            }
        }
        start = end;
    }

    // Chips no contender reaches: a seat that committed more than every contender and then
    // folded (possible when it folds although it could check). Left in the ladder they would
    // vanish at the next deal, so the best hand takes them, shared like any band.
    for (int32_t k = 0; k < potCount && top > 0; ++k) {
        if (potAmounts[k] <= 0) continue;
        const int32_t share = potAmounts[k] / top;
        for (int32_t p = 0; p < top; ++p) AddClamped(winnings[p], share);
        AddClamped(potTotal, -int64_t{share} * top);
        potAmounts[k] -= share * top;
        for (int32_t step = 1; step <= kSeatCount && potAmounts[k] > 0; ++step) {
            const int32_t s = Clockwise(button, step);
            for (int32_t p = 0; p < top; ++p) {
                if (order[p] != s) continue;
                AddClamped(winnings[p], potAmounts[k]);
                AddClamped(potTotal, -int64_t{potAmounts[k]});
                potAmounts[k] = 0;
            }
        }
    }
    if (topCount) *topCount = top;
}

void Table::PayWinnings(const int32_t order[kSeatCount], const int32_t winnings[kSeatCount],
                        int32_t count) {
    for (int32_t p = 0; p < count && p < kSeatCount; ++p) {
        if (order[p] >= 0 && order[p] < kSeatCount) AddClamped(seats[order[p]].chips, winnings[p]);
    }
}

void Table::KeepOnlyBand(int32_t k) {
    for (int32_t j = 0; j < potCount; ++j) {
        if (j != k) potAmounts[j] = 0;
    }
}

void Table::AwardUncontested(int32_t* seat, int32_t* amount) {
    int32_t winner = -1;
    for (int32_t i = 0; i < kSeatCount; ++i) {
        if (!seats[i].folded) {
            winner = i;
            break;
        }
    }
    int32_t won = 0;
    if (winner >= 0) {
        won = potTotal;
        AddClamped(seats[winner].chips, won);
    }
    if (seat) *seat = winner;
    if (amount) *amount = won;
}

}  // namespace quendal
