/*
 * Compares the number formatter with std::to_wstring, at chosen edges and over a wide range.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace quendal {
namespace {

TEST(NumberText, WritesWhatToWstringWrites) {
    // The smallest int64_t matters most: its magnitude does not fit in an int64_t, so plain
    // negation would overflow.
    const int64_t cases[] = {0,
                             1,
                             -1,
                             9,
                             10,
                             -10,
                             99,
                             100,
                             1234567,
                             -1234567,
                             std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::min()};
    for (int64_t n : cases) EXPECT_EQ(NumberText(n).View(), std::to_wstring(n)) << n;
    // A step of 7 runs through every last digit on both sides of zero; ASSERT stops at the first
    // mismatch instead of printing thousands.
    for (int64_t n = -100000; n <= 100000; n += 7) {
        ASSERT_EQ(NumberText(n).View(), std::to_wstring(n)) << n;
    }
}

}  // namespace
}  // namespace quendal
