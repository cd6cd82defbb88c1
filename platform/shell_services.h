// Desktop shell services that need no window system: starting the desktop's document opener,
// and opening a file that comes with the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendal::platform {

class Platform;

// Starts `argv[0]` (looked up on PATH) with these arguments, without a shell, so nothing in
// them is ever interpreted. Returns at once; the child is reaped in the background and its
// result is not looked at. False when it could not be started.
bool LaunchDetached(const std::vector<std::string>& argv);

// Opens a document with the desktop's opener (xdg-open).
bool OpenWithDesktop(const std::string& path);

// Where the file `name` that comes with the program at `programPath` lies: beside the program
// (a build folder, or a program unpacked in a folder of its own), else where an install puts
// it, <prefix>/share/<program's name>/ for a program in <prefix>/bin/. Only a regular file
// counts, and only a plain name (no folder in it). "" when there is none.
std::string FindProgramFile(const std::string& programPath, std::string_view name);

// Opens the file `name` that comes with the running program (see FindProgramFile) through the
// platform's document opener, if the file exists; answers whether it was handed over. A missing
// file does nothing visible.
bool OpenProgramFile(Platform& platform, std::string_view name);

}  // namespace quendal::platform
