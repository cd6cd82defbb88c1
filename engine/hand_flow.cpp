/*
 * Runs one hand of poker as a state machine driven by a timer: Step does one small piece of work
 * for the current state, picks the next state and returns flags saying what to redraw and whether
 * the timer restarts or stops. Betting and street dealing alternate until the hand is over; then
 * Settle pays the pot at once, and the steps after it only reveal and announce what was paid.
 * Until a seat's result is announced, ShownChips holds its winnings back from the display. The
 * steps share cursor (the seat last visited) and counter (cards dealt, later seats still to show),
 * so each phase must set both before the next relies on them.
 */
#include "engine/hand_flow.h"

#include <algorithm>
#include <climits>

#include "engine/chip_math.h"
#include "engine/messages.h"

namespace quendal {

namespace {

bool ValidSeat(int32_t seat) {
    return seat >= 0 && seat < kSeatCount;
}

// Bet piles and the pot pile are kept beside the table's own stacks and potTotal, so moving one
// pays nobody. The amount is added before the source is emptied, or it would be lost.
void MovePile(ChipPile& from, ChipPile& to) {
    AddClamped(to.amount, from.amount);
    from.Empty(true);
}

}  // namespace

// States are held as plain integers, so a number that names no step can be told apart here before
// it is used.
bool IsFlowState(int32_t state) {
    switch (state) {
        case FlowState::Idle:
        case FlowState::HandStart:
        case FlowState::DealHoleCards:
        case FlowState::Betting:
        case FlowState::DealStreet:
        case FlowState::Showdown:
        case FlowState::RevealHands:
        case FlowState::AnnounceResults:
        case FlowState::HandEnd:
        case FlowState::AwaitDeal:
        case FlowState::DealPressed:
        case FlowState::StageIntro:
            return true;
        default:
            return false;
    }
}

// True while the current hand's pot is still unpaid, including the intro that leads into
// HandStart. Idle, AwaitDeal and DealPressed lie between hands and give false.
bool BeforeSettlement(int32_t state) {
    return state == FlowState::HandStart || state == FlowState::DealHoleCards ||
           state == FlowState::Betting || state == FlowState::DealStreet ||
           state == FlowState::StageIntro;
}

namespace {

// A period at speeds 0 to 3: ms / (speed + 1), divided once here rather than at every step.
constexpr std::array<int32_t, 4> BySpeed(int32_t ms) {
    // Integer division drops the remainder: 250 ms gives 250, 125, 83 and 62.
    return {ms / 1, ms / 2, ms / 3, ms / 4};
}

constexpr std::array<int32_t, 4> kDealingWithSound = BySpeed(150);
constexpr std::array<int32_t, 4> kDealingSilent = BySpeed(250);
constexpr std::array<int32_t, 4> kOtherSteps = BySpeed(3000);

}  // namespace

// Milliseconds until the next step. Dealing hole cards has its own short periods because each step
// there shows a single card; with sound on at speed 2 that is 150 / 3 = 50 ms, against 1000 ms for
// other steps.
int32_t StepTimerPeriod(int32_t state, int32_t gameSpeed, int32_t soundOn) {
    // The speed indexes four-entry arrays, so a value outside 0 to 3 falls back to 1 instead of
    // reading past them.
    if (gameSpeed < 0 || gameSpeed > 3) gameSpeed = 1;
    const size_t speed = static_cast<size_t>(gameSpeed);
    if (state == FlowState::DealHoleCards) {
        return soundOn ? kDealingWithSound[speed] : kDealingSilent[speed];
    }
    return kOtherSteps[speed];
}

// Settle has already moved the chips in these three states, but the player has not yet been told
// every result.
bool HandFlow::PaymentUnannounced() const {
    return state == FlowState::Showdown || state == FlowState::RevealHands ||
           state == FlowState::AnnounceResults;
}

int32_t HandFlow::WonBy(int32_t seat) const {
    // An uncontested pot has its one winner first; a shared one has every contender's share
    // (the rest of `winnings` is zero then).
    const int32_t count = table_.AllButOneFolded() ? 1 : kSeatCount;
    // Adds up every place the seat holds in order, in 64 bits so the sum cannot overflow before it
    // is clamped.
    int64_t won = 0;
    for (int32_t p = 0; p < count; ++p) {
        if (order[p] == seat) won += winnings[p];
    }
    return static_cast<int32_t>(std::clamp<int64_t>(won, 0, INT32_MAX));
}

// The stack to display. A seat paid 600 that now holds 1500 shows 900 until its own result is
// announced, so the numbers do not give the winner away early.
int32_t HandFlow::ShownChips(int32_t seat) const {
    if (seat < 0 || seat >= kSeatCount) return 0;
    const int32_t chips = table_.seats[seat].chips;
    if (!PaymentUnannounced() || panels_[seat].resultShown != 0) return chips;
    return chips - WonBy(seat);
}

// The pot to display. For a contested pot the winnings are added back until the last announcement
// is done; the figure does not shrink as single seats are announced.
int32_t HandFlow::ShownPot() const {
    if (!PaymentUnannounced() || table_.AllButOneFolded()) return table_.potTotal;
    int64_t pot = table_.potTotal;
    for (int32_t seat = 0; seat < kSeatCount; ++seat) pot += WonBy(seat);
    return static_cast<int32_t>(std::clamp<int64_t>(pot, 0, INT32_MAX));
}

// Counts by the folded flag alone, so a seat out of the match must carry that flag too; otherwise
// dealing and revealing would run too many steps.
int32_t HandFlow::SeatsInHand() const {
    int32_t n = 0;
    for (const Seat& seat : table_.seats) n += seat.folded ? 0 : 1;
    return n;
}

// An all-in label outlives the betting round because that seat has no chips left to act with.
// Settle clears it with all the others.
void HandFlow::WipeActionTextsExceptAllIn() {
    for (SeatPanel& panel : panels_) {
        if (!panel.ActionTextContains(kPanelAllIn)) panel.SetActionText(std::wstring_view());
    }
}

uint32_t HandFlow::Step() {
    switch (state) {
        case FlowState::HandStart:
            return StepHandStart();
        case FlowState::DealHoleCards:
            return StepDealHoleCards();
        case FlowState::Betting:
            return StepBetting();
        case FlowState::DealStreet:
            return StepDealStreet();
        case FlowState::Showdown:
            return StepShowdown();
        case FlowState::RevealHands:
            return StepRevealHands();
        case FlowState::AnnounceResults:
            return StepAnnounceResults();
        case FlowState::HandEnd:
            return StepHandEnd();
        case FlowState::DealPressed:
            return StepDealPressed();
        case FlowState::StageIntro:
            // The intro takes one timer period and does no work of its own.
            state = FlowState::HandStart;
            return Redraw::RestartTimer;
        default:
            // Idle and AwaitDeal: no hand is running. The timer is stopped here, but a panel
            // closing or a resumed game can start it again; such a tick must change nothing
            // (the finished hand's street may be complete, and dealing it would pay the pot
            // a second time).
            return 0;
    }
}

uint32_t HandFlow::StepHandStart() {
    if (observer_) observer_->HandStarted(table_);
    host_.PlaySoundSlot(SoundEvent::NewHand, SoundMode::Wait);
    host_.Count(FlowCounter::HandsPlayed);
    // Fixed for the whole deal: StepDealHoleCards stops after two cards for each of these seats.
    playersAtStart = SeatsInHand();
    orbitMarker = 0;
    counter = 0;
    spare = 0;
    // Dealing looks for the next seat from here, so the first card goes to the seat after the
    // button.
    cursor = table_.button;
    uint32_t flags = Redraw::RestartTimer | Redraw::SeatsAndBlinds;
    if (table_.BlindsNoticeDue()) {
        const bool first = host_.TakeFirstBlindsMessage();
        BlindsNotice(message, first, table_.bigBlind);
        flags |= Redraw::Message;
    }
    state = FlowState::DealHoleCards;
    return flags;
}

uint32_t HandFlow::StepDealHoleCards() {
    const int32_t next = table_.NextLive(cursor);
    if (!ValidSeat(next)) {
        // Nobody to deal to (only reachable from a damaged saved game): go on to the betting.
        state = FlowState::Betting;
        return Redraw::RestartTimer;
    }
    cursor = next;
    // Only the number of cards on show grows here; no card is drawn from the deck.
    panels_[cursor].cardsShown += 1;
    actorShown = -1;
    host_.PlaySoundSlot(SoundEvent::CardDealt, SoundMode::Wait);
    AddClamped(counter, 1);
    // With 4 players the eighth card ends the deal: two rounds of one card each.
    if (counter >= 2 * playersAtStart) state = FlowState::Betting;
    announcedSeat = cursor;
    return Redraw::SeatCards | Redraw::RestartTimer;
}

uint32_t HandFlow::StepBetting() {
    // Checked before anyone is asked to act, since an action taken between two steps may have
    // ended the hand.
    if (table_.HandOver()) return Settle();

    uint32_t flags = 0;
    // Read before posting: the post commits chips and passes the turn, after which neither this
    // test nor currentSeat would describe the poster.
    const bool smallBlind = table_.SmallBlindDue();
    if (smallBlind || table_.BigBlindDue()) {
        const int32_t seat = table_.currentSeat;
        Seat& poster = table_.seats[seat];
        actorShown = seat;
        const int32_t amount = table_.AmountToCall();
        // The post is capped at the stack, so the chips really paid are measured from the
        // difference. A seat with 30 chips owing a blind of 50 adds 30 to its pile.
        const int32_t before = poster.chips;
        if (smallBlind) {
            table_.PostSmallBlind(amount);
        } else {
            table_.PostBigBlind(amount);
        }
        SeatPanel& panel = panels_[seat];
        panel.SetActionText(smallBlind ? kPanelSmallBlind : kPanelBigBlind);
        BlindPostedMessage(message, host_.NameOfSeat(seat), seat == 0, !smallBlind);
        AddClamped(panel.betPile.amount, int64_t{before} - poster.chips);
        if (observer_) observer_->BlindPosted(table_, seat, before - poster.chips, !smallBlind);
        host_.PlaySoundSlot(SoundEvent::Chips, SoundMode::Wait);
        announcedSeat = seat;
        flags = Redraw::Pot | Redraw::SeatChips | Redraw::SeatLabel | Redraw::Message;
    } else {
        if (table_.StreetComplete()) {
            // When nobody can bet any more, betting and dealing alternate through here until the
            // river, where HandOver leads to Settle instead.
            state = FlowState::DealStreet;
            return 0;
        }
        // The number of times the seat to act has already acted on this street. When it changes,
        // the turn has come round again and the labels of the previous round are stale. The big
        // blind's option counts as 0, so it wipes nothing.
        const int32_t orbit = table_.OrbitCount();
        if (orbit != orbitMarker) {
            orbitMarker = orbit;
            WipeActionTextsExceptAllIn();
            flags |= Redraw::AllLabels;
        }
        const int32_t seat = table_.currentSeat;
        // Seat 0 is the human: the step only marks the turn and leaves the table untouched, so
        // repeated ticks change nothing until the action is applied elsewhere.
        if (seat == 0) {
            actorShown = 0;
            announcedSeat = 0;
            flags |= Redraw::HumanTurn;
        } else if (ValidSeat(seat)) {
            actorShown = seat;
            // Stack, amount to call and the right to check must be taken now, because the decision
            // below also plays the action and moves the turn on.
            const int32_t stackBefore = table_.seats[seat].chips;
            const int32_t toCall = table_.AmountToCall();
            const bool couldCheck = table_.CanCheck();
            Action action;
            const bool allIn = host_.DecideForOpponent(table_, action);
            // A refused action leaves the turn where it was: nothing happened to record.
            if (observer_ && table_.currentSeat != seat) {
                observer_->ActionTaken(table_, seat, stackBefore - table_.seats[seat].chips);
            }
            DescribeAction(texts_, host_.NameOfSeat(seat), false, action.kind, action.amount,
                           toCall, couldCheck, allIn);
            SeatPanel& panel = panels_[seat];
            panel.SetActionText(texts_.panel);
            SetMessage(texts_.message);
            // An all-in is reported by the return value, so it takes precedence over whatever kind
            // the action holds.
            const bool folded = !allIn && action.kind == FoldAction;
            if (allIn) {
                host_.PlaySoundSlot(SoundEvent::Chips, SoundMode::Wait);
                host_.PlaySoundSlot(SoundEvent::AllIn, SoundMode::Deferred);
                // Going all in puts in the whole earlier stack; action.amount is not used for it.
                AddClamped(panel.betPile.amount, stackBefore);
            } else if (folded) {
                host_.PlaySoundSlot(SoundEvent::Fold, SoundMode::Wait);
                MovePile(panel.betPile, potPile_);
            } else if (action.kind == CallAction && action.amount == 0) {
                host_.PlaySoundSlot(SoundEvent::Check, SoundMode::Wait);
            } else {
                host_.PlaySoundSlot(SoundEvent::Chips, SoundMode::Wait);
                AddClamped(panel.betPile.amount, action.amount);
            }
            announcedSeat = seat;
            flags |= Redraw::Pot | Redraw::SeatLabel | Redraw::Message |
                     (folded ? Redraw::SeatCards : Redraw::SeatChips);
        }
    }
    // A fold that leaves one seat, or the last action on the river, is settled in this same step.
    if (table_.HandOver()) return Settle();
    return flags;
}

// Pays the pot once and sets up the steps that announce it. Leaving the Betting state here is what
// keeps a later tick from paying again.
uint32_t HandFlow::Settle() {
    for (SeatPanel& panel : panels_) {
        MovePile(panel.betPile, potPile_);
        panel.SetActionText(std::wstring_view());
    }
    actorShown = -1;
    if (observer_) observer_->PotAboutToBePaid(table_);
    if (table_.AllButOneFolded()) {
        topCount = 1;
        // Only the first entry of order and winnings is written on this path, which is why WonBy
        // reads just one place then.
        table_.AwardUncontested(&order[0], &winnings[0]);
        counter = 1;
    } else {
        counter = SeatsInHand();
        // The order is fixed: ranking fills the hand values and the seat order, splitting turns
        // them into winnings, and paying uses both.
        const int32_t contenders = table_.RankContenders(handValues.data(), order.data());
        table_.SplitPots(handValues.data(), order.data(), contenders, winnings.data(), &topCount);
        table_.PayWinnings(order.data(), winnings.data(), contenders);
    }
    // Revealing and announcing both walk the seats from the button; an uncontested pot skips
    // straight to the announcement.
    cursor = table_.button;
    state = counter == 1 ? FlowState::AnnounceResults : FlowState::Showdown;
    // Taken after the payment, so it includes what the first winner has just received.
    winnerStack = ValidSeat(order[0]) ? table_.seats[order[0]].chips : 0;
    if (observer_) observer_->PotPaid(table_, *this);
    return Redraw::AllChips | Redraw::AllLabels | Redraw::Pot;
}

uint32_t HandFlow::StepDealStreet() {
    for (SeatPanel& panel : panels_) MovePile(panel.betPile, potPile_);
    WipeActionTextsExceptAllIn();
    table_.NextStreet();
    if (observer_) observer_->StreetDealt(table_);
    // Action counts are compared per street, so the marker starts again at 0 with it.
    orbitMarker = 0;
    const Seat& human = table_.seats[0];
    // The statistics count a street only if the human is still in the hand to see it.
    if (!human.out && !human.folded) {
        if (table_.street == 1) host_.Count(FlowCounter::FlopsSeen);
        if (table_.street == 2) host_.Count(FlowCounter::TurnsSeen);
        if (table_.street == 3) host_.Count(FlowCounter::RiversSeen);
    }
    StreetMessage(message, table_.street);
    if (table_.street == 1) counter = 0;
    state = FlowState::Betting;
    return Redraw::ButtonsOff | Redraw::AllCards | Redraw::AllLabels | Redraw::Pot | Redraw::Board |
           Redraw::Message;
}

uint32_t HandFlow::StepShowdown() {
    SetMessage(kShowdownMessage);
    state = FlowState::RevealHands;
    host_.Count(FlowCounter::Showdowns);
    host_.PlaySoundSlot(SoundEvent::Showdown, SoundMode::Wait);
    return Redraw::Message;
}

uint32_t HandFlow::StepRevealHands() {
    const int32_t next = table_.NextInHand(cursor);
    if (ValidSeat(next)) {
        cursor = next;
        SeatPanel& panel = panels_[cursor];
        // handValues is indexed by seat, while order and winnings are indexed by place.
        DescribeHand(texts_.panel, handValues[cursor]);
        panel.SetHandText(texts_.panel);
        panel.revealCards = 1;
        RevealMessage(message, host_.NameOfSeat(cursor), cursor == 0, panel.GetHandText());
        announcedSeat = cursor;
    }
    // Counts down even when no seat was found, so the reveal always ends.
    AddClamped(counter, -1);
    if (counter <= 0) {
        // Loads the same walk again for the announcements: 3 contenders take three reveal steps,
        // then three result steps.
        counter = table_.AllButOneFolded() ? 1 : SeatsInHand();
        cursor = table_.button;
        state = FlowState::AnnounceResults;
    }
    return Redraw::SeatLabel | Redraw::SeatCards | Redraw::Message;
}

uint32_t HandFlow::StepAnnounceResults() {
    const int32_t next = table_.NextInHand(cursor);
    if (ValidSeat(next)) cursor = next;
    if (ValidSeat(cursor)) {
        const int32_t seat = cursor;
        const bool human = seat == 0;
        const bool uncontested = table_.AllButOneFolded();
        int32_t position = -1;
        // Only the first topCount places count as winners; any other seat takes the branch below.
        for (int32_t p = 0; p < topCount && p < kSeatCount; ++p) {
            if (order[p] == seat) {
                position = p;
                break;
            }
        }
        SeatPanel& panel = panels_[seat];
        const std::wstring_view name = host_.NameOfSeat(seat);
        if (position >= 0) {
            const int32_t amount = winnings[position];
            if (human) {
                host_.PlaySoundSlot(SoundEvent::HumanWins, SoundMode::Wait);
                host_.PlaySoundSlot(SoundEvent::HumanWinsAfter, SoundMode::Wait);
                host_.Count(uncontested ? FlowCounter::WonWithoutShowdown
                                        : FlowCounter::WonAtShowdowns);
            }
            panel.isWinner = 1;
            // From here on ShownChips gives this seat's real stack, winnings included.
            panel.resultShown = 1;
            // A winner whom nobody called keeps the cards hidden.
            panel.revealCards = uncontested ? 0 : 1;
            panel.SetAmountText(amount);
            WinMessage(message, name, human, amount);
        } else {
            const Seat& record = table_.seats[seat];
            // The pot is already paid, so an empty stack here means the seat is finished; one
            // already marked out is not reported as eliminated again.
            if (record.chips <= 0 && !record.out) {
                EliminatedMessage(message, name, human);
                if (human) {
                    host_.PlaySoundSlot(SoundEvent::HumanOut, SoundMode::Wait);
                    host_.PlaySoundSlot(SoundEvent::HumanOutAfter, SoundMode::Wait);
                }
            } else {
                LoseMessage(message, name, human);
            }
            panel.revealCards = 1;
            panel.isWinner = 0;
            panel.resultShown = 1;
        }
        announcedSeat = seat;
    }
    AddClamped(counter, -1);
    if (counter <= 0) state = FlowState::HandEnd;
    return Redraw::SeatResult | Redraw::SeatChips | Redraw::SeatLabel | Redraw::Message;
}

uint32_t HandFlow::StepHandEnd() {
    actorShown = -1;
    if (table_.MatchOver()) {
        host_.MatchEnd();
        // The match may not have been active (nothing to book); the hand is over either way.
        state = FlowState::Idle;
        return Redraw::GameOver | Redraw::StopTimer;
    }
    // Step does nothing in this state; the next hand begins only once the state is set to
    // DealPressed.
    state = FlowState::AwaitDeal;
    const uint32_t flags = Redraw::DealButton | Redraw::AllChips | Redraw::StopTimer;
    // The elimination notice is for a human without chips who is not already watching as a
    // spectator.
    if (table_.seats[0].chips > 0 || host_.Spectating()) return flags;
    return flags | Redraw::Eliminated;
}

uint32_t HandFlow::StepDealPressed() {
    potPile_.Empty(true);
    for (SeatPanel& panel : panels_) {
        panel.betPile.Empty(true);
        panel.SetActionText(std::wstring_view());
        // Dealing counts this up from its present value, so last hand's cards must be cleared
        // first.
        panel.cardsShown = 0;
        panel.ResetResult();
    }
    ClearMessage();
    table_.NextHand();
    state = FlowState::HandStart;
    return Redraw::RepaintAll | Redraw::Message | Redraw::Pot | Redraw::AllLabels |
           Redraw::AllCards | Redraw::AllChips;
}

}  // namespace quendal
