/*
 * Passes the help page's name to the platform and returns its answer.
 */
#include "app/help.h"

#include "platform/shell_services.h"

namespace quendal::app {

bool OpenHelp(platform::Platform& platform) {
    return platform::OpenProgramFile(platform, kHelpFileName);
}

}  // namespace quendal::app
