/*
 * Starts programs without waiting for them and finds files that ship with the running one.
 * OpenProgramFile resolves a plain name with FindProgramFile and passes the path to the platform's
 * OpenDocument, while OpenWithDesktop hands its path to xdg-open through LaunchDetached. The
 * functions keep no state between calls, and failure comes back as false or an empty string.
 */
#include "platform/shell_services.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/platform.h"

extern char** environ;

namespace quendal::platform {

bool LaunchDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The opener must not inherit the signal mask nor our handled signals' dispositions.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so each of these is put back to its default for
    // the child.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // Reap it whenever it ends, so no zombie is left behind; nobody waits for the answer.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool OpenWithDesktop(const std::string& path) {
    return LaunchDetached({"xdg-open", path});
}

std::string FindProgramFile(const std::string& programPath, std::string_view name) {
    const size_t slash = programPath.rfind('/');
    // Without a slash there is no folder to search, and with a trailing one no program name.
    if (slash == std::string::npos || slash + 1 == programPath.size()) return {};
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return {};
    const std::filesystem::path folder = slash == 0 ? "/" : programPath.substr(0, slash);
    const std::string program = programPath.substr(slash + 1);
    // For /opt/bin/app and help.html this tries /opt/bin/help.html, then /opt/share/app/help.html.
    // stat follows links, so a link to a regular file counts too.
    for (const std::filesystem::path& candidate :
         {folder / name, folder.parent_path() / "share" / program / name}) {
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate.lexically_normal().string();
    }
    return {};
}

bool OpenProgramFile(Platform& platform, std::string_view name) {
    const std::string path = FindProgramFile(ProgramPath(), name);
    if (path.empty()) return false;
    platform.OpenDocument(path);
    return true;
}

}  // namespace quendal::platform
