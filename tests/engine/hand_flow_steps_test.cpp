// Whole hands step by step: after each tick, the sounds and counters the flow asked of the match
// in that tick and where the chips lie (the pot pile and each seat's bet pile).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hand_flow.h"
#include "tests/engine/flow_fixture.h"

namespace quendal {
namespace {

using testing::Choice;
using testing::FlowFixture;
using testing::MakeCard;

// What happens before and in a tick: the human's move (as the match's buttons apply it) comes
// before the tick; in the tick, the opponent whose turn it is checks or calls, or folds.
enum class Move { Tick, Fold, Call, CallThenFold, RaiseThenFold, AllInThenFold };

struct Row {
    Move move;
    const char* log;    // the host's log of the tick, "turn" added when the human is asked next
    const char* piles;  // "pot | bet piles of seats 0 to 5" after the tick
};

// The blinds and the three folds to the human on the button, which every hand below opens with.
const std::vector<Row> kToTheHuman = {
    {Move::Tick, "3w", "0 | 0 5 0 0 0 0"},  // Ann posts the small blind
    {Move::Tick, "3w", "0 | 0 5 10 0 0 0"},   {Move::Fold, "2w", "0 | 0 5 10 0 0 0"},  // Cat folds
    {Move::Fold, "2w", "0 | 0 5 10 0 0 0"},   {Move::Fold, "2w", "0 | 0 5 10 0 0 0"},
    {Move::Tick, "turn", "0 | 0 5 10 0 0 0"},
};

struct StepsFixture : FlowFixture {
    // Deals the hole cards, then plays the rows one tick each.
    void Play(const std::vector<Row>& rows) {
        while (flow.state != FlowState::Betting) flow.Step();
        int tick = 0;
        for (const Row& row : rows) {
            ++tick;
            const bool fold = row.move == Move::Fold || row.move == Move::CallThenFold ||
                              row.move == Move::RaiseThenFold || row.move == Move::AllInThenFold;
            HumanMoves(row.move);
            host.script = {fold ? Choice::Fold : Choice::CheckCall};
            host.log.clear();
            const uint32_t flags = flow.Step();
            if (flags & Redraw::HumanTurn) host.Log("turn");
            EXPECT_EQ(host.log, row.log) << "tick " << tick;
            EXPECT_EQ(Piles(), row.piles) << "tick " << tick;
        }
    }

    // What the match's buttons do to the table and the human's bet pile.
    void HumanMoves(Move move) {
        ChipPile& pile = panels[0].betPile;
        int32_t amount = 0;
        switch (move) {
            case Move::Call:
            case Move::CallThenFold:
                amount = table.AmountToCall();
                table.ApplyAction(Action{CallAction, amount});
                break;
            case Move::RaiseThenFold:
                amount = table.MinimumRaise();
                table.ApplyAction(Action{RaiseAction, amount});
                break;
            case Move::AllInThenFold:
                amount = table.Seats()[0].chips;
                table.GoAllIn();
                break;
            default:
                break;
        }
        pile.amount += amount;
    }

    std::string Piles() const {
        std::string text = std::to_string(potPile.amount) + " |";
        for (const SeatPanel& panel : panels) text += " " + std::to_string(panel.betPile.amount);
        return text;
    }
};

std::vector<Row> Join(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(StepsFixture, TheHumanTakesThePotWithoutAShowdown) {
    Play(Join(kToTheHuman, {
                               {Move::CallThenFold, "2w", "5 | 10 0 10 0 0 0"},  // Ann's 5 go in
                               {Move::Tick, "4w", "5 | 10 0 10 0 0 0"},          // Bob checks
                               {Move::Tick, "", "5 | 10 0 10 0 0 0"},            // round over
                               {Move::Tick, "+FlopsSeen", "25 | 0 0 0 0 0 0"},
                               {Move::Tick, "4w", "25 | 0 0 0 0 0 0"},
                               {Move::Tick, "turn", "25 | 0 0 0 0 0 0"},
                               {Move::RaiseThenFold, "2w", "35 | 0 0 0 0 0 0"},  // and settled
                               {Move::Tick, "11w 5w +WonWithoutShowdown", "35 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "35 | 0 0 0 0 0 0"},
                           }));
    EXPECT_EQ(flow.state, FlowState::AwaitDeal);
    EXPECT_EQ(table.Seats()[0].chips, 515);  // 20 put in, 35 won
}

TEST_F(StepsFixture, TheHumanWinsAtTheShowdown) {
    // You hold two kings, Bob a queen and a jack; the board pairs nobody.
    PinCards({{MakeCard(1, 0), MakeCard(1, 1)},
              {MakeCard(7, 0), MakeCard(12, 1)},
              {MakeCard(2, 2), MakeCard(3, 3)},
              {MakeCard(6, 0), MakeCard(6, 1)},
              {MakeCard(6, 2), MakeCard(6, 3)},
              {MakeCard(5, 2), MakeCard(5, 3)}},
             {MakeCard(0, 0), MakeCard(4, 1), MakeCard(8, 2), MakeCard(10, 3), MakeCard(11, 0)});
    std::vector<Row> rows = Join(kToTheHuman, {
                                                  {Move::CallThenFold, "2w", "5 | 10 0 10 0 0 0"},
                                                  {Move::Tick, "4w", "5 | 10 0 10 0 0 0"},
                                                  {Move::Tick, "", "5 | 10 0 10 0 0 0"},
                                              });
    // Flop, turn and river: Bob checks, then the human; the river's last check settles.
    for (const char* street : {"+FlopsSeen", "+TurnsSeen", "+RiversSeen"}) {
        rows = Join(rows, {
                              {Move::Tick, street, "25 | 0 0 0 0 0 0"},
                              {Move::Tick, "4w", "25 | 0 0 0 0 0 0"},
                              {Move::Tick, "turn", "25 | 0 0 0 0 0 0"},
                              {Move::Call, "", "25 | 0 0 0 0 0 0"},
                          });
    }
    Play(Join(rows, {
                        {Move::Tick, "+Showdowns 10w", "25 | 0 0 0 0 0 0"},
                        {Move::Tick, "", "25 | 0 0 0 0 0 0"},  // Bob shows
                        {Move::Tick, "", "25 | 0 0 0 0 0 0"},  // You show
                        {Move::Tick, "", "25 | 0 0 0 0 0 0"},  // Bob loses
                        {Move::Tick, "11w 5w +WonAtShowdowns", "25 | 0 0 0 0 0 0"},
                        {Move::Tick, "", "25 | 0 0 0 0 0 0"},
                    }));
    EXPECT_EQ(flow.state, FlowState::AwaitDeal);
    EXPECT_EQ(table.Seats()[0].chips, 515);
}

TEST_F(StepsFixture, TheHumanAllInLosesAndIsEliminated) {
    table.SavedFields().seats[0].chips = 30;
    // You hold seven-deuce, Bob two aces; the board helps neither.
    PinCards({{MakeCard(7, 0), MakeCard(12, 1)},
              {MakeCard(0, 2), MakeCard(5, 3)},
              {MakeCard(0, 0), MakeCard(0, 1)},
              {MakeCard(3, 0), MakeCard(4, 1)},
              {MakeCard(3, 2), MakeCard(4, 2)},
              {MakeCard(3, 3), MakeCard(4, 3)}},
             {MakeCard(1, 0), MakeCard(2, 1), MakeCard(9, 2), MakeCard(10, 3), MakeCard(11, 0)});
    Play(Join(kToTheHuman, {
                               {Move::AllInThenFold, "2w", "5 | 30 0 10 0 0 0"},
                               {Move::Tick, "3w", "5 | 30 0 30 0 0 0"},  // Bob calls 20
                               {Move::Tick, "", "5 | 30 0 30 0 0 0"},
                               // Nobody can bet: the streets follow one another.
                               {Move::Tick, "+FlopsSeen", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "+TurnsSeen", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "+RiversSeen", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "+Showdowns 10w", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},  // Bob wins
                               {Move::Tick, "14w 15w", "65 | 0 0 0 0 0 0"},
                               {Move::Tick, "", "65 | 0 0 0 0 0 0"},
                           }));
    EXPECT_EQ(flow.message, L"You are eliminated");
    EXPECT_EQ(flow.state, FlowState::AwaitDeal);
    EXPECT_EQ(table.Seats()[0].chips, 0);
}

}  // namespace
}  // namespace quendal
