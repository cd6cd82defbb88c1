// Who sits in a chair, as the texts and the table view need it: the name, the portrait's gender
// and the personality, all looked up through the seat's roster index.
#pragma once

#include <cstdint>
#include <string_view>

#include "ai/roster.h"
#include "engine/table.h"

namespace quendal {

// Stands in for a roster index that is not 0 to 35 (only a damaged saved game holds one), so
// that nothing reads past the roster: named "Player", male, and the most passive personality.
extern const OpponentProfile kFallbackProfile;

// True when the seat (1 to 5) holds a roster index 0 to 35.
bool SeatHasValidProfile(const Table& table, int32_t seat);

// The profile of the opponent in seat 1 to 5, or kFallbackProfile for a bad index or seat.
const OpponentProfile& SeatProfile(const Table& table, int32_t seat);

// "You" for seat 0, else the opponent's name (kFallbackProfile's for a bad index or seat).
std::wstring_view SeatName(const Table& table, int32_t seat);

// 0 for seat 0, else the opponent's gender (0 male, 1 female; 0 for a bad index or seat).
int32_t SeatGender(const Table& table, int32_t seat);

}  // namespace quendal
