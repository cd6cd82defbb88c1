/*
 * Plays whole matches through MatchRunner with the human's seat run by a policy, then checks the
 * outcomes, the trace and the count of broken table rules. Trace turns a seeded run into lines of
 * text, which the repeatability and elimination tests compare or parse. MeddlingPlayer changes the
 * table from inside a sound call, in the middle of play, so that the runner has something to
 * report. The tests use in-memory matches with no save files.
 */
#include "progress/match_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quendal {
namespace {

// A player that meddles with the match when a given sound plays, to prove the checks bite.
class MeddlingPlayer : public SoundPlayer {
  public:
    MeddlingPlayer(int32_t resource, std::function<void()> meddle)
        : resource_(resource), meddle_(std::move(meddle)) {}
    void PlayAndWait(int32_t resource) override {
        // The comma expression runs the callback first and then yields true, so a later play of
        // the same sound leaves the table alone.
        if (resource == resource_ && !done_) done_ = (meddle_(), true);
    }
    // Background sounds do not trigger the callback, so the chosen resource has to be one that is
    // played through PlayAndWait.
    void PlayInBackground(int32_t) override {}

  private:
    int32_t resource_;
    std::function<void()> meddle_;
    bool done_ = false;
};

// The matches share one Match and one runner, so the random sequence runs on from one to the next.
// The "end" lines are added after Play returns; for a tournament they stand together behind the
// trace of its last stage.
std::vector<std::string> Trace(HumanPolicy policy, int32_t venue, uint32_t seed, int matches) {
    Match match(nullptr, Match::Storage::NoFiles);
    MatchRunner runner(match, policy, seed);
    std::vector<std::string> lines;
    runner.SetTrace([&](const std::string& line) { lines.push_back(line); });
    for (int m = 0; m < matches; ++m) {
        for (const MatchOutcome& o : runner.Play(venue)) {
            lines.push_back("end " + std::to_string(o.place) + " " + std::to_string(o.winner));
        }
    }
    EXPECT_EQ(runner.Violations(), 0);
    return lines;
}

TEST(MatchRunner, BrokenInvariantsAreCounted) {
    struct Case {
        const char* what;
        int32_t resource;  // the sound at which the table is tampered with
        std::function<void(Match&)> meddle;
        std::string note;
    };
    const Case cases[] = {
        {"a chip vanishes", 152,
         [](Match& m) { m.SavedFields().table.SavedFields().seats[3].chips -= 1; },
         "chips not conserved"},
        {"the blind jumps", 151,
         [](Match& m) { m.SavedFields().table.SavedFields().bigBlind += 10; }, "big blind"},
        {"a seat is booked twice", 151,
         [](Match& m) {
             // Seat 4 fills both of the first two places in the finish order, and finishCount 2
             // makes both entries count. The double booking must be the first note, even though
             // emptying the seat can also upset the chip total.
             m.SavedFields().table.SavedFields().seats[4].chips = 0;
             m.SavedFields().table.SavedFields().seats[4].out = 1;
             m.SavedFields().table.SavedFields().finishOrder[0] =
                 m.SavedFields().table.SavedFields().finishOrder[1] = 4;
             m.SavedFields().table.SavedFields().finishCount = 2;
         },
         "went out twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match match(nullptr, Match::Storage::NoFiles);
        MeddlingPlayer player(c.resource, [&] { c.meddle(match); });
        match.SetSoundPlayer(&player);
        // The tampering hangs on a sound being played, so sound has to be on.
        match.SavedFields().soundOn = 1;
        MatchRunner runner(match, HumanPolicy::Call, 3);
        runner.Play(0);
        EXPECT_GT(runner.Violations(), 0);
        ASSERT_FALSE(runner.ViolationNotes().empty());
        EXPECT_NE(runner.ViolationNotes()[0].find(c.note), std::string::npos)
            << runner.ViolationNotes()[0];
    }
}

TEST(MatchRunner, EveryPolicyPlaysCleanMatchesAtEveryVenue) {
    for (HumanPolicy policy :
         {HumanPolicy::Call, HumanPolicy::Fold, HumanPolicy::AllIn, HumanPolicy::Ai}) {
        for (int32_t venue = 0; venue <= kTournamentRecord; ++venue) {
            Match match(nullptr, Match::Storage::NoFiles);
            match.SavedFields().soundOn = static_cast<int32_t>(venue % 2);
            MatchRunner runner(match, policy, 11 + static_cast<uint32_t>(venue));
            for (int m = 0; m < 5; ++m) {
                for (const MatchOutcome& o : runner.Play(venue)) {
                    EXPECT_TRUE(o.finished);
                    EXPECT_GE(o.place, 1);
                    EXPECT_LE(o.place, 6);
                    EXPECT_NE(o.winner, -1);
                    // The human is seat 0, so first place and winner 0 must agree in both
                    // directions.
                    EXPECT_EQ(o.place == 1, o.winner == 0);
                }
            }
            EXPECT_EQ(runner.Violations(), 0) << static_cast<int>(policy) << " at " << venue;
            EXPECT_EQ(match.Active(), 0);
        }
    }
}

TEST(MatchRunner, TheSameSeedPlaysTheSameGame) {
    const auto first = Trace(HumanPolicy::Ai, 3, 5, 3);
    EXPECT_EQ(first, Trace(HumanPolicy::Ai, 3, 5, 3));
    // Without this check a runner that ignored its seed would pass the line above.
    EXPECT_NE(first, Trace(HumanPolicy::Ai, 3, 6, 3));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], "hand 1: blinds 5/10, button You (seat 0)");
    EXPECT_EQ(first[1], "  Blinds are $5-$10");
}

TEST(MatchRunner, AWonStageMovesOnToTheNextVenueWithFreshStacks) {
    bool sawStageTwo = false;
    for (uint32_t seed = 1; seed < 200 && !sawStageTwo; ++seed) {
        Match match(nullptr, Match::Storage::NoFiles);
        MatchRunner runner(match, HumanPolicy::Ai, seed);
        const std::vector<MatchOutcome> stages = runner.Play(kTournamentRecord);
        ASSERT_FALSE(stages.empty());
        for (size_t i = 0; i < stages.size(); ++i) {
            EXPECT_EQ(stages[i].stage, static_cast<int32_t>(i) + 1);
            EXPECT_EQ(stages[i].venue, static_cast<int32_t>(i));
            // The last outcome has stageWon false even if the human won it, because no stage
            // follows. Three outcomes give true, true, false.
            EXPECT_EQ(stages[i].stageWon, i + 1 < stages.size());
        }
        EXPECT_EQ(match.Records().Entered[kTournamentRecord], 1);
        EXPECT_LE(match.Records().Won[kTournamentRecord], 1);
        if (stages.size() >= 2) {
            sawStageTwo = true;
            EXPECT_EQ(stages[0].place, 1);
        }
    }
    EXPECT_TRUE(sawStageTwo);
}

TEST(MatchRunner, AfterTheEliminationTheMatchPlaysOnWithoutTheHuman) {
    const auto lines = Trace(HumanPolicy::AllIn, 0, 2, 20);
    int eliminations = 0, handsAfter = 0;
    bool out = false, watching = false;  // out: from the elimination; watching: from the next hand
    for (const std::string& line : lines) {
        if (line == "  You are eliminated") {
            ++eliminations;
            out = true;
        } else if (line.rfind("end ", 0) == 0) {
            out = watching = false;
        } else if (out && line.rfind("hand ", 0) == 0) {
            // The rest of the elimination hand may still name the human, so the check waits for
            // the next "hand" line. An "end" line clears both flags for the following match.
            watching = true;
            ++handsAfter;
        } else if (watching && line.rfind("  stacks:", 0) != 0) {
            EXPECT_EQ(line.find("You "), std::string::npos) << line;
        }
    }
    // If no elimination or no later hand occurred, the loop would have checked nothing, so both
    // counts must be above zero.
    EXPECT_GT(eliminations, 0);
    EXPECT_GT(handsAfter, 0);
}

}  // namespace
}  // namespace quendal
