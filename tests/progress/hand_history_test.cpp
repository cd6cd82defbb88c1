#include "progress/hand_history.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ai/decisions.h"
#include "ai/seats.h"
#include "common/utf8.h"
#include "progress/match.h"
#include "progress/paths.h"
#include "tests/progress/temp_dir.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::TempDir;

// 2025/03/01 12:00:00 UTC.
int64_t MarchFirst() {
    return 1740830400;
}

// ---------------------------------------------------------------------------------------------
// What the core played, read from the Table between steps (not through the observer hooks).

struct CoreHand {
    int32_t handNumber = 0;
    int32_t bigBlind = 0;
    int32_t button = -1;
    std::array<bool, kSeatCount> dealt{};
    std::array<int32_t, kSeatCount> stackBefore{};
    std::array<std::array<Card, 2>, kSeatCount> holes{};
    std::array<std::string, kSeatCount> names;
    // At the settlement.
    std::array<int32_t, kSeatCount> committed{};
    std::array<int32_t, kSeatCount> stackAfter{};
    std::array<bool, kSeatCount> folded{};
    std::vector<Card> board;
    bool settled = false;
};

// One Deal of a match played through the match's own steps and human actions.
class Recorder {
  public:
    explicit Recorder(Match& match) : match_(match) {}

    // Called before each step.
    void BeforeStep() {
        const Table& t = match_.table;
        if (match_.flow.state != FlowState::HandStart) return;
        CoreHand hand;
        hand.handNumber = t.handNumber;
        hand.bigBlind = t.bigBlind;
        hand.button = t.button;
        for (int32_t s = 0; s < kSeatCount; ++s) {
            hand.dealt[s] = !t.seats[s].out;
            hand.stackBefore[s] = t.seats[s].chips + t.seats[s].committed;
            hand.holes[s] = {t.seats[s].holeCards[0], t.seats[s].holeCards[1]};
            hand.names[s] = ToUtf8(SeatName(t, s));
        }
        hands.push_back(hand);
    }
    // Called after each step or human action, with the state it started from.
    void After(int32_t stateBefore) {
        const int32_t now = match_.flow.state;
        if (stateBefore != FlowState::Betting || hands.empty()) return;
        if (now != FlowState::Showdown && now != FlowState::AnnounceResults) return;
        CoreHand& hand = hands.back();
        const Table& t = match_.table;
        for (int32_t s = 0; s < kSeatCount; ++s) {
            hand.committed[s] = t.seats[s].committed;
            hand.stackAfter[s] = t.seats[s].chips;
            hand.folded[s] = t.seats[s].folded != 0;
        }
        hand.board.assign(t.board.cards, t.board.cards + t.board.count);
        hand.settled = true;
    }

    std::vector<CoreHand> hands;

  private:
    Match& match_;
};

// ---------------------------------------------------------------------------------------------
// The history read back the way a tracking tool reads it.

struct ParsedHand {
    std::vector<std::string> lines;
    int64_t number = 0;
    int64_t smallBlind = 0, bigBlind = 0;
    int32_t buttonSeat = 0;  // 1 to 6
    std::map<int32_t, std::string> seatNames;
    std::map<std::string, int64_t> stacks, putIn, collected, returned;
    std::map<std::string, std::string> shown;
    std::string dealt;
    std::vector<std::string> streetLines;  // the FLOP, TURN and RIVER lines
    std::string board;
    int64_t totalPot = -1;
    int32_t pots = 0;  // pots named in collected lines (pot, main pot, side pot, side pot-N)
    bool showdown = false;
    std::vector<std::string> summarySeats;
};

std::vector<ParsedHand> ParseHistory(const std::string& text) {
    static const std::regex header(
        R"(^[A-Za-z]+ Hand #(\d+):  Hold'em No Limit \((\d+)/(\d+)\) - )"
        R"(\d{4}/\d\d/\d\d \d?\d:\d\d:\d\d UTC \[\d{4}/\d\d/\d\d \d?\d:\d\d:\d\d ET\]$)");
    static const std::regex table(
        R"(^Table '(.+)' 6-max \(Play Money\) Seat #(\d) is the button$)");
    static const std::regex seat(R"(^Seat (\d): (.+) \((\d+) in chips\)$)");
    static const std::regex puts(
        R"(^(.+): (posts small blind|posts big blind|calls|bets) (\d+)( and is all-in)?$)");
    static const std::regex raises(R"(^(.+): raises (\d+) to (\d+)( and is all-in)?$)");
    static const std::regex quiet(R"(^(.+): (folds|checks|doesn't show hand)$)");
    static const std::regex dealt(R"(^Dealt to You \[(.+)\]$)");
    static const std::regex street(R"(^\*\*\* (FLOP|TURN|RIVER) \*\*\* .*$)");
    static const std::regex uncalled(R"(^Uncalled bet \((\d+)\) returned to (.+)$)");
    static const std::regex shows(R"(^(.+): shows \[(.+)\] \((.+)\)$)");
    static const std::regex collected(
        R"(^(.+) collected (\d+) from (pot|main pot|side pot|side pot-\d+)$)");
    static const std::regex total(
        R"(^Total pot (\d+)( Main pot \d+\.( Side pot \d+\.|( Side pot-\d+ \d+\.){2,}))? \| Rake 0$)");
    static const std::regex board(R"(^Board \[(.+)\]$)");
    static const std::regex summarySeat(R"(^Seat (\d): .+$)");

    std::vector<ParsedHand> hands;
    std::string body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.erase(0, 3);
    std::istringstream in(body);
    std::map<std::string, int64_t> onStreet;
    std::map<std::string, bool> potNames;
    bool summary = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            hands.emplace_back();
            hands.back().number = std::stoll(m[1]);
            hands.back().smallBlind = std::stoll(m[2]);
            hands.back().bigBlind = std::stoll(m[3]);
            onStreet.clear();
            potNames.clear();
            summary = false;
        }
        if (hands.empty()) {
            ADD_FAILURE() << "text before the first hand: " << line;
            continue;
        }
        ParsedHand& h = hands.back();
        h.lines.push_back(line);
        if (line.empty()) continue;
        if (line == "*** SUMMARY ***") {
            summary = true;
            h.pots = static_cast<int32_t>(potNames.size());
            continue;
        }
        if (summary) {
            if (std::regex_match(line, m, total)) {
                h.totalPot = std::stoll(m[1]);
            } else if (std::regex_match(line, m, board)) {
                h.board = m[1];
            } else if (std::regex_match(line, m, summarySeat)) {
                h.summarySeats.push_back(line);
            } else {
                ADD_FAILURE() << "unreadable summary line: " << line;
            }
            continue;
        }
        if (std::regex_match(line, m, header)) {
        } else if (std::regex_match(line, m, table)) {
            h.buttonSeat = std::stoi(m[2]);
        } else if (std::regex_match(line, m, seat)) {
            h.seatNames[std::stoi(m[1])] = m[2];
            h.stacks[m[2]] = std::stoll(m[3]);
        } else if (std::regex_match(line, m, puts)) {
            h.putIn[m[1]] += std::stoll(m[3]);
            onStreet[m[1]] += std::stoll(m[3]);
        } else if (std::regex_match(line, m, raises)) {
            const int64_t to = std::stoll(m[3]);
            h.putIn[m[1]] += to - onStreet[m[1]];
            onStreet[m[1]] = to;
        } else if (std::regex_match(line, m, quiet)) {
        } else if (line == "*** HOLE CARDS ***") {
        } else if (std::regex_match(line, m, dealt)) {
            h.dealt = m[1];
        } else if (std::regex_match(line, m, street)) {
            h.streetLines.push_back(line);
            onStreet.clear();
        } else if (std::regex_match(line, m, uncalled)) {
            h.returned[m[2]] += std::stoll(m[1]);
        } else if (line == "*** SHOW DOWN ***") {
            h.showdown = true;
        } else if (std::regex_match(line, m, shows)) {
            h.shown[m[1]] = m[2];
        } else if (std::regex_match(line, m, collected)) {
            h.collected[m[1]] += std::stoll(m[2]);
            potNames[m[3]] = true;
        } else {
            ADD_FAILURE() << "unreadable line: " << line;
        }
    }
    return hands;
}

std::string CardsOf(const std::vector<Card>& cards) {
    std::string text;
    for (const Card& card : cards) text += (text.empty() ? "" : " ") + CardText(card);
    return text;
}

// Checks every hand of the history against what the core played: every chip and every card.
void CheckAgainstCore(const std::vector<ParsedHand>& parsed, const std::vector<CoreHand>& core) {
    std::vector<const CoreHand*> played;
    for (const CoreHand& hand : core) {
        if (hand.dealt[0] && hand.settled) played.push_back(&hand);
    }
    ASSERT_EQ(parsed.size(), played.size()) << "one history hand for each hand the player played";
    for (size_t i = 0; i < parsed.size(); ++i) {
        const ParsedHand& h = parsed[i];
        const CoreHand& c = *played[i];
        SCOPED_TRACE("hand " + std::to_string(i) + " (the match's hand " +
                     std::to_string(c.handNumber) + ")\n" + [&] {
                         std::string all;
                         for (const std::string& line : h.lines) all += line + "\n";
                         return all;
                     }());
        if (i > 0) {
            EXPECT_GT(h.number, parsed[i - 1].number);
        }
        EXPECT_EQ(h.bigBlind, c.bigBlind);
        EXPECT_EQ(h.smallBlind, c.bigBlind / 2);
        EXPECT_EQ(h.buttonSeat, c.button + 1);

        // Seats, stacks and the chips: what each put in is what the table holds as committed,
        // and the stack moves by exactly what went in and came back.
        int64_t allIn = 0, collected = 0, returned = 0;
        int32_t dealtSeats = 0;
        for (int32_t s = 0; s < kSeatCount; ++s) {
            if (!c.dealt[s]) {
                EXPECT_EQ(h.seatNames.count(s + 1), 0u);
                continue;
            }
            ++dealtSeats;
            const std::string& name = c.names[s];
            ASSERT_EQ(h.seatNames.count(s + 1), 1u);
            EXPECT_EQ(h.seatNames.at(s + 1), name);
            EXPECT_EQ(h.stacks.at(name), c.stackBefore[s]);
            const int64_t in = h.putIn.count(name) ? h.putIn.at(name) : 0;
            const int64_t won = h.collected.count(name) ? h.collected.at(name) : 0;
            const int64_t back = h.returned.count(name) ? h.returned.at(name) : 0;
            EXPECT_EQ(in, c.committed[s]) << name;
            EXPECT_EQ(c.stackBefore[s] - in + won + back, c.stackAfter[s]) << name;
            allIn += in;
            collected += won;
            returned += back;
        }
        EXPECT_EQ(collected, h.totalPot) << "the collected amounts make up the pot";
        EXPECT_EQ(h.totalPot + returned, allIn) << "every chip put in is won or returned";
        EXPECT_EQ(static_cast<int32_t>(h.summarySeats.size()), dealtSeats);

        // The next hand of the same match starts from these stacks.
        if (i + 1 < parsed.size() && played[i + 1]->handNumber == c.handNumber + 1) {
            for (const auto& [name, stack] : parsed[i + 1].stacks) {
                const int64_t in = h.putIn.count(name) ? h.putIn.at(name) : 0;
                const int64_t won = h.collected.count(name) ? h.collected.at(name) : 0;
                const int64_t back = h.returned.count(name) ? h.returned.at(name) : 0;
                EXPECT_EQ(stack, h.stacks.at(name) - in + won + back) << name;
            }
        }

        // Cards: the player's, the board street by street, and every hand shown.
        EXPECT_EQ(h.dealt, CardsOf({c.holes[0][0], c.holes[0][1]}));
        EXPECT_EQ(h.board, CardsOf(c.board));
        const std::vector<Card>& b = c.board;
        std::vector<std::string> streets;
        if (b.size() >= 3) streets.push_back("*** FLOP *** [" + CardsOf({b[0], b[1], b[2]}) + "]");
        if (b.size() >= 4) {
            streets.push_back("*** TURN *** [" + CardsOf({b[0], b[1], b[2]}) + "] [" +
                              CardText(b[3]) + "]");
        }
        if (b.size() >= 5) {
            streets.push_back("*** RIVER *** [" + CardsOf({b[0], b[1], b[2], b[3]}) + "] [" +
                              CardText(b[4]) + "]");
        }
        EXPECT_EQ(h.streetLines, streets);
        int32_t contenders = 0;
        for (int32_t s = 0; s < kSeatCount; ++s) contenders += c.dealt[s] && !c.folded[s];
        EXPECT_EQ(h.showdown, contenders > 1);
        for (int32_t s = 0; s < kSeatCount; ++s) {
            const bool shows = contenders > 1 && c.dealt[s] && !c.folded[s];
            EXPECT_EQ(h.shown.count(c.names[s]), shows ? 1u : 0u) << c.names[s];
            if (shows) {
                EXPECT_EQ(h.shown.at(c.names[s]), CardsOf({c.holes[s][0], c.holes[s][1]}));
            }
        }
    }
}

std::string Slurp(const std::filesystem::path& file) {
    return testing::ReadAll(file);
}

// ---------------------------------------------------------------------------------------------
// A match whose opponents follow a script, so that a hand goes exactly where a case needs it.

enum class Move { CheckOrCall, Fold, AllIn, Bet };

struct Scripted {
    Move move = Move::CheckOrCall;
    int32_t amount = 0;  // Bet: the chips put in
};

class ScriptedMatch : public Match {
  public:
    ScriptedMatch() : Match(nullptr, Storage::NoFiles) {}

    std::array<std::deque<Scripted>, kSeatCount> script;

    bool DecideForOpponent(Table& target, Action& action) override {
        const Scripted step = Next(target.currentSeat, target);
        switch (step.move) {
            case Move::AllIn:
                target.GoAllIn();
                return true;
            case Move::Fold:
                action = Action{FoldAction, 0};
                break;
            case Move::Bet:
                action = Action{RaiseAction, step.amount};
                break;
            case Move::CheckOrCall:
                action = Action{CallAction, target.AmountToCall()};
                break;
        }
        target.ApplyAction(action);
        return false;
    }

    // The human's turn, through the match's own actions.
    uint32_t HumanMoves() {
        const Scripted step = Next(0, table);
        switch (step.move) {
            case Move::AllIn:
                return HumanAllIn();
            case Move::Fold:
                return HumanFold();
            case Move::Bet:
                return HumanBetOrRaise(step.amount);
            case Move::CheckOrCall:
                return HumanCheckOrCall();
        }
        return 0;
    }

  private:
    Scripted Next(int32_t seat, const Table& t) {
        std::deque<Scripted>& queue = script[seat];
        // Unscripted: check, else call, else fold.
        if (queue.empty())
            return Scripted{t.CanCheck() || t.CanCall() ? Move::CheckOrCall : Move::Fold};
        const Scripted step = queue.front();
        queue.pop_front();
        return step;
    }
};

Card C(const char* text) {
    static const std::string ranks = "AKQJT98765432";
    static const std::string suits = "cdhs";
    return Card{static_cast<int32_t>(suits.find(text[1])),
                static_cast<int32_t>(ranks.find(text[0])), 1};
}

// Every class of hand in the layout's words, the straights' ends (the wheel's Ace plays low)
// included, read from five cards by the core's own evaluator.
TEST(HandHistoryWords, EveryClassOfHandIsWordedAsTheLayoutWordsIt) {
    const struct {
        std::array<const char*, 5> cards;
        const char* words;
    } cases[] = {
        {{"As", "Ks", "Qs", "Js", "Ts"}, "a Royal Flush"},
        {{"5h", "4h", "3h", "2h", "Ah"}, "a straight flush, Ace to Five"},
        {{"9d", "8d", "7d", "6d", "5d"}, "a straight flush, Five to Nine"},
        {{"Qc", "Qd", "Qh", "Qs", "2c"}, "four of a kind, Queens"},
        {{"Kc", "Kd", "Kh", "4s", "4c"}, "a full house, Kings full of Fours"},
        {{"6c", "6d", "6h", "Ks", "Kc"}, "a full house, Sixes full of Kings"},
        {{"Ac", "9c", "7c", "4c", "2c"}, "a flush, Ace high"},
        {{"Ad", "Kc", "Qh", "Js", "Tc"}, "a straight, Ten to Ace"},
        {{"5d", "4c", "3h", "2s", "Ac"}, "a straight, Ace to Five"},
        {{"7c", "7d", "7h", "Ks", "2c"}, "three of a kind, Sevens"},
        {{"8c", "8d", "6h", "6s", "2c"}, "two pair, Eights and Sixes"},
        {{"2c", "2d", "Ah", "Ks", "Qc"}, "a pair of Deuces"},
        {{"Ac", "Jd", "8h", "5s", "3c"}, "high card Ace"},
        {{"7c", "5d", "4h", "3s", "2c"}, "high card Seven"},
    };
    for (const auto& c : cases) {
        Card five[5];
        for (int i = 0; i < 5; ++i) five[i] = C(c.cards[i]);
        EXPECT_EQ(HandText(EvaluateFive(five)), c.words) << c.cards[0] << " " << c.cards[1];
    }
}

struct Deal {
    std::array<int32_t, kSeatCount> stacks;
    std::array<std::array<const char*, 2>, kSeatCount> holes;
    std::array<const char*, 5> board;
};

struct HistoryFixture : ::testing::Test {
    FixedClock clock{20250301};
    TempDir dir;
    std::filesystem::path file = dir / "hands.txt";

    // Plays the match's current hand to its end: steps, the human's turns, the core recorded.
    static void PlayHand(ScriptedMatch& match, Recorder& recorder) {
        for (int32_t guard = 0; guard < 1000; ++guard) {
            const int32_t state = match.flow.state;
            if (state == FlowState::AwaitDeal || state == FlowState::Idle) return;
            recorder.BeforeStep();
            const uint32_t flags = match.Step();
            recorder.After(state);
            if (flags & Redraw::HumanTurn) {
                const uint32_t done = match.HumanMoves();
                ASSERT_NE(done, 0u) << "the script asked for a move that was not open";
                recorder.After(FlowState::Betting);
            }
        }
        FAIL() << "the hand did not end";
    }

    // The first hand of a Local Bar match, with the stacks and cards the case needs. The button
    // is the human's (seat 0): seat 1 posts the small blind of 5, seat 2 the big blind of 10,
    // and seat 3 acts first.
    std::vector<ParsedHand> PlayDeal(ScriptedMatch& match, const Deal& deal) {
        std::string error;
        EXPECT_TRUE(match.StartHandHistory(file, error, &MarchFirst)) << error;
        match.StartMatch(0);
        Table& t = match.table;
        EXPECT_EQ(t.button, 0);
        for (int32_t s = 0; s < kSeatCount; ++s) {
            t.seats[s].chips = deal.stacks[s];
            t.seats[s].holeCards[0] = C(deal.holes[s][0]);
            t.seats[s].holeCards[1] = C(deal.holes[s][1]);
        }
        for (int32_t i = 0; i < 5; ++i) t.deck.cards[t.deck.count - 1 - i] = C(deal.board[i]);
        Recorder recorder(match);
        PlayHand(match, recorder);
        const std::vector<ParsedHand> parsed = ParseHistory(Slurp(file));
        CheckAgainstCore(parsed, recorder.hands);
        return parsed;
    }
};

bool HasLine(const ParsedHand& hand, const std::string& line) {
    for (const std::string& l : hand.lines) {
        if (l == line) return true;
    }
    return false;
}

std::string Name(const Match& match, int32_t seat) {
    return ToUtf8(SeatName(match.table, seat));
}

// Three all in for different stacks: a main pot and two side pots, each won by another seat,
// and the human's bet above everyone else's comes back (the human keeps chips, so the board is
// dealt out with one seat still able to bet).
TEST_F(HistoryFixture, SidePotsGoToTheirWinnersAndAnUnmatchedBetComesBack) {
    ScriptedMatch match;
    match.script[3] = {{Move::AllIn}};
    match.script[4] = {{Move::Fold}};
    match.script[5] = {{Move::Fold}};
    match.script[0] = {{Move::Bet, 600}};
    match.script[1] = {{Move::AllIn}};
    match.script[2] = {{Move::AllIn}};
    const auto parsed = PlayDeal(
        match,
        {{700, 100, 200, 300, 500, 500},
         {{{"4d", "6s"}, {"Ah", "Ad"}, {"Kh", "Kd"}, {"Qh", "Qd"}, {"Tc", "Td"}, {"8c", "8s"}}},
         {"2c", "7d", "9h", "Js", "3c"}});
    ASSERT_EQ(parsed.size(), 1u);
    const ParsedHand& h = parsed[0];
    EXPECT_TRUE(HasLine(h, Name(match, 3) + ": raises 290 to 300 and is all-in"));
    EXPECT_TRUE(HasLine(h, "You: raises 300 to 600"));
    EXPECT_TRUE(HasLine(h, Name(match, 1) + ": calls 95 and is all-in"));
    // The unmatched part is returned before the board is dealt out.
    const auto uncalled =
        std::find(h.lines.begin(), h.lines.end(), "Uncalled bet (300) returned to You");
    ASSERT_NE(uncalled, h.lines.end());
    EXPECT_EQ(*(uncalled + 1), "*** FLOP *** [2c 7d 9h]");
    EXPECT_TRUE(HasLine(h, Name(match, 3) + " collected 200 from side pot-2"));
    EXPECT_TRUE(HasLine(h, Name(match, 2) + " collected 300 from side pot-1"));
    EXPECT_TRUE(HasLine(h, Name(match, 1) + " collected 400 from main pot"));
    EXPECT_TRUE(HasLine(h, "Total pot 900 Main pot 400. Side pot-1 300. Side pot-2 200. | Rake 0"));
    EXPECT_TRUE(HasLine(h, "Seat 1: You (button) showed [4d 6s] and lost with high card Jack"));
    EXPECT_TRUE(HasLine(h, "Seat 2: " + Name(match, 1) +
                               " (small blind) showed [Ah Ad] and won (400) with a pair of Aces"));
    EXPECT_TRUE(HasLine(h, "Seat 5: " + Name(match, 4) + " folded before Flop (didn't bet)"));
}

// A board straight shared three ways: the odd chips of each band of the pot go to the first
// sharer after the button, as the table pays them.
TEST_F(HistoryFixture, ASplitPotIsCollectedShareByShare) {
    ScriptedMatch match;
    match.script[3] = {{Move::CheckOrCall}, {Move::Fold}};
    match.script[4] = {{Move::Fold}};
    match.script[5] = {{Move::Fold}};
    match.script[1] = {{Move::CheckOrCall}, {Move::Bet, 10}};
    const auto parsed = PlayDeal(
        match,
        {{500, 500, 500, 500, 500, 500},
         {{{"As", "Ks"}, {"Ah", "Kd"}, {"Ac", "Kh"}, {"Qc", "Qd"}, {"Tc", "Td"}, {"8c", "8s"}}},
         {"2c", "3d", "4h", "5s", "6c"}});
    ASSERT_EQ(parsed.size(), 1u);
    const ParsedHand& h = parsed[0];
    EXPECT_TRUE(HasLine(h, Name(match, 1) + ": bets 10"));
    EXPECT_TRUE(HasLine(h, Name(match, 3) + ": folds"));
    // The bands of the blinds (5 and 5 more, four times each) leave two odd chips apiece.
    EXPECT_TRUE(HasLine(h, Name(match, 1) + " collected 26 from pot"));
    EXPECT_TRUE(HasLine(h, Name(match, 2) + " collected 22 from pot"));
    EXPECT_TRUE(HasLine(h, "You collected 22 from pot"));
    EXPECT_TRUE(HasLine(h, "Total pot 70 | Rake 0"));
    EXPECT_TRUE(HasLine(h, "You: shows [As Ks] (a straight, Deuce to Six)"));
    EXPECT_TRUE(HasLine(h, "Seat 4: " + Name(match, 3) + " folded on the Flop"));
}

// The human folds at once; the hand is still written to its end, as the others played it.
TEST_F(HistoryFixture, TheHumanFoldingBeforeTheFlopStillGetsTheWholeHand) {
    ScriptedMatch match;
    match.script[3] = {{Move::Bet, 30}};
    match.script[4] = {{Move::Fold}};
    match.script[5] = {{Move::Fold}};
    match.script[0] = {{Move::Fold}};
    match.script[1] = {{Move::Fold}};
    // The big blind calls, checks the flop and the turn, and bets the river into a fold.
    match.script[2] = {
        {Move::CheckOrCall}, {Move::CheckOrCall}, {Move::CheckOrCall}, {Move::Bet, 40}};
    match.script[3].insert(match.script[3].end(),
                           {{Move::CheckOrCall}, {Move::CheckOrCall}, {Move::Fold}});
    const auto parsed = PlayDeal(
        match,
        {{500, 500, 500, 500, 500, 500},
         {{{"7d", "2s"}, {"Ah", "Ad"}, {"Kh", "Kd"}, {"Qh", "Qd"}, {"Tc", "Td"}, {"8c", "8s"}}},
         {"2c", "7h", "9h", "Js", "3c"}});
    ASSERT_EQ(parsed.size(), 1u);
    const ParsedHand& h = parsed[0];
    EXPECT_TRUE(HasLine(h, "Dealt to You [7d 2s]"));
    EXPECT_TRUE(HasLine(h, Name(match, 3) + ": raises 20 to 30"));
    EXPECT_TRUE(HasLine(h, "You: folds"));
    EXPECT_TRUE(HasLine(h, Name(match, 2) + ": calls 20"));
    EXPECT_TRUE(HasLine(h, Name(match, 2) + ": bets 40"));
    EXPECT_TRUE(HasLine(h, "Uncalled bet (40) returned to " + Name(match, 2)));
    EXPECT_TRUE(HasLine(h, Name(match, 2) + " collected 65 from pot"));
    EXPECT_TRUE(HasLine(h, Name(match, 2) + ": doesn't show hand"));
    EXPECT_FALSE(h.showdown);
    EXPECT_TRUE(HasLine(h, "Seat 1: You (button) folded before Flop (didn't bet)"));
    EXPECT_TRUE(HasLine(h, "Seat 2: " + Name(match, 1) + " (small blind) folded before Flop"));
    EXPECT_TRUE(HasLine(h, "Seat 3: " + Name(match, 2) + " (big blind) collected (65)"));
    EXPECT_TRUE(HasLine(h, "Seat 4: " + Name(match, 3) + " folded on the River"));
}

// Everyone folds to the big blind: the small blind's call is all that was matched.
TEST_F(HistoryFixture, AWalkReturnsTheUnmatchedPartOfTheBigBlind) {
    ScriptedMatch match;
    for (int32_t s : {3, 4, 5, 0, 1}) match.script[s] = {{Move::Fold}};
    const auto parsed = PlayDeal(
        match,
        {{500, 500, 500, 500, 500, 500},
         {{{"7d", "2s"}, {"Ah", "Ad"}, {"Kh", "Kd"}, {"Qh", "Qd"}, {"Tc", "Td"}, {"8c", "8s"}}},
         {"2c", "7h", "9h", "Js", "3c"}});
    ASSERT_EQ(parsed.size(), 1u);
    const std::vector<std::string> tail(parsed[0].lines.end() - 12, parsed[0].lines.end());
    const std::string bb = Name(match, 2);
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "You: folds",
                        Name(match, 1) + ": folds",
                        "Uncalled bet (5) returned to " + bb,
                        bb + " collected 10 from pot",
                        "*** SUMMARY ***",
                        "Total pot 10 | Rake 0",
                        "Seat 1: You (button) folded before Flop (didn't bet)",
                        "Seat 2: " + Name(match, 1) + " (small blind) folded before Flop",
                        "Seat 3: " + bb + " (big blind) collected (10)",
                        "Seat 4: " + Name(match, 3) + " folded before Flop (didn't bet)",
                        "Seat 5: " + Name(match, 4) + " folded before Flop (didn't bet)",
                        "Seat 6: " + Name(match, 5) + " folded before Flop (didn't bet)",
                    }));
}

// ---------------------------------------------------------------------------------------------
// Whole matches as the simulator and the screen play them.

// Plays whole matches at every venue with the draws from the seeded generator and checks every
// hand written against the core.
// Raises whose "raises X to Y" is not Y less the highest bet on the street before it, read from
// the hand's own lines (posts, calls, bets and raises, street by street).
int WrongRaiseIncrements(const std::vector<std::string>& lines) {
    std::map<std::string, int64_t> in;  // each seat's chips in on this street
    int wrong = 0;
    const auto amount = [](const std::string& text) {
        const size_t digit = text.find_first_of("0123456789");
        return digit == std::string::npos ? 0 : std::atoll(text.c_str() + digit);
    };
    for (const std::string& line : lines) {
        if (line.starts_with("*** ")) {
            if (!line.starts_with("*** HOLE CARDS")) in.clear();
            continue;
        }
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string who = line.substr(0, colon), what = line.substr(colon + 2);
        if (what.starts_with("posts ") || what.starts_with("calls ")) {
            in[who] += amount(what);
        } else if (what.starts_with("bets ")) {
            in[who] = amount(what);
        } else if (what.starts_with("raises ")) {
            const int64_t by = amount(what);
            const int64_t to = amount(what.substr(what.find(" to ") + 4));
            int64_t highest = 0;
            for (const auto& [seat, chips] : in) highest = std::max(highest, chips);
            wrong += by != to - highest;
            in[who] = to;
        }
    }
    return wrong;
}

TEST(HandHistoryMatches, EveryHandOfWholeMatchesAgreesWithTheCore) {
    TempDir dir;
    const std::filesystem::path file = dir / "hands.txt";
    FixedClock clock{7};
    Match match(nullptr, Match::Storage::NoFiles);
    std::string error;
    ASSERT_TRUE(match.StartHandHistory(file, error, &MarchFirst)) << error;
    Recorder recorder(match);
    int32_t handsWithSidePots = 0, splits = 0, allIns = 0, humanFoldsFirst = 0, spectated = 0;
    for (int32_t m = 0; m < 8; ++m) {
        // Decides like an opponent in odd matches, calls everything in even ones.
        const bool calling = m % 2 == 0;
        match.StartMatch(m % 3);
        for (int32_t guard = 0; guard < 100000; ++guard) {
            const int32_t state = match.flow.state;
            clock.Advance(static_cast<uint32_t>(StepTimerPeriod(state, 3, 0)));
            recorder.BeforeStep();
            uint32_t flags = match.Step();
            recorder.After(state);
            if (flags & Redraw::HumanTurn) {
                Table scratch = match.table;
                Action action;
                if (calling) {
                    // Sees every hand through: the showdowns a tracking tool reads most.
                    flags = match.HumanCheckOrCall();
                    if (!flags) flags = match.HumanAllIn();
                } else if (ChooseAction(SeatProfile(match.table, 1), scratch, action)) {
                    flags = match.HumanAllIn();
                } else if (action.kind == FoldAction) {
                    flags = match.HumanFold();
                } else if (action.kind == CallAction) {
                    flags = match.HumanCheckOrCall();
                } else {
                    flags = match.HumanBetOrRaise(action.amount);
                }
                ASSERT_NE(flags, 0u);
                recorder.After(FlowState::Betting);
            }
            if (flags & Redraw::GameOver) break;
            if (flags & Redraw::Eliminated) match.StartSpectating();
            if (flags & Redraw::DealButton) match.PressDeal();
        }
        match.LeaveTable();
    }
    for (const CoreHand& hand : recorder.hands) spectated += hand.dealt[0] ? 0 : 1;
    const std::vector<ParsedHand> parsed = ParseHistory(Slurp(file));
    CheckAgainstCore(parsed, recorder.hands);
    int wrongRaises = 0;
    for (const ParsedHand& h : parsed) {
        wrongRaises += WrongRaiseIncrements(h.lines);
        handsWithSidePots += h.pots > 1;
        int32_t winners = 0;
        for (const auto& entry : h.collected) winners += entry.second > 0;
        splits += winners > 1 && h.pots == 1;
        bool allIn = false, folded = false, flop = false;
        for (const std::string& line : h.lines) {
            allIn = allIn || line.ends_with("and is all-in");
            flop = flop || line.starts_with("*** FLOP ***");
            folded = folded || (line == "You: folds" && !flop);
        }
        allIns += allIn;
        humanFoldsFirst += folded;
    }
    std::printf(
        "%zu hands written, %d watched; %d with side pots, %d split, %d with all-ins, %d "
        "folded by the human before the flop\n",
        parsed.size(), spectated, handsWithSidePots, splits, allIns, humanFoldsFirst);
    // The run is fixed by its seed; these say it covers what the checks are for.
    EXPECT_GT(parsed.size(), 100u);
    EXPECT_EQ(wrongRaises, 0) << "raises X to Y with X not Y less the bet raised";
    EXPECT_GT(handsWithSidePots, 0);
    EXPECT_GT(splits, 0);
    EXPECT_GT(allIns, 0);
    EXPECT_GT(humanFoldsFirst, 0);
    EXPECT_GT(spectated, 0) << "hands the human watched after going out are left out";
    EXPECT_EQ(match.History()->HandsWritten(), static_cast<int64_t>(parsed.size()));
}

// ---------------------------------------------------------------------------------------------
// The file

uint64_t FixedRandom() {
    return 12345;
}

// Two runs append to one file, the second with the known site's header: each run's numbers
// start at the random value's place in the range, the second past the first's last number.
TEST(HandHistoryFile, AppendsAfterWhatIsThereAndMarksOnlyANewFileAsUtf8) {
    TempDir dir;
    const std::filesystem::path file = dir / "hands.txt";
    FixedClock clock{99};
    for (int32_t run = 0; run < 2; ++run) {
        ScriptedMatch match;
        std::string error;
        ASSERT_TRUE(match.StartHandHistory(
            file, error, &MarchFirst, &FixedRandom,
            run == 0 ? HandHistoryHeader::Quendal : HandHistoryHeader::KnownSite))
            << error;
        match.StartMatch(0);
        Recorder recorder(match);
        HistoryFixture::PlayHand(match, recorder);
        ASSERT_EQ(match.History()->HandsWritten(), 1);
    }
    const std::string text = Slurp(file);
    EXPECT_TRUE(
        text.starts_with("\xEF\xBB\xBFQuendal Hand #100000000000012345:  Hold'em No Limit "
                         "(5/10) - 2025/03/01 12:00:00 UTC [2025/03/01 7:00:00 ET]\nTable "
                         "'Local Bar' 6-max (Play Money) Seat #1 is the button\nSeat 1: You "
                         "(500 in chips)\n"))
        << text.substr(0, 300);
    EXPECT_EQ(text.find("\xEF\xBB\xBF", 3), std::string::npos);
    // 12345 more than the first run's number, plus one.
    // The known site's word in place of the game's.
    const size_t second = text.find(" Hand #100000000000024691:  Hold'em");
    ASSERT_NE(second, std::string::npos);
    const size_t lineStart = text.rfind('\n', second) + 1;
    EXPECT_EQ(text.substr(lineStart - 3, 3), "\n\n\n") << "two blank lines between the runs' hands";
    const std::string word = text.substr(lineStart, second - lineStart);
    EXPECT_TRUE(!word.empty() && word != "Quendal" &&
                std::all_of(word.begin(), word.end(), [](char c) { return std::isalpha(c); }))
        << word;
    EXPECT_EQ(ParseHistory(text).size(), 2u);
}

// Where a run's numbers start: a random place in [10^17, 9 * 10^17), or past the last number in
// the file; a number in the file the range cannot go on from is passed over.
TEST(HandHistoryFile, NumbersStartAtRandomOrPastTheFile) {
    static uint64_t random = 0;
    struct Case {
        uint64_t random;
        std::string before;  // the file's text before the run
        int64_t first;
    };
    const Case cases[] = {
        {0, "", 100000000000000000},
        {799999999999999999, "", 899999999999999999},
        {800000000000000000, "", 100000000000000000},
        {UINT64_MAX, "", 100000000000000000 + int64_t{UINT64_MAX % 800000000000000000}},
        {7, "Quendal Hand #500000000000000000:  x\nQuendal Hand #500000000000000002:  y\n",
         500000000000000010},
        // The gap after the file is below 2^32.
        {(uint64_t{1} << 32) + 3, "Other Hand #200000000000000000:  x\n", 200000000000000004},
        // Another program's small numbers, a number too large to go on from, no number at all.
        {5, "Quendal Hand #17:  x\n", 100000000000000005},
        {5, "Quendal Hand #9223372036854775807:  x\n", 100000000000000005},
        {5, "Quendal Hand #99999999999999999999999:  x\n", 100000000000000005},
        {5, "some other text\n", 100000000000000005},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::filesystem::path file = dir / "hands.txt";
        if (!c.before.empty()) testing::WriteAll(file, c.before);
        random = c.random;
        HandHistory history(&MarchFirst, [] { return random; });
        std::string error;
        ASSERT_TRUE(history.Open(file, error)) << error;
        EXPECT_EQ(history.NextHandNumber(), c.first) << c.random << " " << c.before;
    }
}

// The date where the hand was played (UTC) and the site's own Eastern time, which the tools
// read, summer time switching at 2:00 local time on the second Sunday of March and the first
// Sunday of November; hours without a leading zero, as the layout writes them.
TEST(HandHistoryFile, TheHeaderGivesTheTimeInUtcAndEasternTime) {
    static int64_t now = 0;
    const struct {
        int64_t seconds;
        const char* date;
    } cases[] = {
        {1740830400, "2025/03/01 12:00:00 UTC [2025/03/01 7:00:00 ET]"},
        {1741503599, "2025/03/09 6:59:59 UTC [2025/03/09 1:59:59 ET]"},
        {1741503600, "2025/03/09 7:00:00 UTC [2025/03/09 3:00:00 ET]"},
        {1751329800, "2025/07/01 0:30:00 UTC [2025/06/30 20:30:00 ET]"},
        {1762063199, "2025/11/02 5:59:59 UTC [2025/11/02 1:59:59 ET]"},
        {1762063200, "2025/11/02 6:00:00 UTC [2025/11/02 1:00:00 ET]"},
        {0, "1970/01/01 0:00:00 UTC [1969/12/31 19:00:00 ET]"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        now = c.seconds;
        ScriptedMatch match;
        std::string error;
        ASSERT_TRUE(match.StartHandHistory(dir / "hands.txt", error, [] { return now; })) << error;
        match.StartMatch(0);
        Recorder recorder(match);
        HistoryFixture::PlayHand(match, recorder);
        const std::string text = Slurp(dir / "hands.txt");
        const std::string header = text.substr(0, text.find('\n'));
        EXPECT_TRUE(header.ends_with(std::string(") - ") + c.date)) << header;
    }
}

TEST(HandHistoryFile, RefusesWhatIsNoPlainFileWithAReason) {
    TempDir dir;
    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {dir.path(), "Is a directory"},
        {dir / "link.txt", "is a symbolic link"},
        {dir / "pipe", "not a regular file"},  // a pipe without a reader must not block
        {dir / "missing" / "hands.txt", "No such file or directory"},
        {"", "no file named"},
    };
    for (const Case& c : cases) {
        Match match(nullptr, Match::Storage::NoFiles);
        std::string error;
        EXPECT_FALSE(match.StartHandHistory(c.file, error)) << c.file;
        EXPECT_EQ(error, c.reason) << c.file;
        EXPECT_EQ(match.History(), nullptr);
        EXPECT_EQ(match.flow.Observer(), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.txt"));
}

// A file that stops taking bytes (here: over the process's file size limit) is reported once
// and the history stops; the game plays on unchanged.
TEST(HandHistoryFile, AFileThatCannotBeWrittenIsReportedOnceAndSwitchedOff) {
    TempDir dir;
    const std::filesystem::path file = dir / "hands.txt";
    FixedClock clock{5};
    ScriptedMatch match;
    std::string error;
    ASSERT_TRUE(match.StartHandHistory(file, error, &MarchFirst)) << error;

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 400;
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStderr();
    match.StartMatch(0);
    Recorder recorder(match);
    for (int32_t hand = 0; hand < 3; ++hand) {
        HistoryFixture::PlayHand(match, recorder);
        if (match.flow.state != FlowState::AwaitDeal) break;
        match.PressDeal();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(said, "quendal: hand history '" + file.string() +
                        "': File too large; no more hands are written to it\n");
    EXPECT_FALSE(match.History()->IsOn());
    EXPECT_EQ(match.History()->HandsWritten(), 0);
    EXPECT_GE(recorder.hands.size(), 2u) << "the game went on";
}

// The player's saved game, settings and a save's temporary files are refused however they are
// named: appending a hand to the save makes the next start refuse it, and the game is lost.
TEST(HandHistoryFile, RefusesThePlayersOwnFilesWithTheReason) {
    TempDir dir;
    const Session session = SessionIn(dir / "data");
    const std::filesystem::path save = Match::SaveFilePath(session.data);
    const std::filesystem::path settings = SettingsFilePath(session.data);
    testing::WriteAll(save, "the saved game");
    testing::WriteAll(settings, "the settings");
    const std::filesystem::path temp = dir / "data" / ".settings.reg.tmp-a1B2c3";
    testing::WriteAll(temp, "a save in progress");
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directory(other);
    std::filesystem::create_symlink(save, other / "link.txt");
    std::filesystem::create_hard_link(save, other / "hard.txt");
    std::filesystem::create_hard_link(temp, other / "hard-temp.txt");

    const std::string refused = ": a hand history may not be written into it";
    const std::string isSave = " is the saved game" + refused;
    const std::string isSettings = " is the settings file" + refused;
    struct Case {
        std::filesystem::path file;
        std::string reason;  // after the quoted name
    };
    const Case cases[] = {
        {save, isSave},
        {other / "link.txt", isSave},
        {other / "hard.txt", isSave},
        {other / ".." / "data" / "." / "Quendal.sav", isSave},
        {settings, isSettings},
        {temp, " is a temporary file of the settings file" + refused},
        {other / "hard-temp.txt", " is a temporary file of the settings file" + refused},
        // Not there now, but a save would rename over it or remove it.
        {dir / "data" / ".Quendal.sav.tmp-Zz9Yy8",
         " is a temporary file of the saved game" + refused},
    };
    for (const Case& c : cases) {
        Match match(nullptr, Match::Storage::NoFiles, session);
        std::string error;
        EXPECT_FALSE(match.StartHandHistory(c.file, error)) << c.file;
        EXPECT_EQ(error, "'" + c.file.string() + "'" + c.reason);
        EXPECT_EQ(match.History(), nullptr);
    }
    // A history beside them is fine, and a missing save is not made by refusing its name.
    Match match(nullptr, Match::Storage::NoFiles, session);
    std::string error;
    EXPECT_TRUE(match.StartHandHistory(dir / "data" / "hands.txt", error)) << error;
    std::filesystem::remove(save);
    EXPECT_FALSE(match.StartHandHistory(save, error));
    EXPECT_EQ(error, "'" + save.string() + "'" + isSave);
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_EQ(Slurp(settings), "the settings");
    EXPECT_EQ(Slurp(temp), "a save in progress");
}

// A disk that fills up (here: the process's file size limit, in a child so that the limit stays
// there) takes no part of a hand: the file ends with the last whole hand.
TEST(HandHistoryFile, AFullDiskLeavesOnlyWholeHands) {
    TempDir dir;
    const std::filesystem::path file = dir / "hands.txt";
    constexpr rlim_t kLimit = 5000;  // a few hands
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(200);
        FixedClock clock{5};
        ScriptedMatch match;
        std::string error;
        if (!match.StartHandHistory(file, error, &MarchFirst)) std::_Exit(201);
        match.StartMatch(0);
        Recorder recorder(match);
        for (int32_t hand = 0; hand < 100 && match.History()->IsOn(); ++hand) {
            HistoryFixture::PlayHand(match, recorder);
            if (match.flow.state != FlowState::AwaitDeal) break;
            match.PressDeal();
        }
        std::_Exit(match.History()->IsOn() ? 202
                                           : static_cast<int>(match.History()->HandsWritten()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    const int written = WEXITSTATUS(status);
    ASSERT_LT(written, 200) << "the child could not play up to the limit: " << written;
    ASSERT_GE(written, 1);

    const std::string text = Slurp(file);
    EXPECT_LT(text.size(), kLimit);
    const std::vector<ParsedHand> parsed = ParseHistory(text);
    ASSERT_EQ(parsed.size(), static_cast<size_t>(written));
    for (const ParsedHand& h : parsed) {
        EXPECT_EQ(h.summarySeats.size(), h.seatNames.size()) << "hand #" << h.number;
    }
    EXPECT_TRUE(text.ends_with("\n" + parsed.back().summarySeats.back() + "\n"));
}

// The settings store names the file; the command line's choice wins over it; saving the
// settings keeps the entry as the player wrote it.
TEST(HandHistorySettings, TheStoreNamesTheFileAndTheCommandLineWins) {
    TempDir dir;
    Session session = SessionIn(dir.path());
    const std::string stored = (dir / "stored.txt").string();
    const std::string entry = "\"handHistory\"=\"" + stored + "\"";
    testing::WriteAll(SettingsFilePath(session.data),
                      "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n" + entry +
                          "\n\"gameSpeed\"=dword:00000002\n");
    {
        Match match(nullptr, Match::Storage::Files, session);
        ASSERT_NE(match.History(), nullptr);
        EXPECT_EQ(match.History()->File(), stored);
        EXPECT_EQ(match.flow.Observer(), match.History());
    }
    EXPECT_NE(Slurp(SettingsFilePath(session.data)).find(entry + "\n"), std::string::npos);
    session.handHistory = dir / "line.txt";
    {
        Match match(nullptr, Match::Storage::Files, session);
        ASSERT_NE(match.History(), nullptr);
        EXPECT_EQ(match.History()->File(), dir / "line.txt");
    }
    session.handHistory.clear();
    testing::WriteAll(SettingsFilePath(session.data),
                      "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n");
    {
        Match match(nullptr, Match::Storage::Files, session);
        EXPECT_EQ(match.History(), nullptr);
        EXPECT_EQ(match.flow.Observer(), nullptr);
    }
}

// The header: the game's name unless the store or the command line (which wins) says
// known-site; a word the game does not know is said on stderr and gives the game's name.
TEST(HandHistorySettings, TheHeaderComesFromTheStoreOrTheCommandLine) {
    TempDir dir;
    const auto headerWith = [&](const std::string& stored, const HandHistoryHeader* line,
                                std::string& said) {
        std::string text = "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n\"handHistory\"=\"" +
                           (dir / "hands.txt").string() + "\"\n";
        if (!stored.empty()) text += "\"handHistoryHeader\"=\"" + stored + "\"\n";
        Session session = SessionIn(dir.path());
        testing::WriteAll(SettingsFilePath(session.data), text);
        if (line) session.handHistoryHeader = *line;
        ::testing::internal::CaptureStderr();
        Match match(nullptr, Match::Storage::Files, session);
        said = ::testing::internal::GetCapturedStderr();
        return match.History() ? match.History()->Header() : HandHistoryHeader::Quendal;
    };
    const HandHistoryHeader quendal = HandHistoryHeader::Quendal;
    const HandHistoryHeader site = HandHistoryHeader::KnownSite;
    const struct {
        const char* stored;
        const HandHistoryHeader* line;
        HandHistoryHeader header;
        const char* said;
    } cases[] = {
        {"", nullptr, quendal, ""},
        {"quendal", nullptr, quendal, ""},
        {"known-site", nullptr, site, ""},
        {"", &site, site, ""},
        {"known-site", &quendal, quendal, ""},
        {"Known-Site", nullptr, quendal,
         "quendal: the settings' \"handHistoryHeader\" is 'Known-Site', not quendal or "
         "known-site; the hands name Quendal\n"},
    };
    for (const auto& c : cases) {
        std::string said;
        EXPECT_EQ(headerWith(c.stored, c.line, said), c.header) << c.stored;
        EXPECT_EQ(said, c.said) << c.stored;
    }
}

}  // namespace
}  // namespace quendal
