// The complete state of one six-chair table: seats with chips and hole cards, the button, the
// blinds and how they rise, deck and board, and the pot held as a ladder of commitment levels
// from which side pots fall out by themselves. Also the betting rules (who acts, what is legal,
// how an action moves chips), implemented in betting.cpp.
//
// A plain fixed-size record: nothing is allocated while a hand is played. Its state is read
// through the accessors and changed by its operations; the save file's loader alone takes the
// fields themselves (SavedFields).
#pragma once

#include <cstdint>

#include "engine/cards.h"

namespace quendal {

constexpr int32_t kSeatCount = 6;
constexpr int32_t kPotBands = 49;
constexpr int32_t kActionsPerStreet = 3;

// kind 0 fold, 1 check or call (amount 0 is a check), 2 bet or raise; amount is the chips put
// in by this action, the call part included.
enum ActionKind : int32_t { FoldAction = 0, CallAction = 1, RaiseAction = 2 };

struct Action {
    int32_t kind = 0;
    int32_t amount = 0;
};

struct Seat {
    Card holeCards[2];
    int32_t committed = 0;              // chips put in during this hand (not reset between streets)
    int32_t chips = 0;                  // the stack, not counting committed
    int32_t folded = 1;                 // takes no further part in this hand
    int32_t out = 1;                    // had no chips when this hand was dealt
    int32_t reserved = 0;               // kept and saved; no rule reads it
    Action actions[kActionsPerStreet];  // recorded actions of the current street
    int32_t actionCount = 0;
    int32_t profileIndex = 0;  // roster row of the opponent in this chair
};

class Table {
  public:
    // A new table has six empty seats (no chips, folded and out); the owner sets the venue's
    // numbers and then calls NewMatch.

    // ---- Set-up and life cycle (table.cpp) ----
    void SetBigBlind(int32_t value) { bigBlind = value; }
    void SetBlindCap(int32_t value) { blindCap = value; }
    void SetBlindIncrement(int32_t value) { blindIncrement = value; }
    void SetStartingChips(int32_t value) { startingChips = value; }
    void SetProfileIndex(int32_t seat, int32_t index);

    void NewMatch();    // fresh stacks, button -1, then StartHand
    void NextHand();    // raises the blind every six hands (while below the cap), then StartHand
    void StartHand();   // new deck, deal, empty board and pot, move the button, FirstToAct
    void DealHand();    // resets the seats, books new eliminations, deals hole cards
    void MoveButton();  // button = NextInHand(button)
    void NextStreet();  // FirstToAct, then flop / turn (betUnit doubles) / river
    bool MatchOver() const;
    // Puts the lowest seat not folded into finishOrder[5]; returns finishOrder.
    const int32_t* RecordWinner();

    // Clockwise from the seat after `seat`, at most five seats, never `seat` itself; -1 if none.
    int32_t NextInHand(int32_t seat) const;   // not folded
    int32_t NextLive(int32_t seat) const;     // not folded and has chips
    int32_t NextInMatch(int32_t seat) const;  // not out

    // ---- Pot ladder and settlement (table.cpp) ----
    // Records that a seat's commitment went from oldCommitted to newCommitted. When all 49
    // bands are in use, a level that would need a new band is merged into a neighbouring band
    // instead (chips are never lost; see table.cpp).
    void AddToPots(int32_t oldCommitted, int32_t newCommitted);
    int32_t FindLevel(int32_t level) const;  // band index with exactly this level, or -1
    // Fills values[0..5] for every seat and order[] with the seats not folded, best first
    // (ties in seat order). Returns the number of contenders. Needs a five-card board.
    int32_t RankContenders(HandValue values[kSeatCount], int32_t order[kSeatCount]) const;
    // Shares the bands among the contenders run by run; winnings[p] belongs to order[p].
    // potTotal drops by what is shared; the stacks are not touched (see PayWinnings).
    void SplitPots(const HandValue values[kSeatCount], const int32_t order[kSeatCount],
                   int32_t count, int32_t winnings[kSeatCount], int32_t* topCount);
    void PayWinnings(const int32_t order[kSeatCount], const int32_t winnings[kSeatCount],
                     int32_t count);
    // Everyone else folded: the lowest seat not folded takes potTotal (bands left as they are).
    void AwardUncontested(int32_t* seat, int32_t* amount);
    // Empties every band but band k: a copy of the table then settles that band alone.
    void KeepOnlyBand(int32_t k);

    // ---- Accessors ----
    using SeatArray = Seat[kSeatCount];
    const SeatArray& Seats() const { return seats; }
    const Seat& GetSeat(int32_t index) const { return seats[index]; }
    const Seat& CurrentSeatRecord() const { return seats[currentSeat]; }  // while currentSeat >= 0
    const Deck& Board() const { return board; }
    const Deck& GetDeck() const { return deck; }
    int32_t BigBlind() const { return bigBlind; }
    int32_t BlindCap() const { return blindCap; }
    int32_t BlindIncrement() const { return blindIncrement; }
    int32_t StartingChips() const { return startingChips; }
    int32_t BetUnit() const { return betUnit; }
    int32_t PotTotal() const { return potTotal; }
    const int32_t (&PotAmounts() const)[kPotBands] { return potAmounts; }
    const int32_t (&PotLevels() const)[kPotBands] { return potLevels; }
    int32_t PotCount() const { return potCount; }
    int32_t Button() const { return button; }
    int32_t Street() const { return street; }
    int32_t CurrentSeat() const { return currentSeat; }
    int32_t HandNumber() const { return handNumber; }
    const int32_t (&FinishOrder() const)[kSeatCount] { return finishOrder; }
    int32_t FinishCount() const { return finishCount; }

    // Every field as it is saved, for the save file's loader (and the tests that set a table
    // up the way a loaded file would). The game itself goes through the operations.
    struct Fields {
        SeatArray& seats;
        int32_t& button;
        int32_t& potTotal;
        int32_t (&potAmounts)[kPotBands];
        int32_t (&potLevels)[kPotBands];
        int32_t& potCount;
        int32_t& street;
        int32_t& currentSeat;
        int32_t& bigBlind;
        int32_t& blindCap;
        int32_t& blindIncrement;
        int32_t& handNumber;
        int32_t& betUnit;
        int32_t& startingChips;
        int32_t (&finishOrder)[kSeatCount];
        int32_t& finishCount;
        Deck& deck;
        Deck& board;
    };
    Fields SavedFields() {
        return {seats,   button,        potTotal,    potAmounts,  potLevels,      potCount,
                street,  currentSeat,   bigBlind,    blindCap,    blindIncrement, handNumber,
                betUnit, startingChips, finishOrder, finishCount, deck,           board};
    }

    // ---- Betting rules (betting.cpp); queries are about the seat to act ----
    void FirstToAct();   // currentSeat = NextLive(button)
    void AdvanceTurn();  // currentSeat = NextLive(currentSeat), -1 when nobody else can act
    int32_t SmallBlindSeat() const;      // NextInHand(button)
    int32_t BigBlindSeat() const;        // NextInHand twice from the button
    int32_t BigBlindOptionSeat() const;  // NextInMatch twice from the button
    bool SmallBlindDue() const;
    bool BigBlindDue() const;
    int32_t AmountToCall() const;
    bool CanCheck() const;
    bool CanCall() const;
    int32_t MinimumRaise() const;
    bool CanRaise() const;
    bool CanGoAllIn() const;
    bool MustAct() const;
    int32_t OrbitCount() const;
    bool StreetComplete() const;
    bool HandOver() const;
    bool AllButOneFolded() const;
    bool BlindsNoticeDue() const;

    // Each of these acts for the seat to act and ends with AdvanceTurn. ApplyAction refuses
    // (returns false, changes nothing) when nobody is to act, the kind is unknown, the amount
    // is negative or above the stack, or the seat already has three actions on this street.
    bool ApplyAction(const Action& action);
    // These do nothing when nobody is to act.
    void PostSmallBlind(int32_t amount);  // cut to the stack; no Action recorded
    void PostBigBlind(int32_t amount);    // cut to the stack; recorded as a bet
    void GoAllIn();                       // the whole stack; no Action recorded

  private:
    Seat seats[kSeatCount];
    int32_t button = -1;
    int32_t potTotal = 0;
    int32_t potAmounts[kPotBands] = {};
    int32_t potLevels[kPotBands] = {};
    int32_t potCount = 0;
    int32_t street = 0;
    int32_t currentSeat = -1;
    int32_t bigBlind = 10;
    int32_t blindCap = 200;
    int32_t blindIncrement = 10;
    int32_t handNumber = 0;
    int32_t betUnit = 10;
    int32_t startingChips = 500;
    int32_t finishOrder[kSeatCount] = {};
    int32_t finishCount = 0;
    Deck deck;
    Deck board;

    // Moves chips of the seat to act into the pot without recording an Action, then passes
    // the turn: the small blind's post and going all in.
    void PutInUnrecorded(int32_t amount);
};

}  // namespace quendal
