#include "ai/seats.h"

#include <array>
#include <cstddef>

namespace quendal {
namespace {

// The roster's names with their lengths counted once: every message line names a seat.
constexpr std::array<std::wstring_view, kRosterSize> kRosterNames = [] {
    // The views point into OpponentRoster, which lives as long as the program, so SeatName can
    // hand them out freely.
    std::array<std::wstring_view, kRosterSize> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = OpponentRoster[i].name;
    return names;
}();

}  // namespace

const OpponentProfile kFallbackProfile = {L"Player", 0, 0, 3, 1, 1};

bool SeatHasValidProfile(const Table& table, int32_t seat) {
    // The seat is tested first because it indexes Seats() below. Seat 0, the human, has no
    // profile, so SeatName and SeatGender answer for it before coming here.
    if (seat < 1 || seat >= kSeatCount) return false;
    const int32_t index = table.Seats()[seat].profileIndex;
    return index >= 0 && index < kRosterSize;
}

const OpponentProfile& SeatProfile(const Table& table, int32_t seat) {
    if (!SeatHasValidProfile(table, seat)) return kFallbackProfile;
    return ProfileAt(table.Seats()[seat].profileIndex);
}

std::wstring_view SeatName(const Table& table, int32_t seat) {
    if (seat == 0) return L"You";
    if (!SeatHasValidProfile(table, seat)) return kFallbackProfile.name;
    return kRosterNames[static_cast<std::size_t>(table.Seats()[seat].profileIndex)];
}

int32_t SeatGender(const Table& table, int32_t seat) {
    if (seat == 0) return 0;
    return SeatProfile(table, seat).gender;
}

}  // namespace quendal
