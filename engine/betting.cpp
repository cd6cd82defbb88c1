// The betting rules of the Table: turn order, blinds, what the seat to act may do, and how each
// action moves chips into the pot ladder. No-limit, with two twists: the smallest bet or raise
// is one betting unit (doubled from the turn on), and a seat bets or raises at most twice in a
// betting round.
#include "engine/table.h"

#include "engine/chip_math.h"

namespace quendal {

void Table::FirstToAct() {
    currentSeat = NextLive(button);
}

void Table::AdvanceTurn() {
    if (currentSeat >= 0) currentSeat = NextLive(currentSeat);
}

int32_t Table::SmallBlindSeat() const {
    return button < 0 ? -1 : NextInHand(button);
}

int32_t Table::BigBlindSeat() const {
    const int32_t small = SmallBlindSeat();
    return small < 0 ? -1 : NextInHand(small);
}

int32_t Table::BigBlindOptionSeat() const {
    if (button < 0) return -1;
    const int32_t small = NextInMatch(button);
    return small < 0 ? -1 : NextInMatch(small);
}

// A blind is due from a seat that has neither acted nor put anything in before the flop; only
// then is its place after the button looked up.
bool Table::SmallBlindDue() const {
    const int32_t s = currentSeat;
    return s >= 0 && street == 0 && seats[s].actionCount == 0 && seats[s].committed <= 0 &&
           s == SmallBlindSeat();
}

bool Table::BigBlindDue() const {
    const int32_t s = currentSeat;
    return s >= 0 && street == 0 && seats[s].actionCount == 0 && seats[s].committed <= 0 &&
           s == BigBlindSeat();
}

int32_t Table::AmountToCall() const {
    const int32_t s = currentSeat;
    if (s < 0) return 0;
    if (SmallBlindDue()) return betUnit / 2;
    if (BigBlindDue()) return betUnit;
    // The highest commitment of the others still in the hand. A seat left out counts as 0 by a
    // multiplication rather than a branch: who has folded changes from hand to hand, and the
    // processor would keep guessing it wrong.
    int32_t highest = 0;
    for (int32_t i = 0; i < kSeatCount; ++i) {
        const int32_t inHand = i != s && seats[i].folded == 0;
        const int32_t counted = seats[i].committed * inHand;
        highest = counted > highest ? counted : highest;
    }
    const int64_t owed = int64_t{highest} - seats[s].committed;
    return owed > 0 ? ClampToInt32(owed) : 0;
}

bool Table::CanCheck() const {
    return currentSeat >= 0 && AmountToCall() == 0;
}

bool Table::CanCall() const {
    return currentSeat >= 0 && AmountToCall() < seats[currentSeat].chips;
}

int32_t Table::MinimumRaise() const {
    return ClampToInt32(int64_t{AmountToCall()} + betUnit);
}

bool Table::CanRaise() const {
    return currentSeat >= 0 && seats[currentSeat].actionCount < 2 &&
           MinimumRaise() < seats[currentSeat].chips;
}

bool Table::CanGoAllIn() const {
    if (currentSeat < 0) return false;
    const Seat& seat = seats[currentSeat];
    return seat.chips > 0 && (seat.actionCount < 2 || AmountToCall() >= seat.chips);
}

bool Table::MustAct() const {
    const int32_t s = currentSeat;
    if (s < 0) return false;
    const Seat& me = seats[s];
    if (me.folded || me.chips <= 0 || me.actionCount >= kActionsPerStreet) return false;
    if (me.actionCount > 0) {
        // The big blind's option: its post is its only action and the others have merely called.
        if (street == 0 && me.actionCount == 1 && s == BigBlindOptionSeat()) return true;
        // Every seat is looked at, with bitwise logic rather than early exits (mispredicted as
        // AmountToCall's would be).
        bool raised = false;
        for (int32_t i = 0; i < kSeatCount; ++i) {
            raised |= (i != s) & (seats[i].folded == 0) & (seats[i].committed > me.committed);
        }
        return raised;
    }
    bool opponent = false;  // another seat in the hand that can still act, or that bet more
    for (int32_t i = 0; i < kSeatCount; ++i) {
        opponent |= (i != s) & (seats[i].folded == 0) &
                    ((seats[i].chips > 0) | (seats[i].committed > me.committed));
    }
    return opponent;
}

int32_t Table::OrbitCount() const {
    const int32_t s = currentSeat;
    if (s < 0) return 0;
    const int32_t n = seats[s].actionCount;
    if (n <= 0) return 0;
    if (street == 0 && n == 1 && s == BigBlindOptionSeat()) return 0;
    return n;
}

bool Table::StreetComplete() const {
    return !MustAct() && street < 3;
}

bool Table::HandOver() const {
    return AllButOneFolded() || (street == 3 && !MustAct());
}

bool Table::AllButOneFolded() const {
    int32_t folded = 0;
    for (const Seat& seat : seats) folded += seat.folded != 0;
    return folded > 4;
}

bool Table::BlindsNoticeDue() const {
    return handNumber % 6 == 1;
}

bool Table::ApplyAction(const Action& action) {
    const int32_t s = currentSeat;
    if (s < 0) return false;
    Seat& seat = seats[s];
    if (action.kind < FoldAction || action.kind > RaiseAction) return false;
    if (action.amount < 0 || action.amount > seat.chips) return false;
    if (seat.actionCount >= kActionsPerStreet) return false;
    seat.actions[seat.actionCount++] = action;
    const int32_t before = seat.committed;
    AddClamped(seat.committed, action.amount);
    seat.chips -= action.amount;
    if (action.kind == FoldAction) seat.folded = 1;
    AddClamped(potTotal, action.amount);
    if (action.amount > 0) AddToPots(before, seat.committed);
    AdvanceTurn();
    return true;
}

void Table::PostSmallBlind(int32_t amount) {
    const int32_t s = currentSeat;
    if (s < 0) return;
    const Seat& seat = seats[s];
    if (amount > seat.chips) amount = seat.chips;
    if (amount < 0) amount = 0;
    PutInUnrecorded(amount);
}

void Table::PostBigBlind(int32_t amount) {
    const int32_t s = currentSeat;
    if (s < 0) return;
    if (amount > seats[s].chips) amount = seats[s].chips;
    if (amount < 0) amount = 0;
    ApplyAction(Action{RaiseAction, amount});
}

void Table::GoAllIn() {
    const int32_t s = currentSeat;
    if (s < 0) return;
    PutInUnrecorded(seats[s].chips > 0 ? seats[s].chips : 0);
}

void Table::PutInUnrecorded(int32_t amount) {
    Seat& seat = seats[currentSeat];
    const int32_t before = seat.committed;
    AddClamped(seat.committed, amount);
    seat.chips -= amount;
    AddClamped(potTotal, amount);
    if (amount > 0) AddToPots(before, seat.committed);
    AdvanceTurn();
}

}  // namespace quendal
