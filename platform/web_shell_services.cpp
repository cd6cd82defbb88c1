// The shell services in a browser: there are no programs to start, and the files that come with
// the program are the page's neighbours on the server, opened by their name in a tab of their
// own (the backend's OpenDocument).
#include <string>

#include "platform/platform.h"
#include "platform/shell_services.h"

namespace quendal::platform {

bool LaunchDetached(const std::vector<std::string>&) {
    return false;
}

bool OpenWithDesktop(const std::string&) {
    return false;
}

std::string FindProgramFile(const std::string&, std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return {};
    return std::string(name);
}

bool OpenProgramFile(Platform& platform, std::string_view name) {
    const std::string path = FindProgramFile({}, name);
    if (path.empty()) return false;
    platform.OpenDocument(path);
    return true;
}

}  // namespace quendal::platform
