// The hand flow on a six-seat table, with a stand-in for the match that owns it: scripted
// opponents, fixed names, and a record of the sounds and counters the flow asked for.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/hand_flow.h"
#include "tests/engine/table_fixture.h"

namespace quendal::testing {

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
    void PlaySoundSlot(int32_t event, int32_t mode) override {
        sounds.emplace_back(event, mode);
        static const char kModes[] = "wbd";  // wait, background, deferred
        Log(std::to_string(event) + (mode >= 0 && mode <= 2 ? kModes[mode] : '?'));
    }
    void Count(FlowCounter counter) override {
        ++counts[static_cast<int>(counter)];
        static const char* const kNames[] = {"HandsPlayed",       "FlopsSeen", "TurnsSeen",
                                             "RiversSeen",        "Showdowns", "WonAtShowdowns",
                                             "WonWithoutShowdown"};
        Log(std::string("+") + kNames[static_cast<int>(counter)]);
    }
    void MatchEnd() override { ++matchEnds; }
    bool Spectating() const override { return spectating; }
    bool TakeFirstBlindsMessage() override { return std::exchange(firstBlinds, false); }

    int32_t count(FlowCounter c) const { return counts[static_cast<int>(c)]; }

    // Sounds as event and mode ("11w": event 11, wait; "9d" deferred, "8b" background) and
    // counters ("+Showdowns"), in the order asked, separated by spaces.
    std::string log;
    void Log(const std::string& entry) { log += (log.empty() ? "" : " ") + entry; }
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
            table.SavedFields().seats[i].holeCards[0] = holes[i].first;
            table.SavedFields().seats[i].holeCards[1] = holes[i].second;
        }
        table.SavedFields().deck.count = static_cast<int32_t>(board.size());
        for (size_t k = 0; k < board.size(); ++k)
            table.SavedFields().deck.cards[board.size() - 1 - k] = board[k];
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
        int32_t sum = table.PotTotal();
        for (const Seat& s : table.Seats()) sum += s.chips;
        return sum;
    }
};

}  // namespace quendal::testing
