// The desktop services that need no window system: the one-copy rule, the document opener, the
// help page, and where the device screen sits in a window of any size.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop_view.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/shell_services.h"
#include "platform/single_instance.h"
#include "tests/support/time_factor.h"

namespace quendal::app::test {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// Tests the desktop services against real folders, sockets and child processes, with a headless
// backend where a platform is needed. The one-copy tests let a first SingleInstance take the lock
// in a folder, then claim again and look for the knock at the first one. The folder tests steer
// that choice through XDG_RUNTIME_DIR, HOME and the tmp path passed in, so they change the
// environment of the whole process and must put it back. The view tests are plain arithmetic on a
// 240x320 device screen.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the new name over the six X in place, so it needs a writable string. It
        // makes the folder with mode 0700, which the tests that claim directly in it rely on.
        std::string t = (fs::temp_directory_path() / "quendal-app-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Waits (generously: 20 s times the factor) for something another process does; no timing is
// asserted.
template <typename F>
bool Eventually(F done) {
    // 2000 rounds of 10 ms make the 20 s; the call after the loop gives the condition one more
    // chance after the last sleep.
    for (int i = 0; i < 2000 * quendal::test::TimeFactor(); ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// How long a copy may wait for a knock that was sent; the knocks a copy must refuse are waited for
// a fixed second, as there is nothing to wait for.
const int kKnockMs = 5000 * quendal::test::TimeFactor();

TEST(SingleInstance, TheSecondCopyTellsTheFirstAndOnlyTheFirstRuns) {
    TempDir dir;
    SingleInstance first;
    ASSERT_EQ(first.Claim(dir.path.string()), SingleInstance::Outcome::First);
    ASSERT_GE(first.ListenFd(), 0);
    EXPECT_FALSE(first.Receive(0));  // nobody knocked yet
    {
        // The second copy is destroyed before the first one looks, so its knock has to wait in the
        // first copy's socket.
        SingleInstance second;
        EXPECT_EQ(second.Claim(dir.path.string()), SingleInstance::Outcome::AnotherRunning);
        EXPECT_EQ(second.ListenFd(), -1);
    }
    EXPECT_TRUE(first.Receive(kKnockMs));
    // One knock is reported once; the call before has used it up.
    EXPECT_FALSE(first.Receive(0));
}

TEST(SingleInstance, ALockLeftFreeAndAStaleSocketDoNotStopTheNextCopy) {
    TempDir dir;
    {
        // Leaving the scope destroys the first owner, which must free the lock for the next claim.
        SingleInstance gone;
        ASSERT_EQ(gone.Claim(dir.path.string()), SingleInstance::Outcome::First);
    }
    // A copy that died leaves its socket file behind.
    std::ofstream(dir.path / "quendal.sock") << "stale";
    // The claim has to replace the plain file at the socket's path: the knock expected below could
    // not arrive through it.
    SingleInstance next;
    EXPECT_EQ(next.Claim(dir.path.string()), SingleInstance::Outcome::First);
    SingleInstance later;
    EXPECT_EQ(later.Claim(dir.path.string()), SingleInstance::Outcome::AnotherRunning);
    EXPECT_TRUE(next.Receive(kKnockMs));
}

TEST(SingleInstance, OnlyTheExpectedMessageIsAccepted) {
    TempDir dir;
    SingleInstance first;
    ASSERT_EQ(first.Claim(dir.path.string()), SingleInstance::Outcome::First);
    const std::string socketPath = (dir.path / "quendal.sock").string();
    // Each text is a near miss: another number, no line end, a digit too many, a letter in front,
    // an empty line, a space before the line end.
    for (const char* text : {"2036\n", "2037", "20370\n", "x2037\n", "\n", "2037 \n"}) {
        SCOPED_TRACE(text);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
        // The connection succeeds before the first copy calls Receive, because the system queues
        // connections to a listening socket.
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(write(fd, text, strlen(text)), ssize_t(strlen(text)));
        // Closing marks the end of the text, so the case without a line end is complete as well
        // and not just slow.
        close(fd);
        // All six texts go to the same listener, so a refused one must not stop it from taking the
        // next connection.
        EXPECT_FALSE(first.Receive(1000));
    }
}

TEST(SingleInstance, AFolderOthersCanEnterIsNotUsed) {
    TempDir dir;
    // chmod is used because the mode given to mkdir is cut down by the umask; chmod sets exactly
    // 0777.
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    SingleInstance copy;
    EXPECT_EQ(copy.Claim(dir.path.string()), SingleInstance::Outcome::Unavailable);
    // Claim does not make the folder it is given, so a missing path is as unusable as an open one.
    EXPECT_EQ(copy.Claim((dir.path / "missing" / "deeper").string()),
              SingleInstance::Outcome::Unavailable);
}

// The folders the lock may go in come from the environment: each test sets its own and gives
// the old values back. HOME always points into the test's folder, so no test makes a folder in
// the real home.
class SingleInstanceFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied at once, since a later setenv may invalidate the pointer from
            // getenv. An unset variable is kept as nullopt, apart from one set to an empty text.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    // Google Test also calls this after a failed ASSERT in the test body, so the old environment
    // comes back either way.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    static void SetRuntime(const std::optional<fs::path>& folder) {
        if (folder) {
            setenv("XDG_RUNTIME_DIR", folder->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    // The user's number is part of the name, so users sharing one tmp get separate folders: user
    // 1000 gets quendal-1000.
    static fs::path TmpFallback(const fs::path& tmp) {
        return tmp / ("quendal-" + std::to_string(geteuid()));
    }
    // Two copies claim in turn: the first runs, the second finds it and its knock arrives.
    static void ExpectOneCopyRuns(const fs::path& tmp) {
        // The first copy stays alive until the end of the function; were it destroyed before the
        // second claim, the second would become the first.
        SingleInstance first;
        ASSERT_EQ(first.ClaimForUser(tmp.string()), SingleInstance::Outcome::First)
            << first.Problem();
        SingleInstance second;
        EXPECT_EQ(second.ClaimForUser(tmp.string()), SingleInstance::Outcome::AnotherRunning);
        EXPECT_TRUE(first.Receive(kKnockMs));
    }
    // lstat looks at the entry itself, so a link to a private folder does not pass. The mask 07777
    // takes in the set-id and sticky bits too: 01700 fails although its permission bits are right.
    static bool IsPrivateFolder(const fs::path& folder) {
        struct stat st;
        return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
               (st.st_mode & 07777) == 0700;
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SingleInstanceFolders, AnUnusableRuntimeFolderFallsBackToAPrivateFolderUnderTmp) {
    enum class Runtime { Unset, File, OpenFolder, Missing, Usable };
    const struct {
        const char* what;
        Runtime runtime;
    } cases[] = {
        {"unset", Runtime::Unset},
        {"a file", Runtime::File},
        {"a folder others can write", Runtime::OpenFolder},
        {"a missing path", Runtime::Missing},
        {"a usable folder (taken, nothing made under tmp)", Runtime::Usable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, as a fallback folder left by an earlier one would spoil the
        // check that the usable case makes none.
        TempDir dir;
        setenv("HOME", (dir.path / "home").c_str(), 1);
        const fs::path runtime = dir.path / "run";
        switch (c.runtime) {
            case Runtime::Unset:
                SetRuntime(std::nullopt);
                break;
            case Runtime::File:
                std::ofstream(runtime) << "not a folder";
                SetRuntime(runtime);
                break;
            case Runtime::OpenFolder:
                ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
                // Anyone may write here, and the sticky bit does not make up for that: the folder
                // must still be passed over.
                ASSERT_EQ(chmod(runtime.c_str(), 01777), 0);
                SetRuntime(runtime);
                break;
            case Runtime::Missing:
                SetRuntime(runtime);
                break;
            case Runtime::Usable:
                ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
                SetRuntime(runtime);
                break;
        }
        ExpectOneCopyRuns(dir.path);
        const bool usable = c.runtime == Runtime::Usable;
        const fs::path fallback = TmpFallback(dir.path);
        // The folder under tmp exists exactly when the runtime folder was passed over, so a usable
        // one leaves no trace there.
        EXPECT_EQ(fs::exists(fallback), !usable);
        EXPECT_TRUE(fs::exists((usable ? runtime : fallback) / "quendal.lock"));
        if (!usable) {
            EXPECT_TRUE(IsPrivateFolder(fallback));
        }
        // The runtime folder is the session's to make, never ours.
        if (c.runtime == Runtime::Missing) {
            EXPECT_FALSE(fs::exists(runtime));
        }
    }
}

TEST_F(SingleInstanceFolders, AFolderUnderTmpThatCannotBeTrustedGivesWayToOneInTheHomeCache) {
    enum class Planted { Link, OpenFolder, File, OtherUser };
    // A vector and not an array, because the last case is added only when the test runs as root.
    std::vector<std::pair<const char*, Planted>> cases = {
        {"a link to a private folder", Planted::Link},
        {"a folder others can write", Planted::OpenFolder},
        {"a file", Planted::File},
    };
    // Only root can give a folder away; and only to root would such a folder be open.
    if (geteuid() == 0) cases.push_back({"a private folder of another user", Planted::OtherUser});
    for (const auto& [what, planted] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        const fs::path home = dir.path / "home";
        // The home folder itself may be readable by others; only the folders made inside it have
        // to be private.
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        setenv("HOME", home.c_str(), 1);
        // With no runtime folder the one under tmp is the first choice, so the planted entry is
        // what the claim meets.
        SetRuntime(std::nullopt);
        const fs::path untrusted = TmpFallback(dir.path);
        const fs::path target = dir.path / "elsewhere";
        switch (planted) {
            case Planted::Link:
                // The target is private and owned by the user, so being reached through a link is
                // the only reason to refuse it.
                ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
                fs::create_directory_symlink(target, untrusted);
                break;
            case Planted::OpenFolder:
                ASSERT_EQ(mkdir(untrusted.c_str(), 0700), 0);
                ASSERT_EQ(chmod(untrusted.c_str(), 0777), 0);
                break;
            case Planted::File:
                std::ofstream(untrusted) << "not a folder";
                break;
            case Planted::OtherUser:
                ASSERT_EQ(mkdir(untrusted.c_str(), 0700), 0);
                // The mode stays 0700 and only the owner is wrong. The test runs as root here, so
                // the mode alone would not keep it out.
                ASSERT_EQ(chown(untrusted.c_str(), 65534, 65534), 0);
                break;
        }
        ExpectOneCopyRuns(dir.path);
        EXPECT_TRUE(fs::exists(home / ".cache/quendal/run/quendal.lock"));
        // Each level is checked, since a private last folder under an open parent could be renamed
        // or replaced by others.
        for (const char* made : {".cache", ".cache/quendal", ".cache/quendal/run"}) {
            EXPECT_TRUE(IsPrivateFolder(home / made)) << made;
        }
        // In the link case this path leads through the link as well; the next check looks at the
        // target directly.
        EXPECT_FALSE(fs::exists(untrusted / "quendal.lock"));
        EXPECT_FALSE(fs::exists(target / "quendal.lock"));
    }
}

// One plain file serves as runtime folder, as tmp and as home, so each of the three places fails
// in turn.
TEST_F(SingleInstanceFolders, WithNoFolderToLockInTheCopyRefusesToStart) {
    TempDir dir;
    const fs::path file = dir.path / "file";
    std::ofstream(file) << "not a folder";
    SetRuntime(file);
    setenv("HOME", file.c_str(), 1);
    SingleInstance copy;
    EXPECT_EQ(copy.ClaimForUser(file.string()), SingleInstance::Outcome::Unavailable);
    EXPECT_EQ(DecideStart(SingleInstance::Outcome::Unavailable), StartDecision::Refuse);
    // Every folder tried is named, with what is wrong with it.
    const std::string problem = copy.Problem();
    // The runtime path is reported as it stands, but the other two by the folder that would have
    // been made below them, as that is the step that fails.
    EXPECT_NE(problem.find(file.string() + " is not a folder"), std::string::npos) << problem;
    EXPECT_NE(problem.find(TmpFallback(file).string() + " cannot be made"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find((file / ".cache").string() + " cannot be made"), std::string::npos)
        << problem;
    EXPECT_EQ(DecideStart(SingleInstance::Outcome::First), StartDecision::Run);
    EXPECT_EQ(DecideStart(SingleInstance::Outcome::AnotherRunning), StartDecision::Leave);
}

TEST(ShellServices, TheOpenerGetsThePathAsOneArgumentWithNoShellInBetween) {
    TempDir dir;
    // Characters a shell would act on: the file must be made with exactly this name.
    const fs::path odd = dir.path / "a b; touch pwned $(id) 'q'";
    ASSERT_TRUE(LaunchDetached({"touch", odd.string()}));
    // The program runs on its own after the launch returns, so the file may appear a little later.
    EXPECT_TRUE(Eventually([&] { return fs::exists(odd); }));
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));
    // A program that cannot be found has to be reported to the caller, and an empty argument list
    // names no program at all.
    EXPECT_FALSE(LaunchDetached({"quendal-no-such-program-anywhere"}));
    EXPECT_FALSE(LaunchDetached({}));
}

TEST(ShellServices, AFileBesideTheProgramIsOpenedOnlyWhenItIsThere) {
    // The page goes into the test program's own folder, which other runs may share, so the process
    // number keeps the names apart.
    const std::string name = "quendal-app-test-page-" + std::to_string(getpid()) + ".html";
    const fs::path page = fs::path(ProgramDirectory()) / name;
    // The absent case comes first: the page written in the second round stays until the end of the
    // test.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        // The temporary stream closes at the end of this statement, so the page is complete before
        // it is opened.
        if (present) std::ofstream(page) << "<html></html>";
        Platform platform(std::make_unique<HeadlessBackend>());
        EXPECT_EQ(OpenProgramFile(platform, name), present);
        auto& backend = static_cast<HeadlessBackend&>(platform.GetBackend());
        // The headless backend writes down the document it is asked to open, so the log shows the
        // full path, or nothing when the page is absent.
        EXPECT_EQ(backend.DocumentLog(),
                  present ? std::vector<std::string>{page.string()} : std::vector<std::string>{});
    }
    std::error_code ec;
    fs::remove(page, ec);
}

TEST(ShellServices, AFileThatComesWithTheProgramIsFoundBesideItOrUnderTheInstallPrefix) {
    TempDir dir;
    // The layout of an installed program: prefix/bin holds the program and prefix/share/quendal
    // its files.
    const fs::path bin = dir.path / "bin";
    const fs::path share = dir.path / "share" / "quendal";
    fs::create_directories(bin);
    fs::create_directories(share / "folder.html");
    std::ofstream(share / "page.html") << "installed";
    std::ofstream(share / "both.html") << "installed";
    std::ofstream(bin / "both.html") << "beside";
    // This file really exists one level above the share folder, so "../outside.html" must fail
    // because of its name and not because nothing is there.
    std::ofstream(dir.path / "share" / "outside.html") << "not ours";
    const std::string program = (bin / "quendal").string();
    struct Case {
        std::string program;
        std::string name;
        fs::path found;  // empty: none
    };
    // The share folder is named after the program: bin/other would need share/other, so it does
    // not find quendal's page. A program path without a folder gives no place to look.
    const Case cases[] = {
        {program, "page.html", share / "page.html"},
        {program, "both.html", bin / "both.html"},  // the build folder's copy comes first
        {program, "missing.html", {}},
        {program, "folder.html", {}},  // only a regular file counts
        {program, "../outside.html", {}},
        {program, "", {}},
        {program, "..", {}},
        {(bin / "other").string(), "page.html", {}},  // another program's share folder
        {"quendal", "page.html", {}},
        {"", "page.html", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.name);
        EXPECT_EQ(FindProgramFile(c.program, c.name), c.found.string());
    }
}

TEST(DeviceView, TheLargestWholeFactorThatFits) {
    struct Case {
        Size available;
        int scale;
    };
    // The smaller of the two whole quotients decides: 1280x1024 gives 1280/240 = 5 and 1024/320 =
    // 3, so 3. The result stays between 1 and 16: 0x0 still gives 1, and 99999x99999 would allow
    // 312 but gives 16.
    const Case cases[] = {
        {{240, 320}, 1},   {{479, 640}, 1},   {{480, 640}, 2},
        {{1280, 1024}, 3}, {{1920, 1080}, 3}, {{3840, 2160}, 6},
        {{100, 100}, 1},   {{0, 0}, 1},       {{99999, 99999}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.available.width) + "x" + std::to_string(c.available.height));
        EXPECT_EQ(LargestScaleThatFits({240, 320}, c.available), c.scale);
    }
}

TEST(DeviceView, ResizedWindowsStayCrispAndCentred) {
    EXPECT_EQ(LayoutView({240, 320}, {480, 640}), (DeviceView{{240, 320}, 2, 0, 0}));
    // The image is 480x640 at factor 2, so the borders are (600 - 480) / 2 = 60 and (700 - 640) /
    // 2 = 30.
    EXPECT_EQ(LayoutView({240, 320}, {600, 700}), (DeviceView{{240, 320}, 2, 60, 30}));
    EXPECT_EQ(LayoutView({240, 320}, {1000, 700}), (DeviceView{{240, 320}, 2, 260, 30}));
    // Factor 3 needs 720x960; the one spare pixel each way halves to 0.
    EXPECT_EQ(LayoutView({240, 320}, {721, 961}), (DeviceView{{240, 320}, 3, 0, 0}));
    // The window is smaller than the device screen: the factor stays 1 and the offsets stop at 0
    // instead of going to -20 and -60.
    EXPECT_EQ(LayoutView({240, 320}, {200, 200}), (DeviceView{{240, 320}, 1, 0, 0}));
}

TEST(DeviceView, WindowPixelsMapToDevicePixelsAndTheBorderHitsNothing) {
    const DeviceView v{{240, 320}, 2, 60, 30};
    struct Case {
        int wx, wy;
        bool inside;
        Point device;
    };
    // The offset comes off first, then the factor divides: 539 gives (539 - 60) / 2 = 239, the
    // last column, and 540 gives 240, just outside. Left of the image the division must round
    // down: 59 gives -1 / 2 = -1, where plain integer division would give 0 and hit the first
    // column.
    const Case cases[] = {
        {60, 30, true, {0, 0}},       {61, 31, true, {0, 0}},        {62, 32, true, {1, 1}},
        {539, 669, true, {239, 319}}, {540, 669, false, {240, 319}}, {539, 670, false, {239, 320}},
        {59, 100, false, {-1, 35}},   {0, 0, false, {-30, -15}},     {58, 28, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy));
        Point p;
        EXPECT_EQ(WindowToDevice(v, c.wx, c.wy, p), c.inside);
        // The point is filled in outside the image as well, with coordinates below 0 or past the
        // edge.
        EXPECT_EQ(p, c.device);
    }
}

}  // namespace
}  // namespace quendal::app::test
