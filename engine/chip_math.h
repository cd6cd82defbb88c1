// Sums of chips and counts that cannot overflow: taken in 64 bits and stored back clamped to the
// 32-bit range. A game that play reaches stays far inside that range (six stacks of at most
// 10000 chips, a few thousand hands), so the clamp never changes a result; it only keeps a game
// built from damaged values from overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace quendal {

constexpr int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// to += amount, clamped.
constexpr void AddClamped(int32_t& to, int64_t amount) {
    to = ClampToInt32(int64_t{to} + amount);
}

}  // namespace quendal
