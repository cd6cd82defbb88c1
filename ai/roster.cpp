/*
 * Splits the roster of computer opponents into three tiers, draws five different ones for a match
 * as roster indices, and turns a personality value into a yes-or-no chance.
 */
#include "ai/roster.h"

#include <cstddef>

#include "engine/seam.h"

namespace quendal {
namespace {

constexpr TierRange kTierRanges[3] = {{0, 10}, {11, 21}, {22, 35}};
constexpr int kMaxTierSize = 14;

constexpr bool RosterMatchesTiers() {
    for (int tier = 0; tier < 3; ++tier) {
        for (int i = kTierRanges[tier].first; i <= kTierRanges[tier].last; ++i) {
            if (OpponentRoster[i].tier != tier) return false;
        }
    }
    // The last tier must fill kMaxTierSize exactly (35 - 22 + 1 = 14), because ChooseOpponents
    // sizes its `used` array by it.
    return kTierRanges[0].first == 0 && kTierRanges[2].last == kRosterSize - 1 &&
           kTierRanges[2].last - kTierRanges[2].first + 1 == kMaxTierSize;
}
static_assert(RosterMatchesTiers(), "tier ranges must cover the roster in order");
static_assert(sizeof(OpponentProfile::name) / sizeof(wchar_t) == 10);

}  // namespace

TierRange RangeOfTier(int32_t tier) {
    if (tier < 0) tier = 0;
    if (tier > 2) tier = 2;
    return kTierRanges[tier];
}

const OpponentProfile& ProfileAt(int32_t index) {
    return OpponentRoster[static_cast<std::size_t>(index)];
}

void ChooseOpponents(int32_t tier, std::array<int32_t, kOpponentsPerMatch>& slots) {
    const TierRange range = RangeOfTier(tier);
    SeedRandom(TickCount());
    bool used[kMaxTierSize] = {};
    for (int slot = 0; slot < kOpponentsPerMatch; ++slot) {
        int32_t position = RandomInRange(range.first, range.last) - range.first;
        // In tier 1 a draw of 15 is position 4; a second 15 takes position 0, index 11, if still
        // free. The search ends because every tier has at least 11 rows for five slots.
        if (used[position]) {
            position = 0;
            while (used[position]) ++position;
        }
        used[position] = true;
        slots[static_cast<std::size_t>(slot)] = range.first + position;
    }
}

bool PersonalityDraw(int32_t value) {
    // A value of 5 passes on draws of 2, 3, 4 and 5, half of the eight.
    return value >= RandomInRange(2, 9);
}

}  // namespace quendal
