// quendal-sim: plays whole matches headless through the real hand flow and match, for testing,
// tuning and benchmarking. Deterministic per seed: the seed is the first value of the tick
// counter, which then advances by each step's timer period.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/excerpt.h"
#include "common/utf8.h"
#include "progress/hand_history.h"
#include "progress/match.h"
#include "progress/match_runner.h"
#include "progress/paths.h"

namespace {

using namespace quendal;

// Plays the requested number of matches without a screen and reports the results. The command line
// fills Options, which decides whether Match may touch files and how MatchRunner plays. One runner
// plays all matches in turn, so its seed is set only once. Results and the closing summary go to
// standard output, faults and broken invariants to standard error. The settings and game are saved
// after the last match, and the exit code tells scripts which kind of trouble occurred.
constexpr int kExitNotSaved = 3;

// The initial values are what a run without arguments uses. An empty dataDir or handHistory means
// the option was not given; the parsers refuse empty names, so the two cases cannot be confused.
struct Options {
    HumanPolicy policy = HumanPolicy::Call;
    int32_t venue = 0;
    int64_t matches = 1;
    uint32_t seed = 1;
    std::string dataDir;
    bool trace = false;
    std::string handHistory;
    HandHistoryHeader header = HandHistoryHeader::Quendal;
};

// Hears nothing; counts what would have been played.
class SilentPlayer : public SoundPlayer {
  public:
    // Both kinds of playback share one counter, which the summary prints as sounds. Neither call
    // waits, so sounds do not slow the run.
    void PlayAndWait(int32_t) override { ++played; }
    void PlayInBackground(int32_t) override { ++played; }
    int64_t played = 0;
};

// Ends the program with code 2. std::exit does not unwind main, so a fault found after the Match
// is built never reaches SaveAll.
[[noreturn]] void Fail(const std::string& option, const std::string& why) {
    std::fprintf(stderr, "quendal-sim: %s: %s\n", Excerpt(option).c_str(), why.c_str());
    std::exit(2);
}

// Accepts the text only if all of it is a decimal number within lo..hi, both included; "12x" and
// an empty text fail. value is written only on success.
bool ParseInteger(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    value = v;
    return true;
}

// The simulator's command line; parsing fills `o`.
CommandLine SimCommandLine(Options& o) {
    // The handlers below keep references to o, so the Options must outlive the returned
    // CommandLine.
    CommandLine line;
    line.program = "quendal-sim";
    line.epilogue =
        "Exit code: 0 done, 1 an invariant was broken, 2 a wrong option or data folder, 3 the\n"
        "settings or the game could not be saved in the data folder.\n";
    // A number in [lo, hi] into `out`, or what was expected instead.
    const auto number = [](int64_t lo, int64_t hi, std::string expected, auto store) {
        // The limits and the store function are captured by value because this handler is called
        // long after number has returned.
        return [lo, hi, expected, store](const std::string& word, std::string& problem) {
            int64_t value = 0;
            if (!ParseInteger(word, lo, hi, value)) {
                problem = "expected " + expected + ", got '" + Excerpt(word) + "'";
                return false;
            }
            // Reached only for a value within range, which is what makes the narrowing casts in
            // the store functions lossless.
            store(value);
            return true;
        };
    };
    line.options = {
        {"human", 0, "POLICY",
         "how seat 0 decides: call (the default), fold, allin, or ai\n"
         "(like an opponent)",
         [&o](const std::string& word, std::string& problem) {
             if (ParseHumanPolicy(word, o.policy)) return true;
             problem = "expected call, fold, allin or ai, got '" + Excerpt(word) + "'";
             return false;
         }},
        {"venue", 0, "V", "0 Local Bar (the default), 1 Card Room, 2 Vegas, 3 the tournament",
         number(0, 3, "0, 1, 2 or 3", [&o](int64_t v) { o.venue = static_cast<int32_t>(v); })},
        {"matches", 0, "N", "matches to play (default 1); at venue 3 each is a whole tournament",
         number(1, 100000000, "a number of matches from 1", [&o](int64_t v) { o.matches = v; })},
        {"seed", 0, "S", "first value of the tick counter (default 1)",
         number(0, UINT32_MAX, "a number from 0 to 4294967295",
                [&o](int64_t v) { o.seed = static_cast<uint32_t>(v); })},
        {"data-dir", 0, "DIR",
         "read and write the settings and the saved game in DIR; without\n"
         "it no file is touched",
         KeepName(o.dataDir, "the folder name is empty")},
        {"trace", 0, "", "print each hand as the player reads it", SetFlag(o.trace)},
        {"hand-history", 0, "FILE",
         "append every hand the player plays to FILE in the tracking\n"
         "tools' text form",
         KeepName(o.handHistory, "the file name is empty")},
        {"hand-history-header", 0, "quendal|known-site",
         "quendal (the default) begins each hand with the game's name;\n"
         "known-site as the site tracking tools know best writes it, for\n"
         "tools that import no other",
         [&o](const std::string& word, std::string& problem) {
             if (ParseHandHistoryHeader(word, o.header)) return true;
             problem = "expected quendal or known-site, got '" + Excerpt(word) + "'";
             return false;
         }},
    };
    return line;
}

const char* VenueLabel(int32_t venue) {
    // Only venues 0 to 2 have a label; any other number, including 3, gives "?".
    static const char* const kNames[] = {"Local Bar", "Card Room", "Vegas"};
    return venue >= 0 && venue < 3 ? kNames[venue] : "?";
}

std::string Ordinal(int32_t place) {
    // Indexed by the place itself: 1 gives "1st", 3 gives "3rd". Places outside 0 to 6 take "th",
    // which would be wrong from 21 on.
    static const char* const kSuffix[] = {"th", "st", "nd", "rd", "th", "th", "th"};
    return std::to_string(place) + (place >= 0 && place <= 6 ? kSuffix[place] : "th");
}

}  // namespace

int main(int argc, char** argv) {
    // A hand history past a file size limit or output to a closed pipe: the write fails and is
    // reported; the program is not ended before it stores what it was asked to.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    const CommandLine line = SimCommandLine(options);
    // A code of 0 or more ends the program here; a negative one means the run goes on.
    if (const int code = FinishCommandLine(line, ParseCommandLine(line, argc, argv)); code >= 0) {
        return code;
    }

    Match::Storage storage = Match::Storage::NoFiles;
    Session session;
    // The folder is checked before the Match is built, so a wrong one ends the run with code 2
    // before any hand is played. Without the option storage stays at NoFiles.
    if (!options.dataDir.empty()) {
        std::string problem;
        if (!CheckDataDir(options.dataDir, true, problem)) Fail("--data-dir", problem);
        session.data.dir = options.dataDir;
        storage = Match::Storage::Files;
    }

    SilentPlayer player;
    int64_t matchCount = 0;
    int64_t violations = 0;
    int64_t hands = 0;
    double seconds = 0.0;
    // Declared outside the block because it is read after the Match has been destroyed. The player
    // is outside too: the Match is given a pointer to it, and the summary needs its count.
    SaveReport report;
    {
        Match match(&player, storage, session);
        // Sound on, so that every sound event goes through the table; the player is silent and
        // the option as stored is put back before the match is saved.
        const int32_t storedSoundOn = match.soundOn;
        match.soundOn = 1;

        // Simulated hands go only where --hand-history says, never into the player's history.
        match.StopHandHistory();
        // Runs after the default history has been stopped, so the named file is the only place
        // hands can go. If it cannot be opened, the program ends before the first match.
        if (!options.handHistory.empty()) {
            std::string error;
            if (!match.StartHandHistory(options.handHistory, error, nullptr, nullptr,
                                        options.header)) {
                Fail("--hand-history", "cannot append to '" +
                                           Excerpt(options.handHistory, kNameExcerptLength) +
                                           "': " + error);
            }
        }

        MatchRunner runner(match, options.policy, options.seed);
        if (options.trace) {
            runner.SetTrace([](const std::string& line) { std::printf("%s\n", line.c_str()); });
        }
        // A steady clock, so changes of the system time cannot distort the speed. The measured
        // span includes printing results and any trace.
        const auto start = std::chrono::steady_clock::now();
        for (int64_t m = 1; m <= options.matches; ++m) {
            // One call can bring several outcomes, told apart by their stage. matchCount counts
            // outcomes, so the summary can show more matches than --matches asked for.
            for (const MatchOutcome& o : runner.Play(options.venue)) {
                ++matchCount;
                std::string line = "match " + std::to_string(m);
                if (o.stage > 0) line += " stage " + std::to_string(o.stage);
                line += ": " + std::string(VenueLabel(o.venue)) + ", " + std::to_string(o.hands) +
                        " hands, winner " + ToUtf8(o.winnerName) + " (seat " +
                        std::to_string(o.winner) + "), you " +
                        (o.place > 0 ? Ordinal(o.place) : std::string("unplaced"));
                if (o.stageWon) line += ", stage won";
                if (!o.finished) line += ", cut off";
                std::printf("%s\n", line.c_str());
            }
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        violations = runner.Violations();
        hands = runner.HandsPlayed();
        for (const std::string& note : runner.ViolationNotes()) {
            std::fprintf(stderr, "quendal-sim: violation: %s\n", note.c_str());
        }
        // Has to come before SaveAll; otherwise the forced sound setting would be stored as if the
        // player had chosen it.
        match.soundOn = storedSoundOn;
        report = match.SaveAll();
    }

    // A run too short for the clock to measure gives 0 rather than a division by zero.
    const double perSecond = seconds > 0.0 ? static_cast<double>(hands) / seconds : 0.0;
    std::printf(
        "summary: venue %d, %lld matches, %lld hands in %.3f s, %.0f hands per second, %lld "
        "sounds, invariant violations: %lld\n",
        options.venue, static_cast<long long>(matchCount), static_cast<long long>(hands), seconds,
        perSecond, static_cast<long long>(player.played), static_cast<long long>(violations));
    if (!report.Ok()) {
        size_t start = 0;
        while (start < report.problem.size()) {
            // The problem text may hold several lines, and each gets the program's name in front.
            // For a last line without a newline find returns npos, and min turns that into the end
            // of the text.
            const size_t end = std::min(report.problem.find('\n', start), report.problem.size());
            std::fprintf(stderr, "quendal-sim: %.*s\n", static_cast<int>(end - start),
                         report.problem.c_str() + start);
            start = end + 1;
        }
        // A failed save takes precedence: the code is 3 even when invariants were broken too. The
        // violations have been printed by then.
        return kExitNotSaved;
    }
    return violations == 0 ? 0 : 1;
}
