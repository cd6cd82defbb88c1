// Desktop shell services that need no window system: starting the desktop's document opener,
// and opening a file that lies beside the program.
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

// Opens the file `name` in the program's own folder through the platform's document opener,
// if the file exists; answers whether it was handed over. A missing file does nothing visible.
bool OpenProgramFile(Platform& platform, std::string_view name);

}  // namespace quendal::platform
