// The instructions: an HTML page installed beside the program, opened with the desktop's own
// viewer. With no page there, nothing happens.
#pragma once

#include "platform/platform.h"

namespace quendal::app {

inline constexpr char kHelpFileName[] = "qndl_hlp_home.html";

// Answers whether the page was handed to the viewer.
bool OpenHelp(platform::Platform& platform);

}  // namespace quendal::app
