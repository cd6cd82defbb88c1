/*
 * Drives the hand flow tick by tick on a six-seat table and checks, after a step, the redraw flags
 * it returned, the state it moved to, the message, the seat panels and the chips. Each fixture
 * test starts from a new match in the hand-start state; opponents take their moves from the host's
 * script, while the human's move is applied to the table by the test between two steps. Some tests
 * skip the play and set the state or the saved fields directly to reach a rare situation. The last
 * two tests need no table: they check the timer periods and the set of valid state codes.
 */
#include "engine/hand_flow.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/flow_fixture.h"

namespace quendal {
namespace {

using testing::Choice;
using testing::FixedClock;
using testing::FlowFixture;
using testing::MakeCard;

// The first step opens the hand without dealing, so the twelve cards take twelve further ticks.
// Dealing goes round twice, one card per seat each time, and the button on seat 0 is served last
// in both rounds.
TEST_F(FlowFixture, SixPlayersGetTwelveCardsOnePerTickFromTheSeatAfterTheButton) {
    uint32_t flags = flow.Step();
    EXPECT_EQ(flags, Redraw::RestartTimer | Redraw::SeatsAndBlinds | Redraw::Message);
    EXPECT_EQ(flow.message, L"Blinds are $5-$10");
    EXPECT_EQ(flow.state, FlowState::DealHoleCards);
    EXPECT_EQ(flow.cursor, 0);
    EXPECT_EQ(flow.playersAtStart, 6);
    EXPECT_EQ(host.count(FlowCounter::HandsPlayed), 1);

    std::vector<int32_t> dealtTo;
    for (int tick = 1; tick <= 12; ++tick) {
        ASSERT_EQ(flow.state, FlowState::DealHoleCards) << "tick " << tick;
        flags = flow.Step();
        EXPECT_EQ(flags, Redraw::SeatCards | Redraw::RestartTimer);
        // During the deal announcedSeat holds the seat that just got a card, which is how the
        // order can be recorded from outside. Later tests read the same field for the seat that
        // acted or won.
        dealtTo.push_back(flow.announcedSeat);
    }
    EXPECT_EQ(flow.state, FlowState::Betting);
    EXPECT_EQ(dealtTo, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));
    for (const SeatPanel& p : panels) EXPECT_EQ(p.cardsShown, 2);
    // One sound for the new hand and one for each of the twelve cards make 13, so index 12 is the
    // last card dealt.
    ASSERT_EQ(host.sounds.size(), 13u);
    EXPECT_EQ(host.sounds[0], std::make_pair(SoundEvent::NewHand, SoundMode::Wait));
    EXPECT_EQ(host.sounds[12], std::make_pair(SoundEvent::CardDealt, SoundMode::Wait));
}

// Blinds are reconsidered when a new group of six hands begins, at hands 7, 13, 97 and 103 here.
// The notice comes with that step even if the cap keeps the amount unchanged; the wording depends
// on whether the host still holds the first-notice flag.
TEST_F(FlowFixture, BlindsNoticeEverySixthHandAndOnlyTheFirstSaysAre) {
    struct Case {
        int32_t handBefore, bigBlindBefore, cap, increment;
        bool first;
        const wchar_t* expected;  // nullptr: no notice
    };
    // A raise adds the increment if the big blind is still below the cap, and the result is not
    // cut down to the cap: 4900 + 200 gives 5100 with a cap of 5000, and from then on it stays at
    // 5100. The small blind is half the big one, so 100 + 200 = 300 is announced as $150-$300.
    const Case cases[] = {
        {5, 10, 200, 10, false, nullptr},                      // hand 6: still 5-10, no notice
        {6, 10, 200, 10, true, L"Blinds are $10-$20"},         // a first notice of a match
        {6, 10, 200, 10, false, L"Blinds up to $10-$20"},      // hand 7 raises and announces
        {12, 200, 200, 10, false, L"Blinds up to $100-$200"},  // capped, still announced
        {6, 100, 5000, 200, false, L"Blinds up to $150-$300"},
        {96, 4900, 5000, 200, false, L"Blinds up to $2550-$5100"},  // passes the cap once
        {102, 5100, 5000, 200, false, L"Blinds up to $2550-$5100"},
    };
    for (const Case& c : cases) {
        // The four fields must be written before NextHand, because it advances the hand number and
        // works out the new big blind from them. One table serves all the cases, so nothing may be
        // left over from the case before.
        table.SavedFields().handNumber = c.handBefore;
        table.SavedFields().bigBlind = c.bigBlindBefore;
        table.SavedFields().blindCap = c.cap;
        table.SavedFields().blindIncrement = c.increment;
        table.NextHand();
        host.firstBlinds = c.first;
        // The old text is cleared first, so that HasMessage below speaks of this step alone.
        flow.ClearMessage();
        flow.state = FlowState::HandStart;
        const uint32_t flags = flow.Step();
        if (c.expected == nullptr) {
            EXPECT_FALSE(flags & Redraw::Message);
            EXPECT_FALSE(flow.HasMessage());
        } else {
            EXPECT_TRUE(flags & Redraw::Message);
            EXPECT_EQ(flow.message, c.expected) << "hand " << table.HandNumber();
        }
        // Taking the flag from the host also resets it. The row with first set to true is the one
        // that puts this to the test, since in the others the flag is false from the start.
        EXPECT_FALSE(host.firstBlinds && c.expected) << "the first notice clears the flag";
    }
}

// When the last fold leaves a single player, the flow settles within that tick instead of waiting
// for another one. The next step names the winner and the one after it ends the hand, with no
// showdown in between.
TEST_F(FlowFixture, EveryoneFoldingToTheBigBlindEndsTheHandInTheSameTick) {
    // Posting a blind takes nothing from the script, so the first three entries go to the seats
    // after the big blind.
    host.script = {Choice::Fold, Choice::Fold, Choice::Fold};  // seats 3, 4, 5
    uint32_t flags = StepUntilHumanOr(-1);
    ASSERT_TRUE(flags & Redraw::HumanTurn);
    EXPECT_EQ(table.CurrentSeat(), 0);
    EXPECT_EQ(flow.announcedSeat, 0);
    EXPECT_EQ(panels[1].GetActionText(), L" Small Blind");
    EXPECT_EQ(panels[2].GetActionText(), L" Big Blind");
    EXPECT_EQ(panels[3].GetActionText(), L" Fold");

    // The flow asks for the human's move through the HumanTurn flag and goes on from whatever the
    // table holds at the next step. The action must therefore be applied before Step is called
    // again.
    table.ApplyAction(Action{0, 0});  // the human folds
    host.script = {Choice::Fold};     // seat 1, the small blind
    flags = flow.Step();
    // The fold is shown with the settlement: its message and the folder's cards taken away.
    EXPECT_EQ(flags, Redraw::AllChips | Redraw::AllLabels | Redraw::Pot | Redraw::Message |
                         Redraw::SeatCards);
    EXPECT_EQ(flow.message, L"Ann folds");
    EXPECT_EQ(flow.announcedSeat, 1);
    EXPECT_EQ(flow.state, FlowState::AnnounceResults);
    EXPECT_EQ(flow.counter, 1);
    EXPECT_EQ(flow.topCount, 1);
    EXPECT_EQ(flow.order[0], 2);
    // The pot is the two blinds, 5 + 10 = 15. Bob had 500, posted 10 and gets the 15, which gives
    // the stack of 505 below. His stack is already worked out here, although his win is not
    // announced until the next tick.
    EXPECT_EQ(flow.winnings[0], 15);
    EXPECT_EQ(flow.winnerStack, 505);
    EXPECT_EQ(potPile.amount, 15);
    for (const SeatPanel& p : panels) {
        EXPECT_EQ(p.GetActionText(), L"");
        EXPECT_EQ(p.betPile.amount, 0);
    }

    flags = flow.Step();
    EXPECT_EQ(flags, Redraw::SeatResult | Redraw::SeatChips | Redraw::SeatLabel | Redraw::Message);
    EXPECT_EQ(flow.announcedSeat, 2);
    EXPECT_EQ(flow.message, L"Bob wins $15");
    EXPECT_EQ(panels[2].isWinner, 1);
    EXPECT_EQ(panels[2].revealCards, 0) << "an uncontested winner's cards stay hidden";
    EXPECT_EQ(panels[2].GetAmountText(), L"15");
    EXPECT_EQ(flow.state, FlowState::HandEnd);
    EXPECT_EQ(host.count(FlowCounter::Showdowns), 0);

    flags = flow.Step();
    EXPECT_EQ(flags, Redraw::DealButton | Redraw::AllChips | Redraw::StopTimer);
    EXPECT_EQ(flow.state, FlowState::AwaitDeal);
}

// Follows an all-in of 30 through to the next deal: the call, the board run out without further
// decisions, the reveals, the elimination, the payment and the entry in the finish order.
TEST_F(FlowFixture, AllInForLessThatLosesIsAnnouncedAsEliminated) {
    table.SavedFields().seats[1].chips = 30;
    // Ann (seat 1) holds 7-2, Bob (seat 2) two Aces; the board helps neither.
    PinCards({{MakeCard(0, 2), MakeCard(5, 3)},
              {MakeCard(7, 0), MakeCard(12, 1)},
              {MakeCard(0, 0), MakeCard(0, 1)},
              {MakeCard(3, 0), MakeCard(4, 1)},
              {MakeCard(3, 2), MakeCard(4, 2)},
              {MakeCard(3, 3), MakeCard(4, 3)}},
             {MakeCard(1, 0), MakeCard(2, 1), MakeCard(9, 2), MakeCard(10, 3), MakeCard(11, 0)});
    // Taken after Ann's stack is cut to 30 and before the first step, so the sum covers exactly
    // the chips this hand can move.
    const int32_t total = TotalChips();
    host.script = {Choice::Fold, Choice::Fold, Choice::Fold};  // seats 3, 4, 5
    ASSERT_TRUE(StepUntilHumanOr(-1) & Redraw::HumanTurn);
    table.ApplyAction(Action{0, 0});

    host.script = {Choice::AllIn, Choice::CheckCall};  // Ann all in for 25 more, Bob calls
    flow.Step();
    EXPECT_EQ(panels[1].GetActionText(), L" All In!");
    EXPECT_EQ(flow.message, L"Ann goes All In!");
    EXPECT_EQ(panels[1].betPile.amount, 30);
    EXPECT_EQ(host.sounds.back(), std::make_pair(SoundEvent::AllIn, SoundMode::Deferred));
    flow.Step();
    // Ann's bet is 30 in all and Bob already has his blind of 10 in, so the call costs him 20.
    EXPECT_EQ(flow.message, L"Bob calls $20");
    EXPECT_EQ(panels[2].GetActionText(), L" Call $20");

    // Nobody can bet any more: the streets follow one per tick until the river ends the hand.
    std::vector<std::wstring> messages;
    while (flow.state != FlowState::AwaitDeal) {
        const uint32_t flags = flow.Step();
        ASSERT_FALSE(flags & Redraw::HumanTurn);
        if (flags & Redraw::Message) messages.push_back(flow.message);
        // The sum is compared while the hand is still being played, when a chip is either in a
        // stack or in the table's pot. Settlement and what follows it are left out of the check.
        if (flow.state == FlowState::DealStreet || flow.state == FlowState::Betting) {
            EXPECT_EQ(TotalChips(), total);
        }
    }
    // The step that settles the river redraws the line it found (no decision was made in it).
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"Here comes The Flop", L"Here's The Turn",
                                                   L"The River", L"The River", L"Showdown",
                                                   L"Ann has  King high", L"Bob has  Pair of Aces",
                                                   L"Ann is eliminated", L"Bob wins $60"}));
    // Ann's 30 and Bob's 30 make the pot of 60; the folded seats had put nothing in. Bob ends with
    // 500 - 30 + 60 = 530.
    EXPECT_EQ(table.Seats()[1].chips, 0);
    EXPECT_EQ(table.Seats()[2].chips, 530);
    EXPECT_EQ(host.count(FlowCounter::Showdowns), 1);
    EXPECT_EQ(host.count(FlowCounter::FlopsSeen), 0) << "the human had folded";
    EXPECT_EQ(panels[1].revealCards, 1);
    EXPECT_EQ(panels[1].isWinner, 0);
    EXPECT_EQ(panels[2].isWinner, 1);

    // The next deal books Ann as out.
    flow.state = FlowState::DealPressed;
    // Ticks do not leave the waiting state by themselves, so the state is set by hand, as a press
    // on Deal would need. This step clears the table for the new hand: message, pot pile, cards,
    // results and hand texts.
    EXPECT_EQ(flow.Step(), Redraw::RepaintAll | Redraw::Message | Redraw::Pot | Redraw::AllLabels |
                               Redraw::AllCards | Redraw::AllChips);
    EXPECT_EQ(table.FinishCount(), 1);
    EXPECT_EQ(table.FinishOrder()[0], 1);
    EXPECT_FALSE(flow.HasMessage());
    EXPECT_EQ(potPile.amount, 0);
    for (const SeatPanel& p : panels) {
        EXPECT_EQ(p.cardsShown, 0);
        EXPECT_EQ(p.resultShown, 0);
        EXPECT_EQ(p.GetHandText(), L"");
    }
}

// Ordinary action texts are wiped when a new orbit of betting begins and again when a street is
// dealt. An all-in text outlives both, because that player will not act again, and goes when the
// hand is settled.
TEST_F(FlowFixture, AllInTextsSurviveTheWipesUntilTheHandIsSettled) {
    table.SavedFields().seats[3].chips = 100;
    host.script = {Choice::AllIn, Choice::CheckCall, Choice::MinRaise};  // seats 3, 4, 5
    ASSERT_TRUE(StepUntilHumanOr(-1) & Redraw::HumanTurn);
    EXPECT_EQ(panels[3].GetActionText(), L" All In!");
    EXPECT_EQ(panels[4].GetActionText(), L" Call $100");
    // Eve has to match Cat's 100 and raises by the minimum of 10, so she puts in 110. The panel
    // shows the 10 above the call, and the same 10 is what Dan must add later.
    EXPECT_EQ(panels[5].GetActionText(), L" Raise $10");
    // The human folds the way the table screen does it.
    table.ApplyAction(Action{0, 0});
    // ApplyAction changes the table but not the panel, so the text has to be set separately for
    // the wipe below to have something to remove.
    panels[0].SetActionText(std::wstring_view(L" Fold"));

    host.script = {Choice::Fold, Choice::Fold, Choice::CheckCall};  // seats 1, 2, then 4 again
    flow.Step();
    flow.Step();
    EXPECT_EQ(panels[0].GetActionText(), L" Fold") << "kept until the next orbit";
    const uint32_t flags = flow.Step();  // seat 4's second decision starts a new orbit
    EXPECT_TRUE(flags & Redraw::AllLabels);
    EXPECT_EQ(panels[0].GetActionText(), L"");
    EXPECT_EQ(panels[5].GetActionText(), L"");
    EXPECT_EQ(panels[3].GetActionText(), L" All In!");
    EXPECT_EQ(panels[4].GetActionText(), L" Call $10");

    EXPECT_EQ(flow.Step(), 0u);  // the round is complete
    EXPECT_EQ(flow.state, FlowState::DealStreet);
    EXPECT_EQ(flow.Step(), Redraw::ButtonsOff | Redraw::AllCards | Redraw::AllLabels | Redraw::Pot |
                               Redraw::Board | Redraw::Message);
    EXPECT_EQ(table.Street(), 1);
    EXPECT_EQ(panels[3].GetActionText(), L" All In!");
    EXPECT_EQ(panels[4].GetActionText(), L"");
    // The table counts a bet in its pot at once, while the pot pile gets the live bets when the
    // street is dealt. Both are now 335: 100 from Cat, 110 each from Dan and Eve, and the blinds
    // of 5 and 10.
    EXPECT_EQ(potPile.amount, table.PotTotal());

    while (flow.state == FlowState::Betting || flow.state == FlowState::DealStreet) flow.Step();
    // The script has run out, so Dan and Eve check every remaining street and the hand reaches a
    // real showdown.
    EXPECT_EQ(flow.state, FlowState::Showdown);
    for (const SeatPanel& p : panels) EXPECT_EQ(p.GetActionText(), L"");
}

TEST_F(FlowFixture, AnOpponentsRaiseShowsTheAmountAboveTheCall) {
    host.script = {Choice::MinRaise};  // seat 3 faces 10 and puts in 20
    // Stops as soon as Cat has acted, since the next step would replace the message and the last
    // sound. The limit leaves room for the 16 steps needed: one to open the hand, twelve cards,
    // two blinds and the raise.
    for (int i = 0; i < 20 && table.CurrentSeat() != 4; ++i) flow.Step();
    EXPECT_EQ(panels[3].GetActionText(), L" Raise $10");
    EXPECT_EQ(flow.message, L"Cat raises $10");
    EXPECT_EQ(panels[3].betPile.amount, 20);
    EXPECT_EQ(host.sounds.back(), std::make_pair(SoundEvent::Chips, SoundMode::Wait));
}

// With no chips left the human is out, but five opponents still have some, so the match goes on
// and Deal is offered in both cases. The question itself is left out for a human who is already
// watching.
TEST_F(FlowFixture, TheEliminationQuestionIsAskedOnlyWhileNotSpectating) {
    table.SavedFields().seats[0].chips = 0;
    for (bool spectating : {false, true}) {
        host.spectating = spectating;
        flow.state = FlowState::HandEnd;
        const uint32_t flags = flow.Step();
        EXPECT_EQ(flow.state, FlowState::AwaitDeal);
        EXPECT_TRUE(flags & Redraw::DealButton);
        EXPECT_EQ((flags & Redraw::Eliminated) != 0, !spectating);
    }
    EXPECT_EQ(host.matchEnds, 0);
}

// With one stack left there is no further hand to deal: the flow goes idle instead of waiting for
// Deal, and the host hears of the end once.
TEST_F(FlowFixture, AFinishedMatchEndsAtHandEnd) {
    for (int s = 1; s < kSeatCount; ++s) table.SavedFields().seats[s].chips = 0;
    flow.state = FlowState::HandEnd;
    EXPECT_EQ(flow.Step(), Redraw::GameOver | Redraw::StopTimer);
    EXPECT_EQ(host.matchEnds, 1);
    EXPECT_EQ(flow.state, FlowState::Idle);
}

TEST_F(FlowFixture, StageIntroStartsTheHand) {
    flow.state = FlowState::StageIntro;
    EXPECT_EQ(flow.Step(), Redraw::RestartTimer);
    EXPECT_EQ(flow.state, FlowState::HandStart);
}

// Between hands and after a match the step timer is stopped, but a panel closing, a resumed game
// or a trip to the menu can start it again: such ticks must leave the game exactly as it was
// (the finished hand's street is complete, and dealing it again would pay its pot twice).
TEST_F(FlowFixture, StrayTicksBetweenHandsAndAfterTheMatchChangeNothing) {
    // Holds copies of the values, not references into the table, so that a later change shows up
    // in the comparison.
    struct Snapshot {
        std::vector<int32_t> values;
        std::wstring message;
        bool operator==(const Snapshot&) const = default;
    };
    // Gathers stacks, pots, cards left, turn, button, flow position and bet piles in a fixed
    // order, so two snapshots can be compared element by element.
    const auto take = [&] {
        Snapshot s;
        for (const Seat& seat : table.Seats()) {
            s.values.insert(s.values.end(), {seat.chips, seat.folded ? 1 : 0, seat.out ? 1 : 0});
        }
        for (int32_t amount : table.SavedFields().potAmounts) s.values.push_back(amount);
        s.values.insert(
            s.values.end(),
            {table.PotTotal(), table.PotCount(), table.Street(), table.Board().count,
             table.GetDeck().count, table.HandNumber(), table.CurrentSeat(), table.Button(),
             potPile.amount, flow.state, flow.counter, flow.cursor, host.matchEnds});
        for (const SeatPanel& p : panels) s.values.push_back(p.betPile.amount);
        s.message = flow.message;
        return s;
    };

    // Everyone calls before the flop; on the flop seat 1 bets and everyone folds to it, so the
    // finished hand stops on a complete street before the river.
    host.script = {Choice::CheckCall, Choice::CheckCall, Choice::CheckCall, Choice::CheckCall,
                   Choice::CheckCall, Choice::MinRaise,  Choice::Fold,      Choice::Fold,
                   Choice::Fold,      Choice::Fold};
    // The human calls before the flop and folds on it. The script holds five calls for the first
    // round, then Ann's bet and the four folds of seats 2 to 5.
    for (int i = 0; i < 200 && flow.state != FlowState::AwaitDeal; ++i) {
        if (flow.Step() & Redraw::HumanTurn) {
            table.ApplyAction(table.Street() == 0 ? Action{1, table.AmountToCall()} : Action{0, 0});
        }
    }
    ASSERT_EQ(flow.state, FlowState::AwaitDeal);
    ASSERT_EQ(table.Street(), 1);
    ASSERT_TRUE(table.StreetComplete());
    const Snapshot awaiting = take();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(flow.Step(), 0u) << "tick " << i;
    EXPECT_TRUE(take() == awaiting) << "a tick while waiting for Deal changed the game";

    // The match over: the last hand's street is complete as well.
    for (int s = 1; s < kSeatCount; ++s) table.SavedFields().seats[s].chips = 0;
    // Setting the state back to the hand's end with one stack left finishes the match without
    // playing it out.
    flow.state = FlowState::HandEnd;
    ASSERT_EQ(flow.Step(), Redraw::GameOver | Redraw::StopTimer);
    ASSERT_EQ(flow.state, FlowState::Idle);
    const Snapshot over = take();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(flow.Step(), 0u) << "tick " << i;
    EXPECT_TRUE(take() == over) << "a tick after the match changed the game";
}

// Dealing a card uses a much shorter period than the other states, and a different one with sound
// off. The other states tested give values that depend on speed alone.
TEST(HandFlowTimer, PeriodsBySpeedAndSound) {
    struct Case {
        int32_t state, speed, sound, period;
    };
    // The values fit a base divided by speed + 1 and rounded down: 150 / 4 gives 37, 250 / 3 gives
    // 83 and 3000 / 4 gives 750. A speed of 9 is out of range and gives the same period as speed
    // 1.
    const Case cases[] = {
        {FlowState::DealHoleCards, 0, 1, 150}, {FlowState::DealHoleCards, 3, 1, 37},
        {FlowState::DealHoleCards, 2, 0, 83},  {FlowState::DealHoleCards, 3, 0, 62},
        {FlowState::Betting, 0, 1, 3000},      {FlowState::Betting, 3, 0, 750},
        {FlowState::HandStart, 1, 1, 1500},    {FlowState::Betting, 9, 1, 1500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepTimerPeriod(c.state, c.speed, c.sound), c.period)
            << c.state << " " << c.speed << " " << c.sound;
    }
}

TEST(HandFlowStates, OnlyTheTwelveCodesAreStates) {
    int valid = 0;
    // The range runs past both ends of the codes, so a check that accepts too much raises the
    // count. Codes 6 and 8 are gaps inside the range, which a plain bounds test would let through.
    for (int32_t code = -2; code < 20; ++code) valid += IsFlowState(code) ? 1 : 0;
    EXPECT_EQ(valid, 12);
    EXPECT_FALSE(IsFlowState(6));
    EXPECT_FALSE(IsFlowState(8));
}

}  // namespace
}  // namespace quendal
