// Hand evaluation speed. Each benchmark cycles through 4,096 distinct random hands so that
// branch prediction cannot learn one hand. And the shuffle, once a hand in the simulator: the
// inline draws against the same draws made one by one through the seam's hook.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/cards.h"
#include "engine/seam.h"

namespace quendal {
namespace {

// Times the five-card and seven-card evaluators, then two ways of feeding random draws to the deck
// shuffle. The evaluator benchmarks step through one shared table of hands, built on first use
// from a fixed seed, so they see the same cards in the same order. The shuffle benchmarks point a
// global hook at a local variable and must unhook it before returning.
constexpr int32_t kHands = 4096;

struct SevenCards {
    Card board[5];
    Card hole[2];
};

const std::vector<SevenCards>& Hands() {
    static const std::vector<SevenCards> hands = [] {
        std::vector<SevenCards> out(kHands);
        std::mt19937 rng(12345);
        for (SevenCards& h : out) {
            int32_t idx[52];
            for (int32_t i = 0; i < 52; ++i) idx[i] = i;
            // A shuffle stopped after seven places: j runs from i to 51 (at i = 6, 6 plus 0 to
            // 45), and swapping keeps idx a permutation, so no card appears twice in a hand.
            for (int32_t i = 0; i < 7; ++i) {
                int32_t j = i + static_cast<int32_t>(rng() % static_cast<uint32_t>(52 - i));
                std::swap(idx[i], idx[j]);
                Card c;
                // Card numbers 0 to 51 give ranks 0 to 12 and suits 0 to 3; 51 becomes rank 12,
                // suit 3.
                c.rank = idx[i] / 4;
                c.suit = idx[i] % 4;
                if (i < 5)
                    h.board[i] = c;
                else
                    h.hole[i - 5] = c;
            }
        }
        return out;
    }();
    return hands;
}

void BM_EvaluateFivePlain(benchmark::State& state) {
    const auto& hands = Hands();
    size_t i = 0;
    for (auto _ : state) {
        Card five[5];
        // This copy is inside the timed loop, so its cost counts here, while BM_EvaluateFiveFast
        // passes the board directly.
        for (int k = 0; k < 5; ++k) five[k] = hands[i].board[k];
        benchmark::DoNotOptimize(EvaluateFive(five));
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateFivePlain);

void BM_EvaluateFiveFast(benchmark::State& state) {
    const auto& hands = Hands();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateFiveFast(hands[i].board));
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateFiveFast);

void BM_BestOfSevenFast(benchmark::State& state) {
    const auto& hands = Hands();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BestOfSeven(hands[i].board, hands[i].hole));
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BestOfSevenFast);

void BM_BestOfSevenReference(benchmark::State& state) {
    const auto& hands = Hands();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BestOfSevenReference(hands[i].board, hands[i].hole));
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BestOfSevenReference);

// Counts up before returning, so successive calls give different ticks, starting with 1. The
// context must point to a uint32_t.
uint32_t BenchTicks(void* context) {
    return ++*static_cast<uint32_t*>(context);
}

void BM_ShuffleInline(benchmark::State& state) {
    uint32_t now = 0;
    SetTickSource(&BenchTicks, &now);
    Deck deck;
    deck.Fill();
    for (auto _ : state) {
        // The deck is not refilled between rounds; each shuffle starts from the order the last one
        // left.
        deck.Shuffle();
        benchmark::DoNotOptimize(deck);
    }
    SetTickSource(nullptr, nullptr);
    // Counts 26 draws for each card of the deck per shuffle; kIsRate divides the total by the
    // measured time.
    state.counters["draws/s"] =
        benchmark::Counter(26.0 * kDeckSize * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShuffleInline);

// A hook that is the generator itself: the draws of the inline path, one call per draw.
int32_t GeneratorHook(void* context) {
    return NextDraw(*static_cast<uint64_t*>(context));
}

void BM_ShuffleThroughSeam(benchmark::State& state) {
    uint64_t generator = 99;
    SetRandomHook(&GeneratorHook, &generator);
    Deck deck;
    deck.Fill();
    for (auto _ : state) {
        deck.Shuffle();
        benchmark::DoNotOptimize(deck);
    }
    // The hook holds the address of the local generator, which dies when this function returns.
    SetRandomHook(nullptr, nullptr);
    state.counters["draws/s"] =
        benchmark::Counter(26.0 * kDeckSize * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShuffleThroughSeam);

}  // namespace
}  // namespace quendal
