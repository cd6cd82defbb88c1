// The state machine that plays a hand one small step per tick of the table screen's step timer:
// the blinds notice, the hole cards one by one, each betting decision, the streets, the reveal
// and the announced results. A step never draws; it answers with redraw flags that tell the table
// screen what changed.
//
// The flow works on the match's Table, seat panels and pot pile, and reaches what lies above the
// engine (the opponents' decisions, names, sounds, counters, the end of a match) through the small
// HandFlowHost interface, which the match implements.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cards.h"
#include "engine/hand_observer.h"
#include "engine/messages.h"
#include "engine/seat_panel.h"
#include "engine/table.h"

namespace quendal {

// Step codes (the flow's state). The numbers are stored in the saved game.
namespace FlowState {
inline constexpr int32_t Idle = 0;
inline constexpr int32_t HandStart = 1;
inline constexpr int32_t DealHoleCards = 2;
inline constexpr int32_t Betting = 3;
inline constexpr int32_t DealStreet = 4;
inline constexpr int32_t Showdown = 5;
inline constexpr int32_t RevealHands = 7;
inline constexpr int32_t AnnounceResults = 9;
inline constexpr int32_t HandEnd = 10;
inline constexpr int32_t AwaitDeal = 11;
inline constexpr int32_t DealPressed = 12;
inline constexpr int32_t StageIntro = 13;
}  // namespace FlowState

// True for the twelve codes above.
bool IsFlowState(int32_t state);

// True while the hand's pot is still to be paid out: its chips are in the pot and the bet piles,
// not yet in the stacks. From the showdown on (and between hands) the hand is settled.
bool BeforeSettlement(int32_t state);

// Redraw flags returned by a step or by a human action.
namespace Redraw {
inline constexpr uint32_t RepaintAll = 0x1;
inline constexpr uint32_t RestartTimer = 0x2;
inline constexpr uint32_t StopTimer = 0x4;
inline constexpr uint32_t SeatsAndBlinds = 0x8;
inline constexpr uint32_t Message = 0x10;
inline constexpr uint32_t Board = 0x20;
inline constexpr uint32_t SeatCards = 0x40;
inline constexpr uint32_t SeatLabel = 0x80;
inline constexpr uint32_t SeatChips = 0x100;
inline constexpr uint32_t InvalidateAll = 0x200;
inline constexpr uint32_t Pot = 0x400;
inline constexpr uint32_t AllLabels = 0x800;
inline constexpr uint32_t AllCards = 0x1000;
inline constexpr uint32_t AllChips = 0x2000;
inline constexpr uint32_t HumanTurn = 0x4000;
inline constexpr uint32_t ButtonsOff = 0x8000;
inline constexpr uint32_t DealButton = 0x10000;
inline constexpr uint32_t SeatResult = 0x20000;
inline constexpr uint32_t GameOver = 0x40000;
inline constexpr uint32_t Eliminated = 0x80000;
}  // namespace Redraw

// How a sound event is played; event kSoundFlush plays the deferred one.
namespace SoundMode {
inline constexpr int32_t Wait = 0;
inline constexpr int32_t Background = 1;
inline constexpr int32_t Deferred = 2;
}  // namespace SoundMode
inline constexpr int32_t kSoundEventCount = 16;
inline constexpr int32_t kSoundFlush = 16;

// The sound events: the moments of play that have a sound, by their number in the sound table.
namespace SoundEvent {
inline constexpr int32_t NewHand = 0;
inline constexpr int32_t CardDealt = 1;
inline constexpr int32_t Fold = 2;
inline constexpr int32_t Chips = 3;  // call, bet, raise, all in
inline constexpr int32_t Check = 4;
inline constexpr int32_t HumanWinsAfter = 5;  // after HumanWins
inline constexpr int32_t HumanWinsMatch = 6;  // the game or the tournament, before ...After
inline constexpr int32_t HumanWinsMatchAfter = 7;
inline constexpr int32_t MatchStart = 8;
inline constexpr int32_t AllIn = 9;  // after Chips, deferred until the screen shows it
inline constexpr int32_t Showdown = 10;
inline constexpr int32_t HumanWins = 11;     // a pot, before HumanWinsAfter
inline constexpr int32_t HumanWonGame = 12;  // the game-over panel, before ...After
inline constexpr int32_t HumanWonGameAfter = 13;
inline constexpr int32_t HumanOut = 14;  // before HumanOutAfter
inline constexpr int32_t HumanOutAfter = 15;
}  // namespace SoundEvent

// The game counters the flow raises, in the order the statistics keep them.
enum class FlowCounter : int32_t {
    HandsPlayed = 0,
    FlopsSeen,
    TurnsSeen,
    RiversSeen,
    Showdowns,
    WonAtShowdowns,
    WonWithoutShowdown,
};

// What the flow needs from the match that owns it.
class HandFlowHost {
  public:
    virtual ~HandFlowHost() = default;
    // Decides and applies the move of the opponent whose turn it is (table.currentSeat); true
    // when it went all in, else the applied action is left in `action`.
    virtual bool DecideForOpponent(Table& table, Action& action) = 0;
    // "You" for seat 0, else the opponent's first name.
    virtual std::wstring_view NameOfSeat(int32_t seat) const = 0;
    virtual void PlaySoundSlot(int32_t event, int32_t mode) = 0;
    virtual void Count(FlowCounter counter) = 0;
    // Books the finished match; the flow's state is then Idle.
    virtual void MatchEnd() = 0;
    // The elimination question was already asked in this match.
    virtual bool Spectating() const = 0;
    // True (once) until the first blinds notice of a match was written.
    virtual bool TakeFirstBlindsMessage() = 0;
};

// Everything the flow keeps between steps; plain values, copied and saved with the match.
struct HandFlowFields {
    int32_t state = FlowState::Idle;
    int32_t counter = 0;         // cards dealt (dealing), seats left to reveal or to announce
    int32_t cursor = 0;          // seat pointer of the multi-tick states; dealer marker seat
    int32_t playersAtStart = 0;  // seats in the hand when it started
    int32_t actorShown = -1;     // seat whose action is on show, -1 for none
    int32_t topCount = 0;        // contenders sharing the best hand
    int32_t spare = 0;           // kept in the saved game; read by nothing
    int32_t orbitMarker = 0;     // OrbitCount when last looked at
    std::array<HandValue, kSeatCount> handValues{};
    std::array<int32_t, kSeatCount> order{};     // contenders, best first
    std::array<int32_t, kSeatCount> winnings{};  // won by the contender at the same position
    int32_t winnerStack = 0;                     // stack of order[0] after the pot was paid
    std::wstring message;                        // the message line; empty shows nothing
    int32_t announcedSeat = 0;                   // seat of the single-seat flags (not saved)
};

using SeatPanels = std::array<SeatPanel, kSeatCount>;

class HandFlow : public HandFlowFields {
  public:
    HandFlow(Table& table, SeatPanels& panels, ChipPile& potPile, HandFlowHost& host)
        : table_(table), panels_(panels), potPile_(potPile), host_(host) {}
    HandFlow(const HandFlow&) = delete;
    HandFlow& operator=(const HandFlow&) = delete;

    HandFlowFields& Fields() { return *this; }
    const HandFlowFields& Fields() const { return *this; }

    // One step of the current state; the redraw flags for the table screen.
    uint32_t Step();

    // Who watches the hands besides the screen (nullptr: nobody, the usual case). Not owned.
    void SetObserver(HandObserver* observer) { observer_ = observer; }
    HandObserver* Observer() const { return observer_; }

    void SetMessage(std::wstring_view text) { message.assign(text); }
    void ClearMessage() { message.clear(); }
    bool HasMessage() const { return !message.empty(); }

    // The hand as the human sees it. The pot is paid when the hand is settled, before the
    // showdown is shown; until a seat's result is announced its stack reads as before the
    // payment, and until the results are all announced so does the pot. The table keeps the
    // paid amounts; only what is drawn waits.
    int32_t ShownChips(int32_t seat) const;
    int32_t ShownPot() const;

  private:
    uint32_t StepHandStart();
    uint32_t StepDealHoleCards();
    uint32_t StepBetting();
    uint32_t StepDealStreet();
    uint32_t StepShowdown();
    uint32_t StepRevealHands();
    uint32_t StepAnnounceResults();
    uint32_t StepHandEnd();
    uint32_t StepDealPressed();
    uint32_t Settle();
    void WipeActionTextsExceptAllIn();
    // From the settlement to the last result.
    bool PaymentUnannounced() const;
    int32_t WonBy(int32_t seat) const;
    int32_t SeatsInHand() const;

    Table& table_;
    SeatPanels& panels_;
    ChipPile& potPile_;
    HandFlowHost& host_;
    HandObserver* observer_ = nullptr;
    // The texts of a step are written here before the panel and the message line take them;
    // kept from step to step so that writing them allocates nothing.
    ActionTexts texts_;
};

// Step timer period in ms for a state: 150 / (speed + 1) while dealing hole cards with sound on,
// 250 / (speed + 1) with sound off, else 3000 / (speed + 1). A speed outside 0 to 3 counts as 1.
int32_t StepTimerPeriod(int32_t state, int32_t gameSpeed, int32_t soundOn);

}  // namespace quendal
