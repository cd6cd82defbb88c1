// Speed of an opponent's decision at the river with six seats in the hand: every decision scores
// all six seats over their 21 five-card sets. The benchmarks cycle through 1,024 distinct
// pre-dealt river situations so that branch prediction cannot learn one of them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ai/decisions.h"
#include "ai/roster.h"
#include "engine/seam.h"
#include "engine/table.h"

namespace quendal {
namespace {

constexpr int32_t kSituations = 1024;

struct Situation {
    Table table;
    const OpponentProfile* profile;
};

uint32_t FixedTicks(void*) {
    return 4242;
}

// Six seats of 1,000 check and call to the river; then every seat gets fresh hole cards and the
// board fresh cards from one random deck. Every other situation opens with a bet, so the seat
// to act faces a call.
const std::vector<Situation>& Situations() {
    static const std::vector<Situation> situations = [] {
        std::vector<Situation> out(kSituations);
        std::mt19937 rng(777);
        SetTickSource(&FixedTicks, nullptr);
        for (int32_t n = 0; n < kSituations; ++n) {
            Table& t = out[n].table;
            for (Seat& s : t.SavedFields().seats) s.chips = 1000;
            t.StartHand();
            if (t.SmallBlindDue()) t.PostSmallBlind(t.AmountToCall());
            if (t.BigBlindDue()) t.PostBigBlind(t.AmountToCall());
            while (t.Street() < 3) {
                if (t.StreetComplete()) {
                    t.NextStreet();
                } else {
                    t.ApplyAction(Action{CallAction, t.AmountToCall()});
                }
            }
            int32_t ids[52];
            for (int32_t k = 0; k < 52; ++k) ids[k] = k;
            for (int32_t k = 0; k < 17; ++k) {
                std::swap(ids[k], ids[k + static_cast<int32_t>(rng() % (52u - k))]);
            }
            auto card = [&](int32_t k) {
                Card c;
                c.rank = ids[k] / 4;
                c.suit = ids[k] % 4;
                return c;
            };
            for (int32_t s = 0; s < kSeatCount; ++s) {
                t.SavedFields().seats[s].holeCards[0] = card(2 * s);
                t.SavedFields().seats[s].holeCards[1] = card(2 * s + 1);
            }
            for (int32_t k = 0; k < 5; ++k) t.SavedFields().board.cards[k] = card(12 + k);
            if (n % 2) t.ApplyAction(Action{RaiseAction, t.MinimumRaise()});
            out[n].profile = &ProfileAt(n % kRosterSize);
        }
        SetTickSource(nullptr, nullptr);
        SeedRandom(99);
        return out;
    }();
    return situations;
}

// Copy of the stored table, then the decision: the copy alone is measured below.
void BM_RiverDecisionWithTableCopy(benchmark::State& state) {
    const auto& situations = Situations();
    size_t i = 0;
    Table work;
    for (auto _ : state) {
        work = situations[i].table;
        Action action;
        benchmark::DoNotOptimize(ChooseAction(*situations[i].profile, work, action));
        benchmark::DoNotOptimize(action);
        i = (i + 1) % situations.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RiverDecisionWithTableCopy);

void BM_TableCopyOnly(benchmark::State& state) {
    const auto& situations = Situations();
    size_t i = 0;
    Table work;
    for (auto _ : state) {
        work = situations[i].table;
        benchmark::DoNotOptimize(work);
        benchmark::ClobberMemory();
        i = (i + 1) % situations.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableCopyOnly);

// The strength of all six seats at the river (the scoring part of one decision).
void BM_SeatStrengthRiverSixSeats(benchmark::State& state) {
    const auto& situations = Situations();
    size_t i = 0;
    for (auto _ : state) {
        const Table& t = situations[i].table;
        int32_t sum = 0;
        for (int32_t s = 0; s < kSeatCount; ++s)
            sum += SeatStrength(t.Seats()[s].holeCards, t.Board());
        benchmark::DoNotOptimize(sum);
        i = (i + 1) % situations.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeatStrengthRiverSixSeats);

// The same six seats scored set by set: 126 five-card evaluations, the slow reference.
void BM_SeatStrengthRiverSixSeatsSetBySet(benchmark::State& state) {
    const auto& situations = Situations();
    size_t i = 0;
    for (auto _ : state) {
        const Table& t = situations[i].table;
        int32_t sum = 0;
        for (int32_t s = 0; s < kSeatCount; ++s) {
            Card all[7] = {t.Seats()[s].holeCards[0], t.Seats()[s].holeCards[1]};
            for (int32_t k = 0; k < 5; ++k) all[2 + k] = t.Board().cards[k];
            int32_t best = 0;
            for (int32_t skipA = 0; skipA < 7; ++skipA) {
                for (int32_t skipB = skipA + 1; skipB < 7; ++skipB) {
                    Card five[5];
                    for (int32_t k = 0, m = 0; k < 7; ++k) {
                        if (k != skipA && k != skipB) five[m++] = all[k];
                    }
                    const int32_t score = FiveCardStrength(five);
                    best = score > best ? score : best;
                }
            }
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
        i = (i + 1) % situations.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeatStrengthRiverSixSeatsSetBySet);

}  // namespace
}  // namespace quendal
