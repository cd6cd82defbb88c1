// The About box: a small modal panel drawn in the window over the current screen, in the felt
// and gold of the game's other panels (picture 103): the title "About Quendal", the program's
// icon (resource 101; nothing is drawn while it is missing), "Quendal Version 1.0" written black
// then white like the panels' texts, and a focused OK. OK (pen down and up on it), Enter or
// Escape (on release) close it; the screen under it then repaints what it covered. Without
// picture 103 the same panel is drawn plainly in the same colours.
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
    platform::Rect caption;  // the title band
    platform::Rect ok;       // the OK button
    platform::Rect icon;     // 32 x 32
    platform::Rect text;     // where "Quendal Version 1.0" is written
};

AboutLayout AboutBoxLayout(platform::Size client);

// The box's picture, and the key colour of its rounded corners.
inline constexpr int kAboutPicture = 103;
inline constexpr platform::Colour kAboutKeyColour = 0x143910;
// Colours of the plain box drawn when the picture is missing, for tests that look at it.
inline constexpr platform::Colour kAboutRimColour = platform::Rgb(0xC9, 0x95, 0x3E);
inline constexpr platform::Colour kAboutFeltColour = platform::Rgb(0x15, 0x47, 0x2A);

// Shows the box modally over the window; returns when it is closed (or the program quits).
void ShowAbout(platform::Window& owner);

}  // namespace quendal::app
