// The real program, started and ended again and again on one data folder: a game left at any
// moment of a hand (and with the bet picker or the statistics open) comes back on Continue Game
// showing the very same table, and a program killed outright continues from the last finished
// hand. Every run is headless, in virtual time, so a script replays the same game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/hand_flow.h"
#include "progress/match.h"
#include "progress/save_game.h"
#include "progress/settings_store.h"
#include "tests/progress/temp_dir.h"

namespace quendal {
namespace {

namespace fs = std::filesystem;

// Runs build/quendal headless on the folder with the script; answers the wait status.
int RunProgram(const fs::path& dir, const std::string& script) {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    const std::string command = std::string(QUENDAL_PROGRAM) + " --headless --script '" +
                                file.string() + "' --data-dir '" + dir.string() +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str());
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t ChipsInPlay(const Match& m) {
    int32_t chips = m.GetTable().PotTotal();
    for (const Seat& s : m.GetTable().Seats()) chips += s.chips;
    return chips;
}

// Loads what the last run left; every save must load (the loader also refuses chips that are
// not six starting stacks).
void LoadLeft(const fs::path& dir, Match& m) {
    std::string problem;
    ASSERT_TRUE(LoadGame(m, dir / "Quendal.sav", &problem)) << problem;
}

constexpr char kNewLocalBarGame[] = "key 13\nwait 100\nkey 13\nwait 100\n";
constexpr char kContinue[] = "key 13\nwait 100\n";
// The four action keys (F1 to F4 on a keyboard).
constexpr int kF1 = 193, kF2 = 194, kF3 = 195, kF4 = 196;

TEST(Restart, EveryMomentOfAHandComesBackOnContinueTheSameAndTheMatchPlaysOnWithEveryChip) {
    testing::TempDir dir;
    // The first run starts the match and deals.
    ASSERT_EQ(RunProgram(dir.path(), std::string(kNewLocalBarGame) + "key " + std::to_string(kF1) +
                                         "\nwait 30\nshot left.png\nclose\n"),
              0);
    // What each run left, as the loader sees it: the moments covered.
    std::set<std::string> covered;
    int hands = 0;
    int run = 1;
    int32_t lastHand = 0;
    for (; run < 1000; ++run) {
        Match m(nullptr, Match::Storage::NoFiles);
        LoadLeft(dir.path(), m);
        if (HasFatalFailure()) return;
        if (m.Active() == 0) {
            // The match is over: one player holds every chip.
            const int32_t starting = VenueParametersOf(m.GameLevel()).startingChips;
            EXPECT_EQ(ChipsInPlay(m), 6 * starting);
            break;
        }
        const int32_t starting = VenueParametersOf(m.GameLevel()).startingChips;
        const int32_t state = m.Flow().state;
        lastHand = m.GetTable().HandNumber();
        static constexpr const char* kStreets[] = {"pre-flop", "flop", "turn", "river"};
        const int street = m.GetTable().Street();
        if (state == FlowState::AwaitDeal) {
            ++hands;
            EXPECT_EQ(ChipsInPlay(m) - m.GetTable().PotTotal(), 6 * starting) << "run " << run;
        }
        const bool humanToAct = m.HumanToAct();
        if (humanToAct) {
            if (street >= 0 && street < 4) covered.insert(kStreets[street]);
        }
        if (state == FlowState::Showdown || state == FlowState::RevealHands ||
            state == FlowState::AnnounceResults) {
            covered.insert("showdown");
        }

        // Continue, and the table is the one left, to the pixel.
        std::string script = std::string(kContinue) + "shot resumed.png\n";
        std::string after;
        if (state == FlowState::AwaitDeal && m.GetTable().Seats()[0].chips == 0 &&
            !m.Spectating()) {
            // Out of chips and not yet asked: the question comes back first; watch the rest.
            after = "wait 100\nkey 13\nkey " + std::to_string(kF1) + "\n";
            covered.insert("eliminated");
        } else if (state == FlowState::AwaitDeal) {
            after = "key " + std::to_string(kF1) + "\n";
        } else if (humanToAct && run % 7 == 3) {
            // The bet picker open as the program ends; the table under it is what comes back.
            after = "key " + std::to_string(kF3) + "\nwait 100\nclose\n";
            covered.insert("picker");
        } else if (humanToAct && run % 7 == 5) {
            // The statistics open as the program ends.
            after = "tap 200 290\nwait 100\nclose\n";
            covered.insert("stats");
        } else if (humanToAct) {
            after = "key " + std::to_string(kF2) + "\n";
        }
        // Leave after a varying stretch of the flow: at the human's turn, between hands, or
        // anywhere in the steps between.
        static constexpr int kWaits[] = {20000, 700, 1500, 20000, 300, 2500};
        if (run > 150 && after.find("close") == std::string::npos) {
            // Every moment has had its turn: longer stretches of going all in and dealing bring
            // the match to its end sooner.
            for (int turn = 0; turn < 4; ++turn) {
                after += "wait 20000\nkey " + std::to_string(kF4) + "\nwait 20000\nkey " +
                         std::to_string(kF1) + "\n";
            }
        }
        if (after.find("close") == std::string::npos) {
            after += "wait " + std::to_string(kWaits[run % 6]) + "\nshot left.png\nclose\n";
        } else {
            after = "shot left.png\n" + after;
        }
        const std::string left = Bytes(dir / "left.png");
        ASSERT_EQ(RunProgram(dir.path(), script + after), 0) << "run " << run;
        EXPECT_EQ(Bytes(dir / "resumed.png"), left) << "run " << run << ": state " << state;
        if (::testing::Test::HasFailure()) return;
    }
    std::printf("the match ended after %d runs of the program, in hand %d\n", run, lastHand);
    EXPECT_LT(run, 1000) << "the match did not end";
    EXPECT_GE(hands, 3);
    for (const char* moment :
         {"pre-flop", "flop", "turn", "river", "showdown", "picker", "stats"}) {
        EXPECT_TRUE(covered.count(moment)) << moment;
    }
}

TEST(Restart, AKilledProgramContinuesFromTheLastFinishedHand) {
    testing::TempDir dir;
    // Three hands played by calling everything, then a fourth dealt and the program killed in
    // it.
    std::string script = kNewLocalBarGame;
    for (int hand = 0; hand < 4; ++hand) {
        script += "key " + std::to_string(kF1) + "\n";
        for (int turn = 0; turn < 8; ++turn)
            script += "wait 20000\nkey " + std::to_string(kF2) + "\n";
        script += "wait 20000\n";
    }
    script += "key " + std::to_string(kF1) + "\nwait 1500\nkill\n";
    const int status = RunProgram(dir.path(), script);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + 9))
        << status;
    Match m(nullptr, Match::Storage::NoFiles);
    LoadLeft(dir.path(), m);
    if (HasFatalFailure()) return;
    ASSERT_EQ(m.Active(), 1);
    EXPECT_TRUE(m.Flow().state == FlowState::AwaitDeal) << m.Flow().state;
    EXPECT_GE(m.GetTable().HandNumber(), 2);
    const int32_t starting = VenueParametersOf(m.GameLevel()).startingChips;
    EXPECT_EQ(ChipsInPlay(m) - m.GetTable().PotTotal(), 6 * starting);

    // The next start continues it: Deal, and the hand after plays out with every chip.
    const int32_t hand = m.GetTable().HandNumber();
    ASSERT_EQ(RunProgram(dir.path(), std::string(kContinue) + "key " + std::to_string(kF1) +
                                         "\nwait 20000\nkey " + std::to_string(kF2) +
                                         "\nwait 20000\nclose\n"),
              0);
    Match next(nullptr, Match::Storage::NoFiles);
    LoadLeft(dir.path(), next);
    if (HasFatalFailure()) return;
    EXPECT_GT(next.GetTable().HandNumber(), hand);
}

TEST(Restart, EachSignalThatEndsTheProgramStoresTheMoveMadeJustBefore) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
        SCOPED_TRACE(sig);
        testing::TempDir dir;
        // The match is stored as it starts; the fold at the human's first turn is not, until
        // the program ends.
        const int status = RunProgram(
            dir.path(), std::string(kNewLocalBarGame) + "wait 60000\nkey " + std::to_string(kF1) +
                            "\nsignal " + std::to_string(sig) + "\nwait 10\nkey 13\nwait 10\n");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        Match m(nullptr, Match::Storage::NoFiles);
        LoadLeft(dir.path(), m);
        if (HasFatalFailure()) return;
        EXPECT_EQ(m.GetTable().HandNumber(), 1);
        EXPECT_EQ(m.GetTable().Seats()[0].folded, 1) << "the fold made just before the signal";
    }
}

TEST(Restart, AProgramKilledJustAfterANewMatchStartedContinuesTheNewMatch) {
    testing::TempDir dir;
    // A hand of a Local Bar match played and stored.
    ASSERT_EQ(RunProgram(dir.path(), std::string(kNewLocalBarGame) + "wait 60000\nkey " +
                                         std::to_string(kF1) + "\nwait 120000\nclose\n"),
              0);
    Match before(nullptr, Match::Storage::NoFiles);
    LoadLeft(dir.path(), before);
    if (HasFatalFailure()) return;
    ASSERT_EQ(before.Active(), 1);
    ASSERT_EQ(before.GameLevel(), 0);
    // New Game over it: the venue panel, Card Room, Yes; killed a second into the new match.
    const int status = RunProgram(dir.path(),
                                  "key 40\nwait 100\nkey 13\nwait 500\nkey 40\nwait 100\nkey "
                                  "13\nwait 500\nkey 37\nwait 100\nkey 13\nwait 1000\nkill\n");
    ASSERT_TRUE(WIFSIGNALED(status) || status != 0) << status;
    Match after(nullptr, Match::Storage::NoFiles);
    LoadLeft(dir.path(), after);
    if (HasFatalFailure()) return;
    EXPECT_EQ(after.Active(), 1);
    EXPECT_EQ(after.GameLevel(), 1) << "the new match at the Card Room, not the abandoned one";
    EXPECT_EQ(after.GetTable().HandNumber(), 1);
    EXPECT_EQ(after.Records().Entered[1], before.Records().Entered[1] + 1) << "its entry counted";
    // The settings store agrees: the same records.
    StoredSettings stored;
    LoadSettings(stored, dir.path() / "settings.reg");
    EXPECT_EQ(stored.records.Entered, after.Records().Entered);
}

}  // namespace
}  // namespace quendal
