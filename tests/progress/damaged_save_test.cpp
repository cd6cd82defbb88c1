// The loader's checks of the game as a whole: every state that play leaves loads, every single
// damaged field of a real save is refused for its own reason with the previous state kept, and
// whatever a fuzzed file gets past the checks plays on without hanging or losing chips.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/hand_flow.h"
#include "progress/game_file.h"
#include "progress/match.h"
#include "progress/save_game.h"
#include "tests/progress/temp_dir.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

using testing::FixedClock;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// What the human does when asked, varied by a draw; a raise of any legal size included.
uint32_t AnswerHuman(Match& m, uint32_t draw) {
    uint32_t flags = 0;
    switch (draw % 5) {
        case 0:
            flags = m.HumanFold();
            break;
        case 1:
            flags = m.HumanAllIn();
            break;
        case 2: {
            // The amount comes from draw / 5, the part of the draw that the choice of action did
            // not use. With lo 20, hi 100 and a draw of 37, the remainder 2 chooses the raise and
            // 7 % 81 adds 7, so 27 is bet. A stack below the minimum raise is skipped, as the
            // modulus would be zero or wrap round to a huge number.
            const int32_t lo = m.table.MinimumRaise(), hi = m.table.seats[0].chips;
            if (lo <= hi)
                flags = m.HumanBetOrRaise(lo + static_cast<int32_t>(draw / 5 % (hi - lo + 1)));
            break;
        }
        default:
            break;
    }
    // Zero stands for an action that was not open, so each of these runs only while nothing has
    // been accepted. The result is 0 only when all three are refused as well, which PlayOn reports
    // as a failure.
    if (!flags) flags = m.HumanCheckOrCall();
    if (!flags) flags = m.HumanAllIn();
    if (!flags) flags = m.HumanFold();
    return flags;
}

// Plays on as the table screen and a player would; `look` sees the match after every step and
// every answer. Stops after `ticks` steps, or when `stop` says so.
void PlayOn(Match& m, FixedClock& clock, std::mt19937& rng, int ticks,
            const std::function<void(const char*)>& look) {
    for (int tick = 0; tick < ticks; ++tick) {
        // The clock moves on by 1 to 3000 before each step. It draws from the same rng as the
        // answers, so one draw added or removed in this loop shifts all later ones, and with them
        // the states that the fixed seeds of StepUntil lead to.
        clock.Advance(1 + rng() % 3000);
        if (m.flow.state == FlowState::Idle) {
            // Nothing runs without a match: the player starts one from the menu.
            m.StartMatch(static_cast<int32_t>(rng() % 4));
            look("a new match");
        } else if (m.flow.state == FlowState::AwaitDeal) {
            m.PressDeal();
            look("Deal");
        }
        const uint32_t flags = m.Step();
        look("a step");
        if (flags & Redraw::HumanTurn) {
            if (!AnswerHuman(m, rng())) {
                // ADD_FAILURE only records the failure, so the return is needed to keep a stuck
                // match from being played on for the remaining ticks.
                ADD_FAILURE() << "the human is asked to act but nothing is open";
                return;
            }
            look("the human's action");
        }
        if (flags & Redraw::Eliminated) {
            if (rng() % 2) {
                m.StartSpectating();
                look("the elimination question");
            } else {
                // No: the statistics, then the menu.
                m.DeclineSpectating();
                look("declining to watch");
                m.LeaveTable();
                look("leaving the table");
            }
        }
        if (flags & Redraw::GameOver) {
            // LeaveTable says whether another stage follows. If it does, that stage starts within
            // this tick; otherwise a flow left Idle gets a match of a random kind at the next
            // tick.
            const bool nextStage = m.LeaveTable();
            look("the end of the match");
            if (nextStage) {
                m.StartMatch(kStartNextStage);
                look("the next stage");
            }
        }
    }
}

struct Fixture : ::testing::Test {
    FixedClock clock{2024};
    TempDir dir;
    std::filesystem::path file = dir / "Quendal.sav";
};

// ---------------------------------------------------------------------------------------------
// Every state the game leaves loads.

TEST_F(Fixture, EveryStateOfWholeMatchesPassesTheChecksAndSampledOnesLoadFromAFile) {
    std::mt19937 rng(1234);
    int64_t looked = 0;
    int roundTrips = 0;
    for (int run = 0; run < 150; ++run) {
        Match m(nullptr, Match::Storage::NoFiles);
        ASSERT_EQ(WholeGameProblem(m), nullptr) << "a table never dealt";
        PlayOn(m, clock, rng, 3000, [&](const char* after) {
            ++looked;
            if (const char* problem = WholeGameProblem(m)) {
                ADD_FAILURE() << problem << " after " << after << ", state " << m.flow.state
                              << ", hand " << m.table.handNumber;
            }
            // Each tick looks at least once, so 150 runs of 3000 ticks give 450000 looks or more.
            // The 50th sample comes at look 50 * 4099 = 204950, well within that, which is why
            // exactly 50 can be expected at the end.
            if (looked % 4099 == 0 && roundTrips < 50) {
                ++roundTrips;
                // A failed ASSERT here leaves only the lambda, not the test. Play goes on to the
                // end of the run, and the HasFailure check after it stops the test.
                ASSERT_TRUE(SaveGame(m, file));
                Match loaded(nullptr, Match::Storage::NoFiles);
                std::string why;
                EXPECT_TRUE(LoadGame(loaded, file, &why)) << why << " after " << after;
            }
        });
        if (HasFailure()) return;
    }
    EXPECT_EQ(roundTrips, 50);
}

// ---------------------------------------------------------------------------------------------
// Real saves to damage.

// Plays a fresh match of the kind, tick by tick, until `found` holds; false when it never does.
bool StepUntil(Match& m, int32_t kind, uint32_t seed, const std::function<bool()>& found) {
    // Clock and answers both start from the seed. The kind holds for the first match only: if that
    // one ends before found holds, PlayOn chooses what is started next.
    FixedClock clock(seed);
    std::mt19937 rng(seed);
    m.StartMatch(kind);
    for (int tick = 0; tick < 200000; ++tick) {
        // Asked before each tick, so a match that has just started can already qualify. States
        // passed through within a tick, between a step and the human's answer to it, are not seen.
        if (found()) return true;
        PlayOn(m, clock, rng, 1, [](const char*) {});
    }
    return false;
}

// The lowest matching seat, or -1 when there is none. A caller that uses the result as an index
// needs a match known to hold such a seat, as MidHand makes sure for the searches in the damage
// test.
int32_t SeatWith(const Table& t, const std::function<bool(const Seat&)>& wanted) {
    for (int32_t s = 0; s < kSeatCount; ++s) {
        if (wanted(t.seats[s])) return s;
    }
    return -1;
}

// On the flop or later, bets on several levels, someone folded, someone to act.
bool MidHand(const Match& m) {
    // The conditions give the damage cases something to break: two pot bands whose levels must
    // rise, a seat to act, a seat with a recorded action and a stake. The big blind must still be
    // below its cap for the case that moves the hand number on by 60, since a blind already at the
    // cap would stay right for later hands.
    const Table& t = m.table;
    return m.flow.state == FlowState::Betting && t.street >= 1 && t.potCount >= 2 &&
           t.currentSeat >= 0 && t.bigBlind < t.blindCap &&
           SeatWith(t, [](const Seat& s) { return s.folded && !s.out; }) >= 0 &&
           SeatWith(t, [](const Seat& s) { return s.actionCount > 0 && s.committed > 0; }) >= 0;
}

// What a file that was refused must leave: the bytes of the victim's save, unchanged.
std::string SavedBytes(const Match& m, const std::filesystem::path& file) {
    EXPECT_TRUE(SaveGame(m, file));
    return ReadAll(file);
}

// Replaces the two bytes of a UTF-16 unit in a file (its first occurrence).
bool ReplaceUnit(std::string& bytes, uint16_t from, uint16_t to) {
    // Low byte first, as the file holds it: 0x2660 is searched as 60 26, and 0xD83C goes in as 3C
    // D8. The length stays the same, so the text's count still fits. The search knows nothing of
    // fields, so the unit looked for must not turn up earlier in the file by chance.
    const std::string a{static_cast<char>(from & 0xFF), static_cast<char>(from >> 8)};
    const size_t at = bytes.find(a);
    if (at == std::string::npos) return false;
    bytes[at] = static_cast<char>(to & 0xFF);
    bytes[at + 1] = static_cast<char>(to >> 8);
    return true;
}

// ---------------------------------------------------------------------------------------------
// One damaged field per rule.

struct Damage {
    // Shown in the trace of a failing case. The reason is compared with the loader's text word for
    // word. Each case sets just one of change and bytes: those that damage the bytes pass nullptr
    // for change, and the loop picks by that.
    const char* what;
    const char* reason;
    std::function<void(Match&)> change;         // on the loaded game, then saved
    std::function<bool(std::string&)> bytes{};  // or on the file's bytes
};

TEST_F(Fixture, EveryRuleRefusesItsDamagedFieldAndKeepsThePreviousState) {
    Match real(nullptr, Match::Storage::NoFiles);
    ASSERT_TRUE(StepUntil(real, 1, 77, [&] { return MidHand(real); }));
    // Puts a unit into the message that a surrogate case can find and replace in the saved bytes;
    // the club in the folded seat's text below serves the other such case.
    real.flow.SetMessage(L"\u2660 marked");
    ASSERT_EQ(WholeGameProblem(real), nullptr);
    const Table& t = real.table;
    // These indexes are taken from the real match, which is not played on after this. The cases
    // use them on a copy loaded from its save, where the same seats hold the same values.
    const int32_t toAct = t.currentSeat;
    const int32_t folded = SeatWith(t, [](const Seat& s) { return s.folded && !s.out; });
    const int32_t acted =
        SeatWith(t, [](const Seat& s) { return s.actionCount > 0 && s.committed > 0; });
    real.panels[folded].SetActionText(L"\u2663 Fold");

    Match between(nullptr, Match::Storage::NoFiles);
    ASSERT_TRUE(
        StepUntil(between, 0, 5, [&] { return between.flow.state == FlowState::AwaitDeal; }));
    Match dealing(nullptr, Match::Storage::NoFiles);
    // With a counter of at least 3 the deal is under way and cards are on show, which the case
    // that turns the state back to HandStart needs.
    ASSERT_TRUE(StepUntil(dealing, 2, 9, [&] {
        return dealing.flow.state == FlowState::DealHoleCards && dealing.flow.counter >= 3;
    }));

    const char* kNegative = "a seat holds a negative stack or stake";
    const char* kVenue = "the table's blind schedule and starting chips are no venue's";
    const char* kBlind = "the big blind is not the venue's at this hand";
    const char* kChips = "the chips do not add up to six starting stacks";
    const char* kPiles = "the chip piles do not match the chips in play";
    const char* kCounter = "the hand flow's counter does not fit its state";
    const char* kAfterEnd = "there is more in the file after the last value";
    const char* kUnreadable = "the file is cut short or a value is out of range";
    // Some damage breaks more than one rule, and the expected reason then also fixes which check
    // speaks first. A stack of -1 upsets the chip total too, yet must be reported as negative; a
    // negated pot no longer equals the sum of its bands, yet must be reported for its sign.
    const std::vector<std::pair<Match*, Damage>> cases = {
        {&real, {"a stack of -1", kNegative, [&](Match& m) { m.table.seats[toAct].chips = -1; }}},
        {&real,
         {"a stake of -5", kNegative, [&](Match& m) { m.table.seats[acted].committed = -5; }}},
        {&real,
         {"an action above the stake", "a recorded action does not fit the seat's stake",
          [&](Match& m) {
              Seat& s = m.table.seats[acted];
              s.actions[0].amount = s.committed + 1;
          }}},
        {&real,
         {"the pot negated", "the pot is negative", [](Match& m) { m.table.potTotal *= -1; }}},
        {&real,
         {"band 0 at -1", "a pot band is negative", [](Match& m) { m.table.potAmounts[0] = -1; }}},
        {&real,
         {"band 1 on band 0's level", "the pot bands do not rise",
          [](Match& m) { m.table.potLevels[1] = m.table.potLevels[0]; }}},
        {&real,
         {"chips in the first unused band", "an unused pot band holds chips",
          [](Match& m) { m.table.potAmounts[m.table.potCount] = 10; }}},
        {&real,
         {"band 0 one chip more", "the pot bands do not add up to the pot",
          [](Match& m) { m.table.potAmounts[0] += 1; }}},
        {&real, {"a blind cap of 300", kVenue, [](Match& m) { m.table.blindCap = 300; }}},
        {&real,
         {"a blind increment of 2^31-1", kVenue, [](Match& m) { m.table.blindIncrement = kMax; }}},
        {&real, {"2000 starting chips", kVenue, [](Match& m) { m.table.startingChips = 2000; }}},
        {&real, {"a big blind of -1", kBlind, [](Match& m) { m.table.bigBlind = -1; }}},
        {&real, {"hand 60 later", kBlind, [](Match& m) { m.table.handNumber += 60; }}},
        {&real,
         {"hand -1", "the hand number is negative", [](Match& m) { m.table.handNumber = -1; }}},
        {&real,
         {"a betting unit one more", "the betting unit does not match the big blind and the street",
          [](Match& m) { m.table.betUnit += 1; }}},
        {&real,
         {"another venue played", "the table is not at the venue being played",
          [](Match& m) { m.gameLevel = (m.gameLevel + 1) % kVenueCount; }}},
        {&real,
         {"a stack one chip more", kChips, [&](Match& m) { m.table.seats[toAct].chips += 1; }}},
        {&real,
         {"the pot paid out before the hand is settled", kChips,
          [&](Match& m) { m.table.seats[toAct].chips += m.table.potTotal; }}},
        {&real,
         {"a hand in play marked as settled and dealt again (its pot unpaid)", kChips,
          [](Match& m) { m.flow.state = FlowState::DealPressed; }}},
        {&real,
         {"never dealt", "a table never dealt holds chips",
          [](Match& m) { m.table.handNumber = 0; }}},
        {&real,
         {"a seat in play marked out", "a seat out of the match still takes part",
          [&](Match& m) { m.table.seats[toAct].out = 1; }}},
        {&real,
         {"the seat to act folded", "the seat to act has folded or has no chips",
          [&](Match& m) { m.table.seats[toAct].folded = 1; }}},
        {&real,
         {"a board card short", "the board does not match the street",
          [](Match& m) { m.table.board.count -= 1; }}},
        {&real, {"the pot pile one chip more", kPiles, [](Match& m) { m.potPile.amount += 1; }}},
        {&real,
         {"a bet pile of -1", kPiles, [&](Match& m) { m.panels[acted].betPile.amount = -1; }}},
        {&real,
         {"a winning of -1", "a winning is more than the chips of any match",
          [](Match& m) { m.flow.winnings[3] = -1; }}},
        {&real,
         {"a winner's stack of 2^31-1", "the winner's stack is more than the chips of any match",
          [](Match& m) { m.flow.winnerStack = kMax; }}},
        {&real, {"a counter of 2^31-1", kCounter, [](Match& m) { m.flow.counter = kMax; }}},
        {&real, {"a counter of -1", kCounter, [](Match& m) { m.flow.counter = -1; }}},
        {&between,
         {"between hands, a big blind of -1", kBlind, [](Match& m) { m.table.bigBlind = -1; }}},
        {&between,
         {"between hands, a counter of 2^31-1", kCounter, [](Match& m) { m.flow.counter = kMax; }}},
        {&between,
         {"a match in progress with an idle flow", "a match in progress has no hand",
          [](Match& m) { m.flow.state = FlowState::Idle; }}},
        {&dealing,
         {"dealing, a card more counted than shown", kCounter,
          [](Match& m) { m.flow.counter += 1; }}},
        {&dealing,
         {"a card shown before the deal", "cards are shown before the deal",
          [](Match& m) {
              // Only the state goes back; the cards stay on show. The counter is set to 0 to suit
              // HandStart, or the counter's own rule could refuse the file for another reason.
              m.flow.state = FlowState::HandStart;
              m.flow.counter = 0;
          }}},
        {&real,
         {"4 bytes after the last value", kAfterEnd, nullptr,
          [](std::string& b) { return b.append(4, '\0'), true; }}},
        {&real,
         {"1 byte after the last value", kAfterEnd, nullptr,
          [](std::string& b) { return b.push_back('\x01'), true; }}},
        {&real,
         {"a lone high surrogate in the message", kUnreadable, nullptr,
          [](std::string& b) { return ReplaceUnit(b, 0x2660, 0xD83C); }}},
        {&real,
         {"a lone low surrogate in an action text", kUnreadable, nullptr,
          [](std::string& b) { return ReplaceUnit(b, 0x2663, 0xDCA1); }}},
    };

    // The game the failed loads must leave as it is.
    Match victim(nullptr, Match::Storage::NoFiles);
    // One match takes all the refused loads in turn, so a change made by any of them shows in the
    // comparison after the loop.
    ASSERT_TRUE(StepUntil(victim, 2, 31, [&] { return victim.flow.state == FlowState::Betting; }));
    victim.active = 0;  // a failed load leaves no active match; start from that
    const std::string before = SavedBytes(victim, dir / "before.sav");

    for (const auto& [source, d] : cases) {
        SCOPED_TRACE(d.what);
        // These bytes are both the file that must load and the yardstick for the damage. SaveGame
        // writes a damaged match as it stands, so a bad field gets into a file by loading,
        // changing and saving again.
        const std::string good = SavedBytes(*source, file);
        Match damaged(nullptr, Match::Storage::NoFiles);
        ASSERT_TRUE(LoadGame(damaged, file)) << "the undamaged save loads";
        std::string bytes = good;
        if (d.change) {
            d.change(damaged);
            bytes = SavedBytes(damaged, file);
        } else {
            ASSERT_TRUE(d.bytes(bytes));
        }
        // Without this, damage that never reaches the file would show up as a wrongly accepted
        // save.
        ASSERT_TRUE(bytes != good) << "the damage changes the file";
        WriteAll(file, bytes);
        std::string why;
        EXPECT_FALSE(LoadGame(victim, file, &why));
        EXPECT_EQ(why, d.reason);
    }
    EXPECT_EQ(SavedBytes(victim, dir / "after.sav"), before);
}

// ---------------------------------------------------------------------------------------------
// Fuzzed files: whatever loads plays on.

TEST_F(Fixture, FuzzedSavesThatLoadPlayAThousandTicksWithoutHangingOrLosingChips) {
    // Real saves at the places where the flow's state matters most.
    std::vector<std::string> corpus;
    const std::vector<std::pair<int32_t, std::function<bool(const Match&)>>> places = {
        {0, [](const Match&) { return true; }},
        {3, [](const Match& m) { return m.flow.state == FlowState::StageIntro; }},
        {1, [](const Match& m) { return m.flow.state == FlowState::DealHoleCards; }},
        {1, [](const Match& m) { return MidHand(m); }},
        {2, [](const Match& m) { return m.flow.state == FlowState::RevealHands; }},
        {0,
         [](const Match& m) {
             return m.flow.state == FlowState::AnnounceResults && m.table.AllButOneFolded();
         }},
        {1, [](const Match& m) { return m.flow.state == FlowState::AwaitDeal; }},
        {2,
         [](const Match& m) { return m.flow.state == FlowState::Idle && m.table.handNumber > 0; }},
    };
    {
        // A table never dealt has hand number 0 and is saved separately, as StepUntil starts a
        // match before it looks.
        Match fresh(nullptr, Match::Storage::NoFiles);
        corpus.push_back(SavedBytes(fresh, file));
    }
    for (const auto& [kind, place] : places) {
        // The fresh save is already in the corpus, so the seeds run from 12 to 19 for the eight
        // places.
        Match m(nullptr, Match::Storage::NoFiles);
        // Named again: clang 14 cannot capture a structured binding.
        ASSERT_TRUE(StepUntil(m, kind, 11 + static_cast<uint32_t>(corpus.size()),
                              [&m, &reached = place] { return reached(m); }))
            << corpus.size();
        corpus.push_back(SavedBytes(m, file));
    }

    std::mt19937 rng(20240611);
    const int32_t kSpecial[] = {kMin, kMax, -1, 0, 1, 2, 6, 12, 52};
    int loaded = 0;
    for (int round = 0; round < 2500; ++round) {
        std::string bytes = corpus[rng() % corpus.size()];
        // Damage falls on 4-byte steps counted from the start of the file, not on fields. Texts
        // are stored in 2-byte units, so after a text of odd length a step covers halves of two
        // neighbouring values, and both can change at once.
        const size_t words = bytes.size() / 4;
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int c = 0; c < changes; ++c) {
            const size_t at = rng() % words * 4;
            int32_t value = 0;
            std::memcpy(&value, &bytes[at], 4);
            switch (rng() % 5) {
                case 0:
                    value = static_cast<int32_t>(rng());
                    break;
                case 1:
                    value = kSpecial[rng() % std::size(kSpecial)];
                    break;
                case 2:
                    value += static_cast<int32_t>(rng() % 11) - 5;
                    break;
                case 3:
                    value = static_cast<int32_t>(rng() % 64);
                    break;
                default:
                    // A word copied from elsewhere in the same file is a plausible value in the
                    // wrong place.
                    std::memcpy(&value, &bytes[rng() % words * 4], 4);
                    break;
            }
            std::memcpy(&bytes[at], &value, 4);
        }
        // A new file each time: rewriting one in place makes the file system flush it.
        std::filesystem::remove(file);
        WriteAll(file, bytes);
        Match m(nullptr, Match::Storage::NoFiles);
        if (!LoadGame(m, file)) {
            EXPECT_EQ(m.active, 0);
            EXPECT_EQ(m.flow.state, FlowState::Idle);
            continue;
        }
        ++loaded;
        SCOPED_TRACE("round " + std::to_string(round));
        FixedClock clock(static_cast<uint32_t>(round));
        // Play draws from a generator of its own, seeded by the round. Drawing from rng would make
        // the damage in later rounds depend on how many files loaded and how long they were
        // played.
        std::mt19937 play(static_cast<uint32_t>(round));
        int stepsInHand = 0;
        int32_t hand = m.table.handNumber;
        PlayOn(m, clock, play, 1000, [&](const char* after) {
            const Table& t = m.table;
            if (m.table.handNumber > 0) {
                // Six int32 stacks can add up to more than an int32 holds, so the sum is kept in
                // 64 bits, and the product it is compared with is widened as well.
                int64_t stacks = 0;
                for (const Seat& s : t.seats) stacks += s.chips;
                // Once a hand that all others folded is settled, the winner's stack already has
                // the pot, and adding potTotal would count it twice. With six stacks of 1000, say,
                // 5700 in stacks and a pot of 300 make 6000 before settlement; afterwards the
                // stacks alone make 6000.
                const bool paidOut = !BeforeSettlement(m.flow.state) && t.AllButOneFolded();
                const int64_t inPlay = stacks + (paidOut ? 0 : t.potTotal);
                if (inPlay != int64_t{kSeatCount} * t.startingChips) {
                    ADD_FAILURE() << inPlay << " chips in play after " << after;
                }
            }
            // A new match can begin at the hand number the old one stopped at, so the label counts
            // as well. It is made a std::string because comparing two char pointers would compare
            // addresses.
            if (t.handNumber != hand || std::string(after) == "a new match") stepsInHand = 0;
            hand = t.handNumber;
            // A hand takes at most a dozen deals, three actions per seat and street, the streets
            // and a dozen reveals and results: far fewer steps than this.
            if (++stepsInHand > 300) ADD_FAILURE() << "a hand does not end, after " << after;
        });
        if (HasFailure()) return;
    }
    // If nearly all of the 2500 files were refused, the play after loading would hardly be tested.
    EXPECT_GT(loaded, 100) << "damage in values that take anything loads";
}

}  // namespace
}  // namespace quendal
