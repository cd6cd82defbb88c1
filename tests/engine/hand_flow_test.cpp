#include "engine/hand_flow.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/table_fixture.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::MakeCard;

enum class Choice { Fold, CheckCall, MinRaise, AllIn };

// Stands in for the match: scripted opponents, fixed names, and a log of what the flow asked.
class FakeHost : public HandFlowHost {
  public:
    std::deque<Choice> script;  // opponents' choices in turn order; CheckCall once it runs out
    std::vector<std::pair<int32_t, int32_t>> sounds;
    int32_t counts[7] = {};
    int32_t matchEnds = 0;
    bool spectating = false;
    bool firstBlinds = true;

    bool DecideForOpponent(Table& table, Action& action) override {
        Choice choice = Choice::CheckCall;
        if (!script.empty()) {
            choice = script.front();
            script.pop_front();
        }
        // Like a real opponent: a call or raise it cannot afford becomes an all-in.
        if (choice == Choice::AllIn ||
            (choice != Choice::Fold && !table.CanCheck() && !table.CanCall())) {
            table.GoAllIn();
            return true;
        }
        if (choice == Choice::MinRaise && table.CanRaise()) {
            action = {2, table.MinimumRaise()};
        } else if (choice == Choice::Fold) {
            action = {0, 0};
        } else {
            action = {1, table.AmountToCall()};
        }
        table.ApplyAction(action);
        return false;
    }
    std::wstring_view NameOfSeat(int32_t seat) const override {
        static const wchar_t* const kNames[] = {L"You", L"Ann", L"Bob", L"Cat", L"Dan", L"Eve"};
        return kNames[seat];
    }
    void PlaySoundSlot(int32_t event, int32_t mode) override { sounds.emplace_back(event, mode); }
    void Count(FlowCounter counter) override { ++counts[static_cast<int>(counter)]; }
    void MatchEnd() override { ++matchEnds; }
    bool Spectating() const override { return spectating; }
    bool TakeFirstBlindsMessage() override { return std::exchange(firstBlinds, false); }

    int32_t count(FlowCounter c) const { return counts[static_cast<int>(c)]; }
};

// A six-seat Local Bar table whose first hand was dealt with the button on seat 0.
struct FlowFixture : ::testing::Test {
    FixedClock clock{1234};
    Table table;
    SeatPanels panels;
    ChipPile potPile;
    FakeHost host;
    HandFlow flow{table, panels, potPile, host};

    void SetUp() override {
        table.NewMatch();
        flow.state = FlowState::HandStart;
    }

    // Pins the hole cards of every seat and the five board cards still to come.
    void PinCards(const std::vector<std::pair<Card, Card>>& holes, const std::vector<Card>& board) {
        for (size_t i = 0; i < holes.size(); ++i) {
            table.seats[i].holeCards[0] = holes[i].first;
            table.seats[i].holeCards[1] = holes[i].second;
        }
        table.deck.count = static_cast<int32_t>(board.size());
        for (size_t k = 0; k < board.size(); ++k) table.deck.cards[board.size() - 1 - k] = board[k];
    }

    // Steps until the flow asks for the human or leaves the given state set; returns the flags
    // of the last step.
    uint32_t StepUntilHumanOr(int32_t stopState, int limit = 200) {
        uint32_t flags = 0;
        for (int i = 0; i < limit; ++i) {
            flags = flow.Step();
            if (flags & Redraw::HumanTurn) return flags;
            if (flow.state == stopState) return flags;
        }
        ADD_FAILURE() << "flow did not reach state " << stopState;
        return flags;
    }

    int32_t TotalChips() const {
        int32_t sum = table.potTotal;
        for (const Seat& s : table.seats) sum += s.chips;
        return sum;
    }
};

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
        dealtTo.push_back(flow.announcedSeat);
    }
    EXPECT_EQ(flow.state, FlowState::Betting);
    EXPECT_EQ(dealtTo, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));
    for (const SeatPanel& p : panels) EXPECT_EQ(p.cardsShown, 2);
    ASSERT_EQ(host.sounds.size(), 13u);
    EXPECT_EQ(host.sounds[0], std::make_pair(0, SoundMode::Wait));
    EXPECT_EQ(host.sounds[12], std::make_pair(1, SoundMode::Wait));
}

TEST_F(FlowFixture, BlindsNoticeEverySixthHandAndOnlyTheFirstSaysAre) {
    struct Case {
        int32_t handBefore, bigBlindBefore, cap, increment;
        bool first;
        const wchar_t* expected;  // nullptr: no notice
    };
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
        table.handNumber = c.handBefore;
        table.bigBlind = c.bigBlindBefore;
        table.blindCap = c.cap;
        table.blindIncrement = c.increment;
        table.NextHand();
        host.firstBlinds = c.first;
        flow.ClearMessage();
        flow.state = FlowState::HandStart;
        const uint32_t flags = flow.Step();
        if (c.expected == nullptr) {
            EXPECT_FALSE(flags & Redraw::Message);
            EXPECT_FALSE(flow.HasMessage());
        } else {
            EXPECT_TRUE(flags & Redraw::Message);
            EXPECT_EQ(flow.message, c.expected) << "hand " << table.handNumber;
        }
        EXPECT_FALSE(host.firstBlinds && c.expected) << "the first notice clears the flag";
    }
}

TEST_F(FlowFixture, EveryoneFoldingToTheBigBlindEndsTheHandInTheSameTick) {
    host.script = {Choice::Fold, Choice::Fold, Choice::Fold};  // seats 3, 4, 5
    uint32_t flags = StepUntilHumanOr(-1);
    ASSERT_TRUE(flags & Redraw::HumanTurn);
    EXPECT_EQ(table.currentSeat, 0);
    EXPECT_EQ(flow.announcedSeat, 0);
    EXPECT_EQ(panels[1].GetActionText(), L" Small Blind");
    EXPECT_EQ(panels[2].GetActionText(), L" Big Blind");
    EXPECT_EQ(panels[3].GetActionText(), L" Fold");

    table.ApplyAction(Action{0, 0});  // the human folds
    host.script = {Choice::Fold};     // seat 1, the small blind
    flags = flow.Step();
    EXPECT_EQ(flags, Redraw::AllChips | Redraw::AllLabels | Redraw::Pot);
    EXPECT_EQ(flow.state, FlowState::AnnounceResults);
    EXPECT_EQ(flow.counter, 1);
    EXPECT_EQ(flow.topCount, 1);
    EXPECT_EQ(flow.order[0], 2);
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

TEST_F(FlowFixture, AllInForLessThatLosesIsAnnouncedAsEliminated) {
    table.seats[1].chips = 30;
    // Ann (seat 1) holds 7-2, Bob (seat 2) two Aces; the board helps neither.
    PinCards({{MakeCard(0, 2), MakeCard(5, 3)},
              {MakeCard(7, 0), MakeCard(12, 1)},
              {MakeCard(0, 0), MakeCard(0, 1)},
              {MakeCard(3, 0), MakeCard(4, 1)},
              {MakeCard(3, 2), MakeCard(4, 2)},
              {MakeCard(3, 3), MakeCard(4, 3)}},
             {MakeCard(1, 0), MakeCard(2, 1), MakeCard(9, 2), MakeCard(10, 3), MakeCard(11, 0)});
    const int32_t total = TotalChips();
    host.script = {Choice::Fold, Choice::Fold, Choice::Fold};  // seats 3, 4, 5
    ASSERT_TRUE(StepUntilHumanOr(-1) & Redraw::HumanTurn);
    table.ApplyAction(Action{0, 0});

    host.script = {Choice::AllIn, Choice::CheckCall};  // Ann all in for 25 more, Bob calls
    flow.Step();
    EXPECT_EQ(panels[1].GetActionText(), L" All In!");
    EXPECT_EQ(flow.message, L"Ann goes All In!");
    EXPECT_EQ(panels[1].betPile.amount, 30);
    EXPECT_EQ(host.sounds.back(), std::make_pair(9, SoundMode::Deferred));
    flow.Step();
    EXPECT_EQ(flow.message, L"Bob calls $20");
    EXPECT_EQ(panels[2].GetActionText(), L" Call $20");

    // Nobody can bet any more: the streets follow one per tick until the river ends the hand.
    std::vector<std::wstring> messages;
    while (flow.state != FlowState::AwaitDeal) {
        const uint32_t flags = flow.Step();
        ASSERT_FALSE(flags & Redraw::HumanTurn);
        if (flags & Redraw::Message) messages.push_back(flow.message);
        if (flow.state == FlowState::DealStreet || flow.state == FlowState::Betting) {
            EXPECT_EQ(TotalChips(), total);
        }
    }
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"Here comes The Flop", L"Here's The Turn",
                                                   L"The River", L"Showdown", L"Ann has  King high",
                                                   L"Bob has  Pair of Aces", L"Ann is eliminated",
                                                   L"Bob wins $60"}));
    EXPECT_EQ(table.seats[1].chips, 0);
    EXPECT_EQ(table.seats[2].chips, 530);
    EXPECT_EQ(host.count(FlowCounter::Showdowns), 1);
    EXPECT_EQ(host.count(FlowCounter::FlopsSeen), 0) << "the human had folded";
    EXPECT_EQ(panels[1].revealCards, 1);
    EXPECT_EQ(panels[1].isWinner, 0);
    EXPECT_EQ(panels[2].isWinner, 1);

    // The next deal books Ann as out.
    flow.state = FlowState::DealPressed;
    EXPECT_EQ(flow.Step(), Redraw::RepaintAll | Redraw::Message | Redraw::Pot | Redraw::AllLabels |
                               Redraw::AllCards | Redraw::AllChips);
    EXPECT_EQ(table.finishCount, 1);
    EXPECT_EQ(table.finishOrder[0], 1);
    EXPECT_FALSE(flow.HasMessage());
    EXPECT_EQ(potPile.amount, 0);
    for (const SeatPanel& p : panels) {
        EXPECT_EQ(p.cardsShown, 0);
        EXPECT_EQ(p.resultShown, 0);
        EXPECT_EQ(p.GetHandText(), L"");
    }
}

TEST_F(FlowFixture, AllInTextsSurviveTheWipesUntilTheHandIsSettled) {
    table.seats[3].chips = 100;
    host.script = {Choice::AllIn, Choice::CheckCall, Choice::MinRaise};  // seats 3, 4, 5
    ASSERT_TRUE(StepUntilHumanOr(-1) & Redraw::HumanTurn);
    EXPECT_EQ(panels[3].GetActionText(), L" All In!");
    EXPECT_EQ(panels[4].GetActionText(), L" Call $100");
    EXPECT_EQ(panels[5].GetActionText(), L" Raise $10");
    // The human folds the way the table screen does it.
    table.ApplyAction(Action{0, 0});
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
    EXPECT_EQ(table.street, 1);
    EXPECT_EQ(panels[3].GetActionText(), L" All In!");
    EXPECT_EQ(panels[4].GetActionText(), L"");
    EXPECT_EQ(potPile.amount, table.potTotal);

    while (flow.state == FlowState::Betting || flow.state == FlowState::DealStreet) flow.Step();
    EXPECT_EQ(flow.state, FlowState::Showdown);
    for (const SeatPanel& p : panels) EXPECT_EQ(p.GetActionText(), L"");
}

TEST_F(FlowFixture, AnOpponentsRaiseShowsTheAmountAboveTheCall) {
    host.script = {Choice::MinRaise};  // seat 3 faces 10 and puts in 20
    for (int i = 0; i < 20 && table.currentSeat != 4; ++i) flow.Step();
    EXPECT_EQ(panels[3].GetActionText(), L" Raise $10");
    EXPECT_EQ(flow.message, L"Cat raises $10");
    EXPECT_EQ(panels[3].betPile.amount, 20);
    EXPECT_EQ(host.sounds.back(), std::make_pair(3, SoundMode::Wait));
}

TEST_F(FlowFixture, TheEliminationQuestionIsAskedOnlyWhileNotSpectating) {
    table.seats[0].chips = 0;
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

TEST_F(FlowFixture, AFinishedMatchEndsAtHandEnd) {
    for (int s = 1; s < kSeatCount; ++s) table.seats[s].chips = 0;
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

TEST(HandFlowTimer, PeriodsBySpeedAndSound) {
    struct Case {
        int32_t state, speed, sound, period;
    };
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
    for (int32_t code = -2; code < 20; ++code) valid += IsFlowState(code) ? 1 : 0;
    EXPECT_EQ(valid, 12);
    EXPECT_FALSE(IsFlowState(6));
    EXPECT_FALSE(IsFlowState(8));
}

}  // namespace
}  // namespace quendal
