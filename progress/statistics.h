// The seven counters of the match in progress and the records kept per venue across games,
// with the texts the statistics panels show for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quendal {

// Indices of the game counters, in the order they are shown and saved.
enum GameCounter : int {
    kHandsPlayed = 0,
    kFlopsSeen,
    kTurnsSeen,
    kRiversSeen,
    kShowdowns,
    kWonAtShowdowns,
    kWonWithoutShowdown,
    kGameCounterCount
};

using GameCounters = std::array<int32_t, kGameCounterCount>;

// "Hands Played" ... "Won w/o Showdown"; nullptr for an index outside the counters.
const wchar_t* GameCounterLabel(int index);

// Record indices: the three venues, then the tournament.
inline constexpr int kRecordCount = 4;
inline constexpr int kTournamentRecord = 3;

struct VenueRecords {
    std::array<int32_t, kRecordCount> Entered{};
    std::array<int32_t, kRecordCount> Won{};
    // Running average finishing place, 1 best to 6 worst; 0.0 means no game finished yet.
    std::array<float, kRecordCount> Placement{};
};

// The new running average after finishing a game in place: the place itself for the first game,
// else the mean of the old average and the place, so the latest game weighs half.
float NextAveragePlacement(float oldAverage, int32_t place);

// "%d".
std::wstring FormatCount(int32_t value);
// Games won (at a showdown or not) per hand played, in percent with two decimals; 0.00 before
// the first hand.
double WinPercent(const GameCounters& counters);
std::wstring FormatWinPercent(const GameCounters& counters);
// Won per entered in percent, truncated to one decimal: 1 of 3 gives "33.3", 2 of 3 "66.6";
// "0.0" when either is 0.
std::wstring FormatPercentWon(int32_t won, int32_t entered);
// The average truncated to one decimal: 2.5 gives "2.5", 2.95 gives "2.9".
std::wstring FormatAveragePlacement(float placement);

}  // namespace quendal
