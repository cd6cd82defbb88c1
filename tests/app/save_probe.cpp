// save-probe FILE: loads a saved game as the program does and says what it holds:
//   hand 2, flow state 3, human to act 1, active 1, chips 3000 of 3000
//   human folded 0
//   records entered 1 0 0 0 won 0 0 0 0
// then plays it on for a thousand ticks with every chip accounted for (fuzz/play.h: a broken
// invariant aborts). Exit code 1 when the file does not load.
#include <cstdio>
#include <string>

#include "fuzz/play.h"
#include "progress/match.h"
#include "progress/save_game.h"

int main(int argc, char** argv) {
    using namespace quendal;
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FILE\n", argv[0]);
        return 2;
    }
    Match m(nullptr, Match::Storage::NoFiles);
    std::string problem;
    if (!LoadGame(m, argv[1], &problem)) {
        std::printf("not loaded: %s\n", problem.c_str());
        return 1;
    }
    int64_t chips = m.GetTable().PotTotal();
    for (const Seat& seat : m.GetTable().Seats()) chips += seat.chips;
    std::printf("hand %d, flow state %d, human to act %d, active %d, chips %lld of %d\n",
                m.GetTable().HandNumber(), m.Flow().state, m.HumanToAct() ? 1 : 0, m.Active(),
                static_cast<long long>(chips), kSeatCount * m.GetTable().StartingChips());
    std::printf("human folded %d\n", m.GetTable().Seats()[0].folded);
    std::printf("records entered %d %d %d %d won %d %d %d %d\n", m.Records().Entered[0],
                m.Records().Entered[1], m.Records().Entered[2], m.Records().Entered[3],
                m.Records().Won[0], m.Records().Won[1], m.Records().Won[2], m.Records().Won[3]);
    std::fflush(stdout);
    const fuzz::PlayFigures played = fuzz::PlayOn(m, nullptr, 1, 1000);
    std::printf("played on %d ticks, %d hands\n", played.ticks, played.hands);
    return 0;
}
