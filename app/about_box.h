// The About box: a small modal panel drawn in the window over the current screen, with the
// caption "About Quendal" and an OK button in its caption bar, the program's icon (resource
// 101; nothing is drawn while it is missing) and "Quendal Version 1.0". OK (pen down and up on
// it), Enter or Escape (on release) close it; the screen under it then repaints what it covered.
//
// While it is open it takes the window's procedure over: input goes to the box alone, paints go
// to the screen first and the box is drawn over them, timers wait (they are neither handled
// nor killed), and a close request or the Exit command closes the box and is then handed to the
// shell, so the program still ends in order.
#pragma once

#include "platform/platform.h"

namespace quendal::app {

struct AboutLayout {
    platform::Rect panel;    // the whole box, centred on the window
    platform::Rect caption;  // the caption bar
    platform::Rect ok;       // the OK button in the caption bar
    platform::Rect icon;     // 32 x 32
    platform::Rect text;     // where "Quendal Version 1.0" is written
};

AboutLayout AboutBoxLayout(platform::Size client);

// Colours of the box, for tests that look at it.
inline constexpr platform::Colour kAboutCaptionColour = platform::Rgb(0x0A, 0x24, 0x6A);
inline constexpr platform::Colour kAboutBodyColour = platform::Rgb(0xF0, 0xF0, 0xF0);

// Shows the box modally over the window; returns when it is closed (or the program quits).
void ShowAbout(platform::Window& owner);

}  // namespace quendal::app
