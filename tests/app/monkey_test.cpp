// The whole program under a long random stream of taps, drags, keys and waits: chips stay
// conserved, no card shows twice, panels get answered, the buttons offered are the legal
// actions, and the saved game round-trips and plays on the same. Sized so the sanitizer build
// stays within a couple of minutes; quendal-monkey runs longer streams by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/resource_entry.h"
#include "tests/app/monkey_driver.h"

namespace quendal::monkey {
namespace {

TEST(Monkey, SeededStreamsKeepEveryInvariant) {
    constexpr uint32_t kSeeds[] = {1, 2, 3, 4};
    constexpr uint64_t kEvents = 25000;
    const auto start = std::chrono::steady_clock::now();
    MonkeyFigures total;
    for (const uint32_t seed : kSeeds) {
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) /
            ("quendal-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
        std::filesystem::remove_all(dir);
        MonkeyOptions options;
        options.seed = seed;
        options.events = kEvents;
        Monkey monkey(options, dir);
        EXPECT_TRUE(monkey.Run()) << monkey.Failure();
        const MonkeyFigures& f = monkey.Figures();
        total.events += f.events;
        total.roundTrips += f.roundTrips;
        total.restarts += f.restarts;
        total.hands += f.hands;
        total.matches += f.matches;
        total.virtualMs += f.virtualMs;
        std::filesystem::remove_all(dir);
    }
    // The other shell tests run on no resource table, as the monkey found them.
    platform::RegisterResources(nullptr, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "[figures] monkey: %llu events over %zu seeds in %.1f s (%llu hands, %llu matches, %llu "
        "round trips, %llu restarts, %.0f virtual minutes)\n",
        (unsigned long long)total.events, std::size(kSeeds), seconds,
        (unsigned long long)total.hands, (unsigned long long)total.matches,
        (unsigned long long)total.roundTrips, (unsigned long long)total.restarts,
        double(total.virtualMs) / 60000.0);
    EXPECT_EQ(total.events, kEvents * std::size(kSeeds));
    // The stream reaches the game: hands are played, not only the menu.
    EXPECT_GT(total.hands, 40u);
}

}  // namespace
}  // namespace quendal::monkey
