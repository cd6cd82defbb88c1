#include "progress/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tests/progress/temp_dir.h"

namespace quendal {
namespace {

using testing::TempDir;

// Sets an environment variable for the lifetime of the object and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, OverridePutsBothFilesInOneFolderAndCreatesIt) {
    TempDir dir;
    const std::filesystem::path data = dir / "a" / "b";
    SetDataDirOverride(data);
    std::filesystem::path settings = SettingsFilePath();
    std::filesystem::path save = ProgramFilePath("Quendal.sav");
    SetDataDirOverride({});
    EXPECT_EQ(settings, data / "settings.reg");
    EXPECT_EQ(save, data / "Quendal.sav");
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST(Paths, FollowTheXdgFolders) {
    TempDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    ScopedEnv data("XDG_DATA_HOME", (dir / "share").c_str());
    EXPECT_EQ(SettingsFilePath(), dir / "cfg" / "quendal" / "settings.reg");
    EXPECT_EQ(ProgramFilePath("Quendal.sav"), dir / "share" / "quendal" / "Quendal.sav");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cfg" / "quendal"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "share" / "quendal"));
}

TEST(Paths, UnsetOrRelativeXdgFoldersFallBackToHome) {
    TempDir dir;
    ScopedEnv home("HOME", dir.path().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SettingsFilePath(), dir / ".config" / "quendal" / "settings.reg");
    EXPECT_EQ(ProgramFilePath("Quendal.sav"), dir / ".local/share" / "quendal" / "Quendal.sav");
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

}  // namespace
}  // namespace quendal
