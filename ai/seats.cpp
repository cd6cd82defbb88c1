#include "ai/seats.h"

namespace quendal {

const OpponentProfile kFallbackProfile = {L"Player", 0, 0, 3, 1, 1};

bool SeatHasValidProfile(const Table& table, int32_t seat) {
    if (seat < 1 || seat >= kSeatCount) return false;
    const int32_t index = table.seats[seat].profileIndex;
    return index >= 0 && index < kRosterSize;
}

const OpponentProfile& SeatProfile(const Table& table, int32_t seat) {
    if (!SeatHasValidProfile(table, seat)) return kFallbackProfile;
    return ProfileAt(table.seats[seat].profileIndex);
}

std::wstring_view SeatName(const Table& table, int32_t seat) {
    if (seat == 0) return L"You";
    return SeatProfile(table, seat).name;
}

int32_t SeatGender(const Table& table, int32_t seat) {
    if (seat == 0) return 0;
    return SeatProfile(table, seat).gender;
}

}  // namespace quendal
