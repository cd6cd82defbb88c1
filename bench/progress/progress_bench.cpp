// Speed of whole simulated matches through the hand flow and the match, as the simulator plays
// them: hands per second, by venue and by the human's policy (the goal is 100,000 at every
// venue, for tuning opponents over many matches). Saving and loading a game in the
// middle of a hand is measured too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "progress/match.h"
#include "progress/match_runner.h"
#include "progress/save_game.h"

namespace quendal {
namespace {

void BM_SimulatedMatches(benchmark::State& state) {
    const int32_t venue = static_cast<int32_t>(state.range(0));
    const HumanPolicy policy = static_cast<HumanPolicy>(state.range(1));
    Match match(nullptr, Match::Storage::NoFiles);
    match.SetOptions(1, match.GameSpeed());
    MatchRunner runner(match, policy, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(runner.Play(venue));
    }
    if (runner.Violations() != 0) state.SkipWithError("invariant violated");
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(runner.HandsPlayed()), benchmark::Counter::kIsRate);
    state.counters["hands/match"] = benchmark::Counter(static_cast<double>(runner.HandsPlayed()),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatedMatches)
    ->ArgNames({"venue", "policy"})
    ->ArgsProduct({{0, 1, 2, 3}, {static_cast<int>(HumanPolicy::Call)}})
    ->Args({0, static_cast<int>(HumanPolicy::Ai)})
    ->Args({2, static_cast<int>(HumanPolicy::Fold)})
    ->Unit(benchmark::kMillisecond);

// Hears nothing and counts nothing: the simulator's own player, so that every sound goes the
// same way as in quendal-sim.
class SilentPlayer : public SoundPlayer {
  public:
    void PlayAndWait(int32_t) override {}
    void PlayInBackground(int32_t) override {}
};

// The work of `quendal-sim --venue V --matches 200 --seed 1`, from a fresh match each time: its
// hands per second (per processor second here) are the simulator's figure for that command.
void BM_SimulatorCommand(benchmark::State& state) {
    const int32_t venue = static_cast<int32_t>(state.range(0));
    int64_t hands = 0;
    for (auto _ : state) {
        SilentPlayer player;
        Match match(&player, Match::Storage::NoFiles);
        match.SetOptions(1, match.GameSpeed());
        MatchRunner runner(match, HumanPolicy::Call, 1);
        for (int32_t m = 0; m < 200; ++m) benchmark::DoNotOptimize(runner.Play(venue));
        if (runner.Violations() != 0) state.SkipWithError("invariant violated");
        hands += runner.HandsPlayed();
    }
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorCommand)->ArgName("venue")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadMidHand(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quendal-bench-" + std::to_string(getpid()));
    Match match(nullptr, Match::Storage::NoFiles);
    MatchRunner runner(match, HumanPolicy::Call, 5);
    match.StartMatch(1);
    for (int i = 0; i < 30; ++i) match.Step();
    Match copy(nullptr, Match::Storage::NoFiles);
    for (auto _ : state) {
        if (!SaveGame(match, path) || !LoadGame(copy, path)) state.SkipWithError("save failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAndLoadMidHand)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quendal
