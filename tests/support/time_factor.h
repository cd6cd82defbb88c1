#pragma once

#include <cstdlib>

namespace quendal::test {

// How many times longer than usual a wait on something outside the test's virtual time (another
// process, a socket) may take before the test gives up: QUENDAL_TEST_TIME_FACTOR, 1 unless set.
// The sanitizer build sets more.
inline int TimeFactor() {
    const char* text = std::getenv("QUENDAL_TEST_TIME_FACTOR");
    const int factor = text ? std::atoi(text) : 1;
    return factor >= 1 && factor <= 100 ? factor : 1;
}

}  // namespace quendal::test
