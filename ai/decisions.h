// How a computer opponent chooses its move: a strength score for its hand, adjusted by its
// personality and the betting situation, classified into fold/check, call or raise, and applied
// to the Table under the same rules the human plays by.
#pragma once

#include <cstdint>

#include "ai/roster.h"
#include "engine/cards.h"
#include "engine/table.h"

namespace quendal {

// Score of two hole cards before the flop, 3 to 87 (higher is better); order and suits as dealt.
int32_t PreflopStrength(const Card& first, const Card& second);

// Score of a hand class and its deciding ranks, 16 to 338, in one band per class.
int32_t HandStrength(const HandValue& hand);
// Score of exactly five cards (left as they are).
int32_t FiveCardStrength(const Card* five);

// Strength of two hole cards with a board of 0, 3, 4 or 5 cards: pre-flop score, the five cards
// on the flop, the best of the six five-card sets on the turn, the best of the 21 on the river.
// A board of 1 or 2 cards (never dealt) scores as pre-flop; more than 5 uses the first five.
int32_t SeatStrength(const Card* hole, const Card* board, int32_t boardCount);
inline int32_t SeatStrength(const Card* hole, const Deck& board) {
    return SeatStrength(hole, board.cards, board.count);
}

// The per-round constants, indexed by the Table's street (0 pre-flop ... 3 river).
struct RoundConstants {
    int32_t weight;
    int32_t bluffBonus;
    int32_t readBonus;
    int32_t raisePenalty;
    int32_t foldBelow;
    int32_t raiseFrom;
    int32_t allInFrom;
};
const RoundConstants& RoundConstantsFor(int32_t street);

// Decides and applies the move of the seat to act (table.currentSeat). Makes two personality
// draws on every call, bluff first, then insight. Returns true when the seat went all in (action
// untouched); otherwise the applied action is left in `action` and false is returned. With no
// seat to act nothing happens and false is returned.
bool ChooseAction(const OpponentProfile& profile, Table& table, Action& action);

}  // namespace quendal
