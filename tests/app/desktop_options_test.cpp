// The desktop programs' table of options: what each option puts into the run's options, and the
// checks made before anything runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_main.h"

namespace quendal::app::test {
namespace {

// Feeds argument lists to the desktop command-line parser and checks the options, the exit code
// and the error text that come out. Parse makes new options and a new option table for each call,
// so no case sees what another one set. The first test reads the options back field by field; the
// second compares the message and the start of the usage text.
struct Parsed {
    DesktopOptions options;
    // The parser answers -1 when the program should go on to run; 0 or more is the exit code to
    // end with.
    int code = -1;
    std::string said;
};

Parsed Parse(std::vector<const char*> args) {
    Parsed p;
    CommandLine line;
    line.program = "quendal";
    line.options = DesktopOptionTable(p.options);
    // Stands for argv[0]. The parser stores it as options.program, while messages begin with
    // line.program, so the two texts differ on purpose.
    args.insert(args.begin(), "/usr/games/quendal");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    p.code = ParseDesktopCommandLine(line, p.options, static_cast<int>(args.size()),
                                     const_cast<char**>(args.data()));
    ::testing::internal::GetCapturedStdout();
    // Standard output is captured too, but dropped; only the error text is kept for the checks.
    p.said = ::testing::internal::GetCapturedStderr();
    return p;
}

TEST(DesktopOptions, EachOptionGoesIntoTheSessionOrThePlatformsOptions) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("quendal-options-" + std::to_string(::getpid())))
            .string();
    // Values are given both as a separate argument and after "=", so both spellings are tried in
    // one run.
    const Parsed p = Parse({"--data-dir", dir.c_str(), "--hand-history=hands.txt",
                            "--hand-history-header", "known-site", "--quick-fold", "--headless",
                            "--script", "s.txt", "--scale=2", "--screen", "320x240"});
    EXPECT_EQ(p.code, -1) << p.said;
    EXPECT_EQ(p.options.program, "/usr/games/quendal");
    EXPECT_EQ(p.options.session.data.dir, dir);
    EXPECT_EQ(p.options.session.handHistory, "hands.txt");
    ASSERT_TRUE(p.options.session.handHistoryHeader.has_value());
    EXPECT_EQ(*p.options.session.handHistoryHeader, HandHistoryHeader::KnownSite);
    EXPECT_TRUE(p.options.session.quickFold);
    EXPECT_TRUE(p.options.platform.headless);
    EXPECT_EQ(p.options.platform.scriptPath, "s.txt");
    EXPECT_EQ(p.options.platform.scale, 2);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "a data folder is checked, not made, at start";

    const Parsed none = Parse({});
    EXPECT_EQ(none.code, -1);
    EXPECT_TRUE(none.options.session.data.dir.empty());
    EXPECT_TRUE(none.options.session.handHistory.empty());
    EXPECT_FALSE(none.options.session.handHistoryHeader.has_value());
    EXPECT_FALSE(none.options.session.quickFold);
}

TEST(DesktopOptions, AWrongCommandLineIsSaidWithTheUsageAndEndsWith2) {
    const struct {
        std::vector<const char*> args;
        const char* said;
    } cases[] = {
        {{"--data-dir="}, "quendal: --data-dir: the folder name is empty\n"},
        {{"--hand-history="}, "quendal: --hand-history: a file name is missing\n"},
        {{"--hand-history-header", "Known-Site"},
         "quendal: --hand-history-header: expected quendal or known-site, got 'Known-Site'\n"},
        {{"--script", "s.txt"}, "quendal: --script: only with --headless\n"},
        {{"--quick-fold=yes"}, "quendal: --quick-fold takes no value\n"},
        {{"extra"}, "quendal: unexpected argument 'extra'\n"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.code, 2) << c.args[0];
        // Only the start is compared: the message must come first with the usage line right after
        // it, and the list of options below may change freely.
        EXPECT_TRUE(p.said.starts_with(std::string(c.said) + "Usage: quendal [OPTION]...\n"))
            << p.said;
    }
    EXPECT_EQ(Parse({"--bogus", "--help"}).code, 0) << "help wins";
}

}  // namespace
}  // namespace quendal::app::test
