// The table screen's drawing and a whole game at the table, headless. Goals: a full repaint of
// the table under 200 us (a whole-screen copy alone costs about 6 us here); an ordinary step's
// drawing a small fraction of that.
#include <benchmark/benchmark.h>

#include "tests/ui/table_play_helpers.h"

namespace {

using quendal::Redraw::Message;
using quendal::Redraw::Pot;
using quendal::Redraw::SeatChips;
using quendal::Redraw::SeatLabel;
using quendal::testsupport::PlayUntil;
using quendal::testsupport::TableDriver;

// A Vegas table in the middle of a hand, the human facing a bet, everything on show.
void ToAHandInProgress(TableDriver& d) {
    d.Game().SetOptions(d.Game().SoundOn(), 3);
    d.NewGame(2);
    PlayUntil(d, [&] { return quendal::testsupport::HumanToAct(d); });
}

void BM_TableFullRepaint(benchmark::State& state) {
    TableDriver d(5);
    ToAHandInProgress(d);
    for (auto _ : state) {
        d.Window().Invalidate();
        d.Window().Update();
    }
}
BENCHMARK(BM_TableFullRepaint)->Unit(benchmark::kMicrosecond);

// One opponent's decision as the screen shows it: the message line, the seat's label and chips,
// the pot caption, then the paint of what that invalidated.
void BM_TableOrdinaryStep(benchmark::State& state) {
    TableDriver d(5);
    ToAHandInProgress(d);
    quendal::Match& m = d.Game();
    m.SavedFields().flow.announcedSeat = 3;
    const int32_t chips = m.GetTable().Seats()[3].chips;
    int i = 0;
    for (auto _ : state) {
        // Something new to show each time, as a real step has.
        m.SavedFields().table.SavedFields().seats[3].chips = chips - (i & 1);
        m.SavedFields().panels[3].SetActionText(i & 1 ? L" Call $20" : L" Check");
        m.SetMessage(i & 1 ? L"Fred calls $20" : L"Fred checks");
        ++i;
        d.screen->ApplyFlags(d.Window(), Message | SeatLabel | SeatChips | Pot);
        d.Window().Update();
    }
}
BENCHMARK(BM_TableOrdinaryStep)->Unit(benchmark::kMicrosecond);

// A whole Vegas match at speed 3, played through the keys in virtual time.
void BM_VegasMatchAtSpeed3(benchmark::State& state) {
    int64_t hands = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        TableDriver d(seed++);
        d.Game().SetOptions(1, 3);
        d.NewGame(2);
        int32_t last = d.Game().GetTable().HandNumber();
        PlayUntil(
            d,
            [&] {
                if (d.Game().GetTable().HandNumber() != last) {
                    last = d.Game().GetTable().HandNumber();
                    ++hands;
                }
                return d.Game().Active() == 0;
            },
            1000000);
    }
    state.counters["hands_per_second"] =
        benchmark::Counter(double(hands), benchmark::Counter::kIsRate);
    state.counters["hands_per_match"] =
        benchmark::Counter(double(hands), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VegasMatchAtSpeed3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
