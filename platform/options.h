// The platform's own command-line options, shared by every program built on the layer (their
// entries for the program's table, common/command_line.h):
//   --headless            run without a window system (virtual time, no sound device)
//   --script FILE         with --headless: drive the program from a script (see headless.h)
//   --scale N             the desktop window's whole scaling factor (1 to 16)
//   --screen WxH          emulate a device screen of another size
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/backend.h"
#include "platform/types.h"

namespace quendal::platform {

struct PlatformOptions {
    bool headless = false;
    std::string scriptPath;  // empty: no script
    int scale = 0;           // 0: the largest that fits
    Size screen;             // (0, 0): the default 240 x 320
};

// Appends the four options to a program's table; parsing fills `options`, which must outlive
// the parse.
void AddPlatformOptions(std::vector<CommandOption>& table, PlatformOptions& options);

// What the options say together, once parsed: false with a one-line error naming the option
// (--script without --headless).
bool CheckPlatformOptions(const PlatformOptions& options, std::string& error);

// The headless backend for these options, with the script loaded. nullptr with an error (the
// script cannot be read, or a line of it is wrong: the message names the line); the program
// should print it and exit with code 2.
std::unique_ptr<Backend> CreateHeadlessBackend(const PlatformOptions& options, std::string& error);

}  // namespace quendal::platform
