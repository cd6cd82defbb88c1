/*
 * Plays whole matches with no screen, taking the place of both the table screen and the human, and
 * audits the table as it goes. Play runs one match, or tournament stages for as long as they are
 * won, and PlayMatch alternates between stepping the hand flow and acting for seat 0. Each step or
 * human move is followed by the chip checks, the sound flush and the optional trace, in that
 * order. A broken rule is counted and noted but does not stop play by itself. While a runner lives
 * it supplies the tick source, so time is simulated and advances only with the steps.
 */
#include "progress/match_runner.h"

#include <string_view>

#include "ai/decisions.h"
#include "ai/seats.h"
#include "common/utf8.h"
#include "engine/hand_flow.h"
#include "engine/seam.h"

namespace quendal {

namespace {

// The human's stand-in for the "ai" policy: neither tight nor loose, reads the table now and
// then, bluffs a little.
constexpr OpponentProfile kHumanStandIn = {L"You", 0, 0, 6, 5, 3};

// Caps the stored texts only; the violation count keeps rising past it.
constexpr size_t kMaxNotes = 20;

std::string Number(int64_t n) {
    return std::to_string(n);
}

}  // namespace

// Words match exactly, in lower case. On any other word the answer is false and policy keeps its
// value.
bool ParseHumanPolicy(const std::string& word, HumanPolicy& policy) {
    if (word == "call") {
        policy = HumanPolicy::Call;
    } else if (word == "fold") {
        policy = HumanPolicy::Fold;
    } else if (word == "allin") {
        policy = HumanPolicy::AllIn;
    } else if (word == "ai") {
        policy = HumanPolicy::Ai;
    } else {
        return false;
    }
    return true;
}

// The seed is the clock's first value. The tick source keeps a plain pointer to this runner, so
// the destructor has to unregister it.
MatchRunner::MatchRunner(Match& match, HumanPolicy policy, uint32_t seed)
    : match_(match), policy_(policy), now_(seed) {
    SetTickSource(&MatchRunner::TickOf, this);
}

MatchRunner::~MatchRunner() {
    SetTickSource(nullptr, nullptr);
}

uint32_t MatchRunner::TickOf(void* self) {
    return static_cast<MatchRunner*>(self)->now_;
}

void MatchRunner::Violation(const std::string& what) {
    ++violations_;
    if (notes_.size() < kMaxNotes) {
        notes_.push_back("hand " + Number(match_.table.handNumber) + ": " + what);
    }
}

std::vector<MatchOutcome> MatchRunner::Play(int32_t venue) {
    std::vector<MatchOutcome> outcomes;
    // A venue number doubles as the start kind, the tournament's included; anything outside the
    // range gives an empty list.
    if (venue < 0 || venue > kTournamentRecord) return outcomes;
    int32_t kind = venue;
    for (;;) {
        outcomes.push_back(PlayMatch(kind));
        // A single game stops after one outcome. A tournament adds one per stage, the last being
        // the stage that did not lead on to another.
        if (venue != kTournamentRecord || !outcomes.back().stageWon) break;
        kind = kStartNextStage;
    }
    return outcomes;
}

MatchOutcome MatchRunner::PlayMatch(int32_t kind) {
    MatchOutcome outcome;
    match_.StartMatch(kind);
    match_.FlushSound();  // the screen's repaint flushes
    outcome.venue = match_.gameLevel;
    outcome.stage = match_.tournament == 1 ? match_.gameLevel + 1 : 0;
    // The sum that CheckChips holds the table to for the whole match, so it must be set after
    // StartMatch and before the first step.
    totalChips_ = kSeatCount * match_.table.startingChips;
    // hands_ keeps counting across matches, so the limit and the outcome use the difference from
    // here.
    const int64_t handsBefore = hands_;

    for (;;) {
        // Ends a match that would otherwise loop forever; the outcome then stays unfinished.
        if (hands_ - handsBefore > kHandLimit) {
            Violation("the match did not end within " + Number(kHandLimit) + " hands");
            break;
        }
        uint32_t flags = StepOnce();
        if (flags & Redraw::HumanTurn) {
            flags = HumanDecides();
            // Zero means that no action was taken, so stepping on would leave the human's turn
            // unanswered; the match is abandoned instead.
            if (flags == 0) {
                Violation("the human was asked to act but no action was open");
                break;
            }
            continue;
        }
        if (flags & Redraw::GameOver) {
            outcome.finished = true;
            break;
        }
        // The table screen marks the human as watching when it shows the question; the answer
        // is Yes, so the Deal button raised with it deals the next hand.
        if (flags & Redraw::Eliminated) match_.StartSpectating();
        if (flags & Redraw::DealButton) match_.PressDeal();
    }

    // Leaving the end-of-match panels books the match (nothing more when it was booked already).
    const bool nextStage = match_.LeaveTable();
    outcome.hands = static_cast<int32_t>(hands_ - handsBefore);
    // Read after LeaveTable, because booking the match is what sets the place.
    outcome.place = match_.LastPlace();
    outcome.winner = match_.table.finishOrder[5];
    outcome.winnerName = std::wstring(SeatName(match_.table, outcome.winner));
    // A match cut short never counts as a won stage, so Play does not start the next one.
    outcome.stageWon = outcome.finished && nextStage;
    CheckHandStart();  // the last eliminations are booked by now
    return outcome;
}

uint32_t MatchRunner::StepOnce() {
    Table& t = match_.table;
    const int32_t before = match_.flow.state;
    // The clock moves by the period of the state about to run. It is taken from the flow's own
    // timing, not Match::StepPeriod, so quick fold does not change the ticks.
    now_ += static_cast<uint32_t>(StepTimerPeriod(before, match_.gameSpeed, match_.soundOn));

    // A blind post must take the scheduled blind, or the whole stack when that is less.
    int32_t blindSeat = -1, blindDue = 0, chipsBefore = 0;
    // Seat, blind and stack are noted before the step, which may move the turn on and takes the
    // chips.
    if (before == FlowState::Betting && (t.SmallBlindDue() || t.BigBlindDue())) {
        blindSeat = t.currentSeat;
        blindDue = t.SmallBlindDue() ? t.bigBlind / 2 : t.bigBlind;
        chipsBefore = t.seats[blindSeat].chips;
    }

    const uint32_t flags = match_.Step();

    if (before == FlowState::HandStart) {
        ++hands_;
        if (trace_) {
            trace_("hand " + Number(t.handNumber) + ": blinds " + Number(t.bigBlind / 2) + "/" +
                   Number(t.bigBlind) + ", button " + ToUtf8(SeatName(t, t.button)) + " (seat " +
                   Number(t.button) + ")");
        }
        CheckHandStart();
    }
    if (blindSeat >= 0) {
        const int32_t posted = chipsBefore - t.seats[blindSeat].chips;
        // With a big blind of 20 the small blind is 10; a seat holding 6 chips must post 6, one
        // holding 50 must post 10.
        const int32_t expected = blindDue < chipsBefore ? blindDue : chipsBefore;
        if (posted != expected) {
            Violation("seat " + Number(blindSeat) + " posted " + Number(posted) +
                      " for a blind of " + Number(blindDue));
        }
    }
    CheckChips();
    // The screen flushes the deferred sound once it has drawn the step.
    match_.FlushSound();
    TraceMessage(flags);
    if (match_.flow.state == FlowState::HandEnd && before != FlowState::HandEnd) TraceHandEnd();
    return flags;
}

// An action that is not open answers 0 and changes nothing, so the next can be tried safely. Call
// goes all in when a call would leave no chips behind, and folds only as a last resort.
uint32_t MatchRunner::HumanDecides() {
    Table& t = match_.table;
    uint32_t flags = 0;
    switch (policy_) {
        case HumanPolicy::Call:
            flags = match_.HumanCheckOrCall();
            if (!flags) flags = match_.HumanAllIn();
            if (!flags) flags = match_.HumanFold();
            break;
        case HumanPolicy::Fold:
            // Folds only when something is owed; a free check is taken.
            flags = t.CanCheck() ? match_.HumanCheckOrCall() : match_.HumanFold();
            break;
        case HumanPolicy::AllIn:
            flags = match_.HumanAllIn();
            if (!flags) flags = match_.HumanCheckOrCall();
            if (!flags) flags = match_.HumanFold();
            break;
        case HumanPolicy::Ai: {
            // Decide on a copy, then make the same move through the human's own actions.
            Table scratch = t;
            Action action;
            // A true answer means all in; only otherwise does the action's kind decide the move.
            if (ChooseAction(kHumanStandIn, scratch, action)) {
                flags = match_.HumanAllIn();
            } else if (action.kind == FoldAction) {
                flags = match_.HumanFold();
            } else if (action.kind == CallAction) {
                flags = match_.HumanCheckOrCall();
            } else {
                flags = match_.HumanBetOrRaise(action.amount);
            }
            break;
        }
    }
    if (flags) {
        CheckChips();
        match_.FlushSound();
        TraceMessage(flags);
    }
    return flags;
}

void MatchRunner::CheckChips() {
    const Table& t = match_.table;
    int64_t chips = 0;
    for (int32_t s = 0; s < kSeatCount; ++s) {
        if (t.seats[s].chips < 0) Violation("seat " + Number(s) + " has negative chips");
        chips += t.seats[s].chips;
    }
    const int32_t state = match_.flow.state;
    // An uncontested pot is paid without emptying the pot (the next deal does that).
    const bool potPaidOut = !BeforeSettlement(state) && t.AllButOneFolded();
    // If seats hold 6000 in all after an uncontested pot of 300 was paid, potTotal still says 300;
    // adding it would count those chips twice and give 6300.
    const int64_t inPlay = chips + (potPaidOut ? 0 : t.potTotal);
    if (inPlay != totalChips_) {
        Violation("chips not conserved: " + Number(inPlay) + " in play of " + Number(totalChips_));
    }
    // Until settlement the drawn piles, the middle one plus each seat's bet, must add up to the
    // pot; afterwards they are not compared.
    if (BeforeSettlement(state)) {
        int64_t piles = match_.potPile.amount;
        for (const SeatPanel& panel : match_.panels) piles += panel.betPile.amount;
        if (piles != t.potTotal) {
            Violation("chip piles hold " + Number(piles) + " for a pot of " + Number(t.potTotal));
        }
    }
}

void MatchRunner::CheckHandStart() {
    const Table& t = match_.table;
    // The blinds are checked only when a hand has just been set up; the call at the end of a match
    // normally checks just the eliminations.
    if (match_.flow.state == FlowState::DealHoleCards) {
        const int32_t scheduled = ScheduledBigBlind(match_.gameLevel, t.handNumber);
        if (t.bigBlind != scheduled || t.betUnit != t.bigBlind) {
            Violation("big blind " + Number(t.bigBlind) + " where the schedule says " +
                      Number(scheduled));
        }
    }
    // The last seat standing is not counted as an elimination, so the count stays below the number
    // of seats. A bad count returns here, before it can drive the loop past the list.
    if (t.finishCount < 0 || t.finishCount >= kSeatCount) {
        Violation("finish order holds " + Number(t.finishCount) + " eliminations");
        return;
    }
    bool listed[kSeatCount] = {};
    for (int32_t i = 0; i < t.finishCount; ++i) {
        const int32_t seat = t.finishOrder[i];
        if (seat < 0 || seat >= kSeatCount) {
            Violation("finish order names seat " + Number(seat));
            continue;
        }
        if (listed[seat]) Violation("seat " + Number(seat) + " went out twice");
        listed[seat] = true;
        if (!t.seats[seat].out || t.seats[seat].chips != 0) {
            Violation("seat " + Number(seat) + " is back after going out");
        }
    }
    // The reverse check: the loop above proves that listed seats are out, this one that seats
    // which are out are listed.
    for (int32_t s = 0; s < kSeatCount; ++s) {
        if (t.seats[s].out && !listed[s]) Violation("seat " + Number(s) + " is out unbooked");
    }
}

void MatchRunner::TraceMessage(uint32_t flags) {
    // The flag marks a step that changed the message, so one left standing is not traced again.
    if (!trace_ || !(flags & Redraw::Message) || !match_.flow.HasMessage()) return;
    trace_("  " + ToUtf8(match_.flow.message));
}

// Called only on the step that enters HandEnd, so each hand's board, shown cards and stacks are
// traced once.
void MatchRunner::TraceHandEnd() {
    if (!trace_) return;
    const Table& t = match_.table;
    std::string board = "  board:";
    for (int32_t i = 0; i < t.board.count; ++i) board += " " + CardText(t.board.cards[i]);
    if (t.board.count == 0) board += " none";
    trace_(board);
    for (int32_t s = 0; s < kSeatCount; ++s) {
        const SeatPanel& panel = match_.panels[s];
        if (!panel.revealCards || panel.GetHandText().empty()) continue;
        trace_("  shown: " + ToUtf8(SeatName(t, s)) + " " + CardText(t.seats[s].holeCards[0]) +
               " " + CardText(t.seats[s].holeCards[1]) + "," + ToUtf8(panel.GetHandText()));
    }
    std::string stacks = "  stacks:";
    for (int32_t s = 0; s < kSeatCount; ++s) {
        stacks += " " + ToUtf8(SeatName(t, s)) + " " + Number(t.seats[s].chips);
        if (s + 1 < kSeatCount) stacks += ",";
    }
    trace_(stacks);
}

}  // namespace quendal
