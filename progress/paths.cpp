#include "progress/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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

std::filesystem::path SettingsFilePath() {
    std::filesystem::path base = BaseDir("XDG_CONFIG_HOME", ".config");
    return FileIn(base.empty() ? base : base / "quendal", "settings.reg");
}

std::filesystem::path ProgramFilePath(std::string_view fileName) {
    std::filesystem::path base = BaseDir("XDG_DATA_HOME", ".local/share");
    return FileIn(base.empty() ? base : base / "quendal", fileName);
}

}  // namespace quendal
