#include "progress/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "common/excerpt.h"

namespace quendal {
namespace {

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

std::string Quoted(const std::filesystem::path& dir) {
    std::string quoted = "'";
    quoted += Excerpt(dir.string(), kNameExcerptLength);
    quoted += '\'';
    return quoted;
}

// The system's words for an error, as the end of a sentence of ours.
std::string Reason(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
    return reason;
}

std::string CreationProblem(const std::filesystem::path& dir, int error) {
    const std::string quoted = Quoted(dir);
    return "the folder " + quoted + " cannot be created: " + Reason(error);
}

// Makes the folder and every missing one above it, each only for the player (0700: the saved
// game and the settings are nobody else's business); a folder that is there keeps its mode. 0,
// or the errno of the creation that failed.
int MakeFolders(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> missing;
    std::filesystem::path level = dir;
    for (;;) {
        if (::mkdir(level.c_str(), 0700) == 0) break;
        const int error = errno;
        // There already (what it is, is for the caller to look at); a file system may refuse a
        // folder that exists with another error than EEXIST.
        struct stat info {};
        if (error == EEXIST ||
            (error != ENOENT && ::stat(level.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
            break;
        }
        std::filesystem::path parent = level.parent_path();
        if (error != ENOENT || parent.empty() || parent == level) return error;
        missing.push_back(std::move(level));
        level = std::move(parent);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

// The last folder FileIn could not make, and why.
struct FolderFailure {
    std::filesystem::path dir;
    std::string problem;
};
FolderFailure gFolderFailure;

std::filesystem::path FileIn(const DataFolder& folder, const std::filesystem::path& usualDir,
                             std::string_view fileName) {
    const std::filesystem::path& dir = folder.dir.empty() ? usualDir : folder.dir;
    if (dir.empty()) return {};
    // Opening the file fails if this did; FolderProblem says why.
    if (const int error = MakeFolders(dir)) {
        gFolderFailure = {dir, CreationProblem(dir, error)};
    } else if (gFolderFailure.dir == dir) {
        gFolderFailure = {};
    }
    return dir / std::string(fileName);
}

// For a folder that is missing: the errno its creation would meet (the nearest folder above it
// that is there cannot be written in), or 0 when it can be made.
int CreationBlocked(const std::filesystem::path& dir) {
    for (std::filesystem::path above = dir.parent_path();;) {
        const std::filesystem::path look = above.empty() ? "." : above;
        std::error_code looked;
        const std::filesystem::file_status status = std::filesystem::status(look, looked);
        if (!looked) {
            if (!std::filesystem::is_directory(status)) return ENOTDIR;
            return ::access(look.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
        }
        if (looked.value() != ENOENT || above.empty()) return looked.value();
        std::filesystem::path parent = above.parent_path();
        if (parent == above) return ENOENT;
        above = std::move(parent);
    }
}

}  // namespace

std::string FolderProblem(const std::filesystem::path& file) {
    return !gFolderFailure.dir.empty() && file.parent_path() == gFolderFailure.dir
               ? gFolderFailure.problem
               : std::string();
}

bool CheckDataDir(const std::filesystem::path& dir, bool create, std::string& problem) {
    const std::string quoted = Quoted(dir);
    // Said of the name whether the folder was being looked at or made.
    const auto describe = [&](int error) {
        switch (error) {
            case ENAMETOOLONG:
                problem = "the name " + quoted + " is too long";
                return true;
            case ELOOP:
                problem = quoted + " is a loop of symbolic links";
                return true;
            case ENOTDIR:
                problem = "a part of " + quoted + " is not a folder";
                return true;
            default:
                return false;
        }
    };
    const auto refuse = [&](int error) {
        if (describe(error)) return false;
        switch (error) {
            case EACCES:
            case EPERM:
                problem = "no permission to use the folder " + quoted;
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
    // The real cause of a creation that failed (or would), never "does not exist".
    const auto cannotCreate = [&](int error) {
        if (!describe(error)) problem = CreationProblem(dir, error);
        return false;
    };
    if (dir.empty()) {
        problem = "the folder name is empty";
        return false;
    }
    if (create) {
        if (const int error = MakeFolders(dir)) return cannotCreate(error);
    }
    std::error_code looked;
    const std::filesystem::file_status status = std::filesystem::status(dir, looked);
    if (looked) {
        if (looked.value() != ENOENT || create) return refuse(looked.value());
        // Made when first written: refused now if that cannot be.
        const int blocked = CreationBlocked(dir);
        return blocked == 0 || cannotCreate(blocked);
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

std::filesystem::path SettingsFilePath(const DataFolder& folder) {
    std::filesystem::path base = BaseDir("XDG_CONFIG_HOME", ".config");
    return FileIn(folder, base.empty() ? base : base / "quendal", "settings.reg");
}

std::filesystem::path ProgramFilePath(const DataFolder& folder, std::string_view fileName) {
    std::filesystem::path base = BaseDir("XDG_DATA_HOME", ".local/share");
    return FileIn(folder, base.empty() ? base : base / "quendal", fileName);
}

}  // namespace quendal
