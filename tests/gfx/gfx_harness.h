// The toolkit's tests draw on the shared window harness, started black and without
// accelerators, with its made-up resources and image comparisons.
#pragma once

#include "tests/support/window_harness.h"

namespace quendal::gfxtest {

using platform::Colour;
using platform::DrawContext;
using platform::Image;
using platform::Rect;
using testsupport::Crop;
using testsupport::FirstDifference;
using testsupport::Pattern;
using testsupport::Solid;
using testsupport::SyntheticResources;

struct Harness : testsupport::WindowHarness {
    Harness() {
        accelerators = nullptr;
        ClearToBlack();
    }
};

}  // namespace quendal::gfxtest
