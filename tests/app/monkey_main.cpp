// quendal-monkey: the monkey for long runs by hand.
//   quendal-monkey [--seed S] [--events N] [--seeds K] [--data-dir DIR]
// Runs K seeds from S (default 1 seed), N events each; a failure prints the seed and the event
// number, and `--seed S --events E` replays the run up to that event.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/app/monkey_driver.h"

int main(int argc, char** argv) {
    using namespace quendal::monkey;
    uint32_t seed = 1;
    uint64_t events = 100000;
    uint32_t seeds = 1;
    std::filesystem::path dir;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--events") == 0 && hasValue) {
            events = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seeds") == 0 && hasValue) {
            seeds = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--data-dir") == 0 && hasValue) {
            dir = argv[++i];
        } else {
            std::fprintf(stderr, "Usage: %s [--seed S] [--events N] [--seeds K] [--data-dir DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    if (dir.empty()) {
        dir = std::filesystem::temp_directory_path() /
              ("quendal-monkey-" + std::to_string(::getpid()));
    }
    int failures = 0;
    uint64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t k = 0; k < seeds; ++k) {
        const uint32_t s = seed + k;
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
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
