// Half of a whole number rounded down, below 0 too (where `v / 2` rounds towards 0): the offset
// that centres one thing in another, the same for every picture placed in the middle.
#pragma once

namespace quendal {

constexpr int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace quendal
