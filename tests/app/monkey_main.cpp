// quendal-monkey: the monkey for long runs by hand (quendal-monkey --help for its options).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

#include "common/command_line.h"
#include "common/excerpt.h"
#include "tests/app/monkey_driver.h"

// Parses the options, then plays the requested seeds one after another in a single process, with a
// new Monkey for each. The seeds share one data folder, wiped before each run, and the event total
// and clock run on across them. A broken invariant is printed and counted without stopping the
// later seeds. The exit status is 1 if any seed failed.
int main(int argc, char** argv) {
    using namespace quendal::monkey;
    uint32_t seed = 1;
    uint64_t events = 100000;
    uint32_t seeds = 1;
    std::filesystem::path dir;
    // A whole number from 1 (0 for the seed) into `out`.
    const auto number = [](uint64_t lo, uint64_t hi, auto& out) {
        // Holds `out` by reference, so the variable passed in must outlive the parsing; `lo` and
        // `hi` are copied.
        return [lo, hi, &out](const std::string& text, std::string& problem) {
            char* end = nullptr;
            errno = 0;
            const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
            // strtoull turns "-1" into a huge value without an error, hence the test for a minus
            // sign. Overflow shows only in errno, and "12x" leaves `end` at the 'x'.
            if (text.empty() || text[0] == '-' || errno != 0 || *end != '\0' || v < lo || v > hi) {
                problem = "'" + quendal::Excerpt(text) + "' is not a whole number from " +
                          std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
            return true;
        };
    };
    quendal::CommandLine line;
    line.program = "quendal-monkey";
    line.about =
        "Runs K seeds from S, N events each; a failure prints the seed and the event number,\n"
        "and --seed S --events E replays the run up to that event.\n";
    line.options = {
        {"seed", 0, "S", "the first seed (default 1)", number(0, UINT32_MAX, seed)},
        {"events", 0, "N", "events per seed (default 100000)", number(1, UINT64_MAX, events)},
        {"seeds", 0, "K", "seeds to run (default 1)", number(1, UINT32_MAX, seeds)},
        {"data-dir", 0, "DIR",
         "the folder it plays in, emptied before each seed (default: a\n"
         "new one in the temporary folder)",
         quendal::KeepName(dir, "the folder name is empty")},
    };
    // A negative code means carry on; zero or more is the exit status.
    if (const int code =
            quendal::FinishCommandLine(line, quendal::ParseCommandLine(line, argc, argv));
        code >= 0) {
        return code;
    }
    if (dir.empty()) {
        // The process id keeps runs going at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("quendal-monkey-" + std::to_string(::getpid()));
    }
    int failures = 0;
    uint64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t k = 0; k < seeds; ++k) {
        // Unsigned, so it wraps: seed 4294967295 with two seeds runs 4294967295, then 0.
        const uint32_t s = seed + k;
        // A saved game left by the previous seed would change this run, and its replay would then
        // differ.
        std::filesystem::remove_all(dir);
        MonkeyOptions options;
        options.seed = s;
        options.events = events;
        Monkey monkey(options, dir);
        const bool ok = monkey.Run();
        const MonkeyFigures& f = monkey.Figures();
        total += f.events;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "seed %u: %s, %llu events, %llu hands, %llu matches, %llu round trips, "
            "%llu restarts (total %llu events, %.0f s)\n",
            s, ok ? "ok" : "FAILED", (unsigned long long)f.events, (unsigned long long)f.hands,
            (unsigned long long)f.matches, (unsigned long long)f.roundTrips,
            (unsigned long long)f.restarts, (unsigned long long)total, seconds);
        if (!ok) {
            std::printf("%s\n", monkey.Failure().c_str());
            ++failures;
        }
        // Flushed for each seed, since output still buffered is lost if a later seed aborts the
        // process.
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
