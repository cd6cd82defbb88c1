/*
 * Checks which paths the settings file and the program's other files get, whether from a named
 * folder or from the environment, and which folders are made on the way. The environment and the
 * umask belong to the whole process, so the tests change them through guard objects that put the
 * old value back when the scope ends. Each test builds its own folder tree in a temporary folder,
 * then compares the returned paths, folder modes or problem texts with what it set up.
 */
#include "progress/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "tests/progress/temp_dir.h"

namespace quendal {
namespace {

using testing::TempDir;
using testing::WriteAll;

// Sets an environment variable for the lifetime of the object and puts the old value back.
class ScopedEnv {
  public:
    // A null `value` removes the variable for the scope. The old value is copied before the
    // change, because the pointer from getenv may no longer hold it after setenv or unsetenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set at all, which is not the same as set to
        // an empty string, so it is removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, ANamedFolderHoldsBothFilesAndIsCreated) {
    TempDir dir;
    const std::filesystem::path data = dir / "a" / "b";
    std::filesystem::path settings = SettingsFilePath(DataFolder{data});
    std::filesystem::path save = ProgramFilePath(DataFolder{data}, "Quendal.sav");
    EXPECT_EQ(settings, data / "settings.reg");
    EXPECT_EQ(save, data / "Quendal.sav");
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST(Paths, FollowTheXdgFolders) {
    TempDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    ScopedEnv data("XDG_DATA_HOME", (dir / "share").c_str());
    // Empty braces name no folder, so the environment decides, and a `quendal` folder is added
    // below it.
    EXPECT_EQ(SettingsFilePath({}), dir / "cfg" / "quendal" / "settings.reg");
    EXPECT_EQ(ProgramFilePath({}, "Quendal.sav"), dir / "share" / "quendal" / "Quendal.sav");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cfg" / "quendal"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "share" / "quendal"));
}

TEST(Paths, UnsetOrRelativeXdgFoldersFallBackToHome) {
    TempDir dir;
    ScopedEnv home("HOME", dir.path().c_str());
    // A relative value must count as unset. HOME points into the temporary folder, so the fallback
    // leaves the real home alone.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SettingsFilePath({}), dir / ".config" / "quendal" / "settings.reg");
    EXPECT_EQ(ProgramFilePath({}, "Quendal.sav"), dir / ".local/share" / "quendal" / "Quendal.sav");
    // Had the relative value been used, it would have been resolved against the working directory
    // and left a folder there.
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

// The usual umask for the lifetime of the object, whatever the test runner was started with.
class ScopedUmask {
  public:
    // umask sets the new mask and returns the previous one in the same call.
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }

  private:
    mode_t old_;
};

// Returns 0 when stat fails, so a missing folder shows up as a wrong mode in the comparisons
// below.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(Paths, EveryFolderMadeIsThePlayersAloneAndFoldersThereKeepTheirMode) {
    // Under 022 a folder asked for with 0777 comes out as 0755, so 0700 below cannot come from the
    // umask.
    ScopedUmask usual(022);
    TempDir dir;
    std::filesystem::create_directory(dir / "shared");
    chmod((dir / "shared").c_str(), 0755);
    std::filesystem::create_directory(dir / "kept");
    chmod((dir / "kept").c_str(), 0750);

    const std::filesystem::path settings = SettingsFilePath({dir / "shared" / "a" / "b"});
    ScopedEnv data("XDG_DATA_HOME", (dir / "share").c_str());
    const std::filesystem::path save = ProgramFilePath({}, "Quendal.sav");
    std::string problem;
    EXPECT_TRUE(CheckDataDir(dir / "x" / "y" / "z", true, problem)) << problem;
    EXPECT_TRUE(CheckDataDir(dir / "kept", true, problem)) << problem;

    // The folders in between count too: for x/y/z, each of x, x/y and x/y/z must be 0700.
    for (const char* made :
         {"shared/a", "shared/a/b", "share", "share/quendal", "x", "x/y", "x/y/z"}) {
        EXPECT_EQ(ModeOf(dir / made), 0700u) << made;
    }
    EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
    EXPECT_EQ(ModeOf(dir / "kept"), 0750u);
    EXPECT_EQ(settings, dir / "shared" / "a" / "b" / "settings.reg");
    EXPECT_EQ(save, dir / "share" / "quendal" / "Quendal.sav");
}

TEST(Paths, AFolderThatCannotBeMadeIsNamedWithItsCause) {
    TempDir dir;
    WriteAll(dir / "file", "in the way");
    const std::filesystem::path blocked = SettingsFilePath({dir / "file" / "data"});
    // A path that works is asked for between the failure and the question about it, so the problem
    // has to belong to its path and not to the latest call.
    const std::filesystem::path fine = SettingsFilePath({dir / "fine"});
    EXPECT_EQ(FolderProblem(blocked), "the folder '" + (dir / "file" / "data").string() +
                                          "' cannot be created: not a directory");
    EXPECT_EQ(FolderProblem(fine), "");
}

TEST(Paths, DataFolderProblemsAreSaidWithTheNameEscaped) {
    TempDir dir;
    WriteAll(dir / "file", "in the way");
    const std::string d = dir.path().string();
    // The escape byte and the newline in one of the names must come out as the visible text \x1B
    // and \x0A, so that a name cannot steer the terminal or break the line.
    struct Case {
        std::filesystem::path folder;
        bool create;
        std::string problem;  // empty: the folder can be used
    } cases[] = {
        {dir / "file", true, "'" + d + "/file' is not a folder"},
        {dir / "file" / "data", true, "a part of '" + d + "/file/data' is not a folder"},
        {dir / "file" / "data", false, "a part of '" + d + "/file/data' is not a folder"},
        {dir / "file" / "a\x1B[2J\nb", false,
         "a part of '" + d + "/file/a\\x1B[2J\\x0Ab' is not a folder"},
        // Missing, but it can be made when first written: fine, and nothing is made yet.
        {dir / "later" / "data", false, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(CheckDataDir(c.folder, c.create, problem), c.problem.empty()) << c.folder;
        EXPECT_EQ(problem, c.problem) << c.folder;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "later"));
}

}  // namespace
}  // namespace quendal
