// The program's entry on the desktop, shared by every program built on the shell: reads the
// command line, chooses the backend, keeps one copy per user, and runs the shell.
//
//   --headless [--script FILE]   no window system, virtual time (see platform/headless.h)
//   --scale N                    the window's whole magnification (default: the largest that
//                                fits the desktop)
//   --screen WxH                 emulate a device screen of another size (refused like one)
//   --data-dir DIR               keep the settings and the saved game in DIR
//   --hand-history FILE          append every hand the player plays to FILE
//   --hand-history-header WORD   quendal or known-site: how each hand's header begins
//   --help                       what these are
//
// Only --headless runs without a window: with no display to open one on, the program says so
// and how to run headless, and ends. Headless runs skip the one-copy check, so tests and tools
// run beside a game being played.
// A copy that finds no private folder to hold the one-copy lock in does not start.
// Exit codes: the shell's (0, or 3 when the game could not be saved), 1 with no display or no
// one-copy lock, 2 for a wrong command line (an unknown option, a missing value, a data folder
// that cannot be used).
#pragma once

#include "app/app.h"

namespace quendal::app {

int RunDesktopProgram(int argc, char** argv, const ScreenFactory& screens);

}  // namespace quendal::app
