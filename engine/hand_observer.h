// Watches the hands as the core plays them, for a record kept outside the game (the hand
// history). The hand flow calls it for the opponents, the blinds, the streets and the
// settlement; the match calls it for the human's actions, so every program that plays through
// the match (the table screen and the simulator alike) is seen the same way. An observer only
// reads: it never changes the table or what the game does next.
#pragma once

#include <cstdint>

namespace quendal {

class Table;
struct HandFlowFields;

class HandObserver {
  public:
    virtual ~HandObserver() = default;

    // A hand begins: stacks before the blinds, hole cards dealt, button moved.
    virtual void HandStarted(const Table& table) = 0;
    // The seat posted its blind: `chips` put in (less than the blind when that was the stack).
    virtual void BlindPosted(const Table& table, int32_t seat, int32_t chips, bool bigBlind) = 0;
    // The seat acted and the table applied it: `chips` put in by the action; 0 is a check, or a
    // fold when the seat is folded now.
    virtual void ActionTaken(const Table& table, int32_t seat, int32_t chips) = 0;
    // The flop, the turn or the river is on the board (table.street 1 to 3).
    virtual void StreetDealt(const Table& table) = 0;
    // The betting is over; the pot is about to be paid (the table still holds every band).
    virtual void PotAboutToBePaid(const Table& table) = 0;
    // The pot is paid: the flow's order, winnings, topCount and hand values say to whom.
    virtual void PotPaid(const Table& table, const HandFlowFields& result) = 0;
};

}  // namespace quendal
