// Small helpers shared by the table and betting tests.
#pragma once

#include <initializer_list>

#include "engine/table.h"
#include "tests/support/scripted_random.h"

namespace quendal::testing {

// Deals a hand with the given stacks (seats 0..5) and the button on `button`; the shuffle is
// pinned to a fixed clock so the cards are reproducible.
inline void DealWith(Table& t, std::initializer_list<int32_t> stacks, int32_t button,
                     int32_t bigBlind = 10) {
    FixedClock clock(77);
    int32_t i = 0;
    for (int32_t chips : stacks) t.SavedFields().seats[i++].chips = chips;
    t.SavedFields().bigBlind = bigBlind;
    t.StartHand();
    t.SavedFields().button = button;
    t.FirstToAct();
}

// Posts both blinds the way the hand flow does.
inline void PostBlinds(Table& t) {
    if (t.SmallBlindDue()) t.PostSmallBlind(t.AmountToCall());
    if (t.BigBlindDue()) t.PostBigBlind(t.AmountToCall());
}

inline void Call(Table& t) {
    t.ApplyAction(Action{1, t.AmountToCall()});
}
inline void Check(Table& t) {
    t.ApplyAction(Action{1, 0});
}
inline void Fold(Table& t) {
    t.ApplyAction(Action{0, 0});
}
inline void Raise(Table& t, int32_t amount) {
    t.ApplyAction(Action{2, amount});
}

inline Card MakeCard(int32_t rank, int32_t suit) {
    Card c;
    c.rank = rank;
    c.suit = suit;
    return c;
}

}  // namespace quendal::testing
