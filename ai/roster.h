// The fixed cast of 36 computer opponents, three tiers matching the three venues, and the draw
// of five of them for a match.
#pragma once

#include <array>
#include <cstdint>

namespace quendal {

struct OpponentProfile {
    wchar_t name[10];   // first name, zero-terminated and zero-padded
    int32_t gender;     // 0 male, 1 female
    int32_t tier;       // 0 "Local Bar", 1 "Card Room", 2 "Vegas"
    int32_t looseness;  // 3 to 10: how much the hand is overrated
    int32_t insight;    // 1 to 10: chance per decision of reading the table
    int32_t bluffing;   // 1 to 10: chance per decision of a bluff before the turn
};

inline constexpr int kRosterSize = 36;
inline constexpr int kOpponentsPerMatch = 5;

// The roster index is what a seat stores; the order is fixed.
inline constexpr std::array<OpponentProfile, kRosterSize> OpponentRoster = {{
    {L"Fred", 0, 0, 8, 1, 2},   {L"Burt", 0, 0, 10, 1, 6},    {L"Annie", 1, 0, 9, 1, 8},
    {L"Patsy", 1, 0, 7, 1, 1},  {L"Betty", 1, 0, 8, 2, 8},    {L"Chris", 1, 0, 9, 2, 2},
    {L"Barry", 0, 0, 9, 2, 10}, {L"Jeff", 0, 0, 10, 2, 7},    {L"Mike", 0, 0, 10, 1, 1},
    {L"Katie", 1, 0, 9, 2, 1},  {L"Marty", 0, 0, 8, 1, 2},    {L"Nadia", 1, 1, 8, 6, 8},
    {L"Buffy", 1, 1, 7, 2, 1},  {L"Sal", 0, 1, 7, 5, 5},      {L"Steve", 0, 1, 9, 4, 1},
    {L"Billy", 0, 1, 8, 2, 2},  {L"Carlos", 0, 1, 10, 4, 10}, {L"Ben", 0, 1, 7, 1, 9},
    {L"Alan", 0, 1, 7, 5, 8},   {L"Buck", 0, 1, 9, 2, 8},     {L"Leyla", 1, 1, 6, 5, 1},
    {L"Jackie", 1, 1, 7, 3, 9}, {L"Slick", 0, 2, 3, 4, 3},    {L"Tex", 0, 2, 4, 5, 2},
    {L"Lil", 1, 2, 4, 5, 3},    {L"Jack", 0, 2, 5, 6, 2},     {L"Killer", 0, 2, 6, 5, 1},
    {L"Eddy", 0, 2, 5, 5, 2},   {L"Snake", 0, 2, 6, 5, 3},    {L"Scott", 0, 2, 4, 4, 4},
    {L"Phil", 0, 2, 5, 6, 2},   {L"John", 0, 2, 6, 8, 1},     {L"Stu", 0, 2, 4, 8, 4},
    {L"Doc", 0, 2, 5, 10, 1},   {L"Robby", 0, 2, 6, 8, 1},    {L"Roxie", 1, 2, 6, 10, 3},
}};

// First and last roster index of a tier (0 to 2).
struct TierRange {
    int32_t first;
    int32_t last;
};
TierRange RangeOfTier(int32_t tier);

// The roster row of an index 0 to 35. Callers pass only indices that ChooseOpponents produced.
const OpponentProfile& ProfileAt(int32_t index);

// Seeds the generator from the tick count and fills the five slots with distinct roster indices
// of the tier; a repeated draw takes the lowest free index of the tier instead. A tier outside
// 0 to 2 is treated as the nearest valid one, so the slots always hold valid indices.
void ChooseOpponents(int32_t tier, std::array<int32_t, kOpponentsPerMatch>& slots);

// True when value is at least a uniform draw from 2 to 9: 1 never, 9 and above always.
bool PersonalityDraw(int32_t value);

}  // namespace quendal
