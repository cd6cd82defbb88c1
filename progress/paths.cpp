#include "progress/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace quendal {
namespace {

std::filesystem::path gOverride;

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // No usable $HOME (a bare service environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the fallback under the home folder.
std::filesystem::path BaseDir(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::filesystem::path home = HomeDir();
    if (home.empty()) return {};
    return home / fallbackUnderHome;
}

std::filesystem::path FileIn(const std::filesystem::path& usualDir, std::string_view fileName) {
    std::filesystem::path dir = gOverride.empty() ? usualDir : gOverride;
    if (dir.empty()) return {};
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);  // opening the file reports any failure
    return dir / std::string(fileName);
}

}  // namespace

void SetDataDirOverride(const std::filesystem::path& dir) {
    gOverride = dir;
}

bool CheckDataDir(const std::filesystem::path& dir, bool create, std::string& problem) {
    const std::string quoted = "'" + dir.string() + "'";
    const auto refuse = [&](int error) {
        switch (error) {
            case ENAMETOOLONG:
                problem = "the name " + quoted + " is too long";
                break;
            case ELOOP:
                problem = quoted + " is a loop of symbolic links";
                break;
            case EACCES:
            case EPERM:
                problem = "no permission to use the folder " + quoted;
                break;
            case ENOTDIR:
                problem = "a part of " + quoted + " is not a folder";
                break;
            case EROFS:
                problem = quoted + " is on a read-only file system";
                break;
            default:
                problem = quoted + ": " + std::strerror(error);
                break;
        }
        return false;
    };
    if (dir.empty()) {
        problem = "the folder name is empty";
        return false;
    }
    std::error_code made;
    if (create) std::filesystem::create_directories(dir, made);
    std::error_code looked;
    const std::filesystem::file_status status = std::filesystem::status(dir, looked);
    if (looked) {
        if (looked.value() == ENOENT && !create) return true;
        return refuse(made ? made.value() : looked.value());
    }
    if (!std::filesystem::is_directory(status)) {
        problem = quoted + " is not a folder";
        return false;
    }
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
        problem = "no permission to read and write in the folder " + quoted;
        return false;
    }
    return true;
}

std::filesystem::path SettingsFilePath() {
    std::filesystem::path base = BaseDir("XDG_CONFIG_HOME", ".config");
    return FileIn(base.empty() ? base : base / "quendal", "settings.reg");
}

std::filesystem::path ProgramFilePath(std::string_view fileName) {
    std::filesystem::path base = BaseDir("XDG_DATA_HOME", ".local/share");
    return FileIn(base.empty() ? base : base / "quendal", fileName);
}

}  // namespace quendal
