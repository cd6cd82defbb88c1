#include "common/floor_half.h"

#include <gtest/gtest.h>

namespace quendal {
namespace {

// Rounded down on both sides of 0: a picture one pixel wider than its room sits one pixel
// left of it, not flush with it.
TEST(FloorHalf, RoundsDownBelowZeroToo) {
    const struct {
        int v, half;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 3}, {-1, -1}, {-2, -1}, {-3, -2}, {-90, -45}};
    for (const auto& c : cases) EXPECT_EQ(FloorHalf(c.v), c.half) << c.v;
}

}  // namespace
}  // namespace quendal
