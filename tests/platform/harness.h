// The platform tests use the shared window harness as it is.
#pragma once

#include "tests/support/window_harness.h"

namespace quendal::platform::test {
using Harness = testsupport::WindowHarness;
}  // namespace quendal::platform::test
