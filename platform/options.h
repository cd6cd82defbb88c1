// The platform's own command-line options, shared by every program built on the layer:
//   --headless            run without a window system (virtual time, no sound device)
//   --script FILE         with --headless: drive the program from a script (see headless.h)
//   --scale N             the desktop window's whole scaling factor (1 to 16)
//   --screen WxH          emulate a device screen of another size
// Other arguments are left for the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"

namespace quendal::platform {

struct PlatformOptions {
    bool headless = false;
    std::string scriptPath;  // empty: no script
    int scale = 0;           // 0: the largest that fits
    Size screen;             // (0, 0): the default 240 x 320
};

// Parses argv[1..]; arguments that are not the platform's go to `rest` in order. False with a
// one-line error naming the option when one is wrong.
bool ParsePlatformOptions(int argc, const char* const* argv, PlatformOptions& options,
                          std::vector<std::string>& rest, std::string& error);

// The headless backend for these options, with the script loaded. nullptr with an error (the
// script cannot be read, or a line of it is wrong: the message names the line); the program
// should print it and exit with code 2.
std::unique_ptr<Backend> CreateHeadlessBackend(const PlatformOptions& options, std::string& error);

}  // namespace quendal::platform
