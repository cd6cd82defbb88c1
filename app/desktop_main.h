// The program's entry on the desktop, shared by every program built on the shell: the options
// every such program takes (the platform's, and --data-dir, --hand-history,
// --hand-history-header, --quick-fold for the game's session), then the run: it chooses the
// backend, keeps one copy per user, and runs the shell.
//
// Only --headless runs without a window: with no display to open one on, the program says so
// and how to run headless, and ends. Headless runs skip the one-copy check, so tests and tools
// run beside a game being played.
// A copy that finds no private folder to hold the one-copy lock in does not start.
// Exit codes: the shell's (0, or 3 when the game could not be saved), 1 with no display or no
// one-copy lock, 2 for a wrong command line (an unknown option, a missing value, a data folder
// that cannot be used).
#pragma once

#include <string>
#include <vector>

#include "app/app.h"
#include "common/command_line.h"
#include "platform/options.h"
#include "progress/session.h"

namespace quendal::app {

struct DesktopOptions {
    std::string program = "quendal";  // argv[0], for the messages of the run
    platform::PlatformOptions platform;
    Session session;  // handed to the table screen's match by the program's screen factory
};

// The entries of every desktop program's table; parsing fills `options`.
std::vector<CommandOption> DesktopOptionTable(DesktopOptions& options);

// Parses the command line by `line` (made with DesktopOptionTable over `options`): -1 when the
// program runs, else its exit code (0 after --help, 2 after a wrong option, said with the
// usage).
int ParseDesktopCommandLine(const CommandLine& line, DesktopOptions& options, int argc,
                            char** argv);

// The run itself, once the options are parsed.
int RunDesktopProgram(const DesktopOptions& options, const ScreenFactory& screens);

}  // namespace quendal::app
