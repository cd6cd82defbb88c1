/*
 * Checks the script parser, the platform's command line options, the wave reader and the PNG
 * writer, then the demo program as a whole. The first groups call the functions directly and
 * compare results and error texts word for word. The DemoRun tests write scripts into a folder of
 * their own, start the program through RunDemo, and judge it by its exit code, its output and the
 * screenshots it leaves.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless.h"
#include "platform/options.h"
#include "platform/png_writer.h"
#include "platform/wave.h"
#include "test_waves.h"

namespace quendal::platform::test {
namespace {

namespace fs = std::filesystem;

// The text also mixes in a blank line, a line ending in CR LF and a last line with no line end,
// all of which must parse.
TEST(Script, ParsesEveryCommand) {
    std::vector<ScriptCommand> c;
    std::string error;
    ASSERT_TRUE(
        ParseScript("# a comment\n\ndown 1 2\r\nup 3 4\ntap 5 6\nkey 13\nkey alt+115\n"
                    "wait 250\nshot out dir/a b.png\nclose",
                    "s", c, error))
        << error;
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Down);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].x, 3);
    EXPECT_EQ(c[1].y, 4);
    EXPECT_EQ(c[2].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(c[3].key, 13);
    EXPECT_FALSE(c[3].alt);
    EXPECT_TRUE(c[4].alt);
    EXPECT_EQ(c[4].key, 115);
    EXPECT_EQ(c[5].ms, 250u);
    // The whole rest of the line is the file name, so the spaces in it stay.
    EXPECT_EQ(c[6].file, "out dir/a b.png");
    EXPECT_EQ(c[7].kind, ScriptCommand::Kind::Close);
}

TEST(Script, WrongLinesAreNamedByTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The line is quoted without its leading spaces, and numbers count comments and blank lines
    // too. Command names are case-sensitive, so Tap is unknown while tap is not.
    const Case cases[] = {
        {"tap 1 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
        {"# one\n\n  tap 1\n", "s.txt:3: 'tap' needs X and Y (0 to 65535): 'tap 1'"},
        {"down -1 5\n", "s.txt:1: 'down' needs X and Y (0 to 65535): 'down -1 5'"},
        {"key\n", "s.txt:1: 'key' needs a key code (1 to 255, or alt+CODE): 'key'"},
        {"key 13x\n", "s.txt:1: 'key' needs a key code (1 to 255, or alt+CODE): 'key 13x'"},
        {"wait soon\n", "s.txt:1: 'wait' needs milliseconds (0 to 86400000): 'wait soon'"},
        {"shot\n", "s.txt:1: 'shot' needs a file name"},
        {"close now\n", "s.txt:1: 'close' takes nothing after it"},
        {"Tap 1 1\n", "s.txt:1: unknown command 'Tap'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "s.txt", out, error));
        EXPECT_EQ(error, c.error);
        // Nothing is handed out after an error, even when earlier lines were right, as with the
        // tap before jump. A caller never gets half a script.
        EXPECT_TRUE(out.empty());
    }
}

// Text from the script or its name is shown with control characters and broken UTF-8 as \xNN, so a
// message cannot disturb the terminal or spread over several lines.
TEST(Script, WrongLinesAreEchoedEscapedAndCut) {
    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    // Longer than the 60 characters that are quoted. The wait case counts the command too: 5
    // characters for the word and its space, then 55 of these, then three dots.
    const std::string longWord(100, 'x');
    const Case cases[] = {
        {"s.txt", "\x1B[2Jjump 3\n", "s.txt:1: unknown command '\\x1B[2Jjump'"},
        {"s.txt", "tap 1 \xFF\n", "s.txt:1: 'tap' needs X and Y (0 to 65535): 'tap 1 \\xFF'"},
        {"s.txt", "key\t1x\n",
         "s.txt:1: 'key' needs a key code (1 to 255, or alt+CODE): 'key\\x091x'"},
        {"s.txt", "wait " + longWord + "\n",
         "s.txt:1: 'wait' needs milliseconds (0 to 86400000): 'wait " + longWord.substr(0, 55) +
             "...'"},
        {"s.txt", longWord + "\n", "s.txt:1: unknown command '" + longWord.substr(0, 60) + "...'"},
        {"a\nb.txt", "fly\n", "a\\x0Ab.txt:1: unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, c.name, out, error));
        EXPECT_EQ(error, c.error);
    }
}

// The platform's entries parsed beside a program's own: each is taken, the rest left.
std::string ParseWithPlatform(std::vector<const char*> args, PlatformOptions& o,
                              std::string* dataDir = nullptr,
                              std::vector<std::string>* operands = nullptr) {
    CommandLine line;
    line.program = "p";
    // Allows a single operand, so the tests can see that a plain word is kept apart from the
    // options.
    line.maxOperands = 1;
    // Stands for an option of the program itself. Returning true accepts the value, which is
    // dropped when the caller gave no place for it.
    line.options.push_back(
        {"data-dir", 0, "DIR", "the folder", [dataDir](const std::string& value, std::string&) {
             if (dataDir) *dataDir = value;
             return true;
         }});
    AddPlatformOptions(line.options, o);
    // The list has no null pointer at its end, unlike the argv of main, so the count alone tells
    // where the arguments stop.
    CommandLineResult result = ParseCommandLine(line, int(args.size()), args.data());
    if (operands) *operands = result.operands;
    std::string error;
    // Parsing fills the options one at a time; rules that join several of them can be checked only
    // afterwards. An error from parsing is kept and not replaced.
    if (result.error.empty() && !CheckPlatformOptions(o, error)) result.error = error;
    return result.error;
}

TEST(Options, PlatformOptionsAreTakenBesideTheProgramsOwn) {
    PlatformOptions o;
    std::string dataDir;
    std::vector<std::string> operands;
    // Uses both spellings of a value, after an equals sign and as the next argument. An empty
    // result means no error.
    EXPECT_EQ(ParseWithPlatform({"prog", "--data-dir", "/tmp/x", "--headless", "--script=s.txt",
                                 "--scale", "3", "--screen", "320x240", "extra"},
                                o, &dataDir, &operands),
              "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.screen, (Size{320, 240}));
    EXPECT_EQ(dataDir, "/tmp/x");
    EXPECT_EQ(operands, std::vector<std::string>{"extra"});
}

TEST(Options, WrongOptionsAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The first case is wrong only as a combination, so it comes from the check after parsing. The
    // last shows that a valid two-byte UTF-8 character is quoted as it is, while the lone lead
    // byte after it is escaped.
    const Case cases[] = {
        {{"p", "--script", "s.txt"}, "--script: only with --headless"},
        {{"p", "--headless", "--script"}, "--script: a value is missing"},
        {{"p", "--headless", "--script="}, "--script: the file name is empty"},
        {{"p", "--scale", "0"}, "--scale: '0' is not a whole number from 1 to 16"},
        {{"p", "--scale", "17"}, "--scale: '17' is not a whole number from 1 to 16"},
        {{"p", "--scale=2x"}, "--scale: '2x' is not a whole number from 1 to 16"},
        {{"p", "--screen", "240"}, "--screen: '240' is not WIDTHxHEIGHT (e.g. 240x320)"},
        {{"p", "--screen", "0x320"}, "--screen: '0x320' is not WIDTHxHEIGHT (e.g. 240x320)"},
        {{"p", "--headless=1"}, "--headless takes no value"},
        {{"p", "--scale", "\x1B]0;x\x07"},
         "--scale: '\\x1B]0;x\\x07' is not a whole number from 1 to 16"},
        {{"p", "--screen=\xC3\xA9\xC3"},
         "--screen: '\xC3\xA9\\xC3' is not WIDTHxHEIGHT (e.g. 240x320)"},
    };
    for (const Case& c : cases) {
        // New options for each case, since an earlier one may have set some before it failed.
        PlatformOptions o;
        EXPECT_EQ(ParseWithPlatform(c.args, o), c.error) << c.args[1];
    }
}

TEST(Options, HeadlessBackendReportsAnUnreadableOrWrongScript) {
    // A folder of this process's own: another build's tests may run at the same time.
    const fs::path dir =
        fs::temp_directory_path() / ("quendal_platform_options_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.txt") << "tap 1 1\nwait\n";
    PlatformOptions o;
    o.headless = true;
    o.scriptPath = (dir / "missing.txt").string();
    std::string error;
    // Failure is a null backend with the reason in the error text.
    EXPECT_EQ(CreateHeadlessBackend(o, error), nullptr);
    EXPECT_EQ(error, "cannot read script '" + o.scriptPath + "': No such file or directory");
    // The raw name goes to the file system, but the message must show its escape character as
    // text.
    o.scriptPath = (dir / "no\x1B[2Jsuch").string();
    EXPECT_EQ(CreateHeadlessBackend(o, error), nullptr);
    EXPECT_EQ(error, "cannot read script '" + (dir / "no\\x1B[2Jsuch").string() +
                         "': No such file or directory");
    // A folder opens like a file but cannot be read: an error, not an abort.
    o.scriptPath = dir.string();
    EXPECT_EQ(CreateHeadlessBackend(o, error), nullptr);
    EXPECT_EQ(error, "script '" + o.scriptPath + "' is a folder");
    // An endless file is refused after 4 MB, not read until memory runs out.
    o.scriptPath = "/dev/zero";
    EXPECT_EQ(CreateHeadlessBackend(o, error), nullptr);
    EXPECT_EQ(error, "script '/dev/zero' is larger than 4 MB");
    o.scriptPath = (dir / "bad.txt").string();
    EXPECT_EQ(CreateHeadlessBackend(o, error), nullptr);
    // The parser's message comes through unchanged, with the script's path in front of the line
    // number.
    EXPECT_EQ(error, o.scriptPath + ":2: 'wait' needs milliseconds (0 to 86400000): 'wait'");
    o.scriptPath.clear();
    o.screen = {320, 240};
    // With an empty path the backend is still made; it is the demo's main that insists on a
    // script. The screen takes the size from the options.
    const std::unique_ptr<Backend> b = CreateHeadlessBackend(o, error);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ScreenSize(), (Size{320, 240}));
    fs::remove_all(dir);
}

TEST(Wave, ParsesPcmAndMeasuresItsLength) {
    struct Case {
        int channels, rate, bits;
        uint32_t frames;
        uint32_t ms;
    };
    // Length is frames * 1000 / rate, rounded up: a single frame at 11025 Hz lasts under 0.1 ms
    // and still counts as 1, while no frames give 0.
    const Case cases[] = {
        {1, 8000, 8, 8000, 1000},
        {2, 44100, 16, 44100, 1000},
        {1, 11025, 16, 1, 1},
        {1, 22050, 8, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> w = MakeWave(c.channels, c.rate, c.bits, c.frames);
        WaveInfo info;
        ASSERT_TRUE(ParseWave(w.data(), w.size(), info));
        EXPECT_EQ(info.durationMs, c.ms);
        // A frame holds one sample for each channel: 44100 frames of two 16-bit channels take
        // 176400 bytes.
        EXPECT_EQ(info.sampleBytes, size_t(c.frames) * c.channels * (c.bits / 8));
    }
    std::vector<unsigned char> w = MakeWave(1, 8000, 8, 100);
    WaveInfo info;
    EXPECT_FALSE(ParseWave(w.data(), 11, info));  // cut inside the header
    // In the usual header layout this is the low byte of the format tag, where 1 stands for PCM.
    w[20] = 2;                                    // not PCM
    EXPECT_FALSE(ParseWave(w.data(), w.size(), info));
    w = MakeWave(1, 8000, 24, 100);  // 24-bit: not played
    EXPECT_FALSE(ParseWave(w.data(), w.size(), info));
}

TEST(Png, SamePixelsGiveTheSameBytes) {
    Image img(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) img.SetPixel(x, y, Colour(x * 30 + y * 7000));
    }
    std::vector<unsigned char> a, b;
    ASSERT_TRUE(EncodePng(img, a));
    ASSERT_TRUE(EncodePng(img, b));
    EXPECT_EQ(a, b);
    ASSERT_GT(a.size(), 8u);
    // The second byte of the PNG signature, which starts with 0x89 and then the letters PNG.
    EXPECT_EQ(a[1], 'P');
    // This pixel was 0 before, so a change of one step in one pixel has to reach the file.
    img.SetPixel(0, 0, 1);
    ASSERT_TRUE(EncodePng(img, b));
    EXPECT_NE(a, b);
    // An image with no pixels cannot be written, and the encoder reports that by returning false.
    EXPECT_FALSE(EncodePng(Image(0, 0), b));
}

// The demo program, run as the player's program would be run.
struct DemoResult {
    // Stays -1 when the program could not be started, and is set to -1 when it did not exit by
    // itself, so neither passes for a real exit code.
    int exitCode = -1;
    std::string output;
};

// Runs the demo through the shell and waits for it to end. The arguments are pasted in as they
// are, so the caller has to quote them for the shell. Messages on stderr are joined to the output,
// because the demo prints its errors there.
DemoResult RunDemo(const std::string& arguments) {
    const std::string command = std::string(QUENDAL_PLATFORM_DEMO) + " " + arguments + " 2>&1";
    DemoResult run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) run.output += buffer;
    // Closing waits for the program and gives its status; reading to the end of the output first
    // keeps it from blocking on a full pipe.
    const int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives an empty string when the file cannot be opened, so callers must check the size to notice a
// missing file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test a folder of its own and removes it afterwards. The process id and the test name
// are both part of the folder name, so tests running at the same time do not touch each other's
// files.
class DemoRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("quendal_platform_demo_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the text is
        // complete on disk before the demo reads it.
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(DemoRun, SameScriptGivesTheSameScreenshotsByteForByte) {
    // Each {} stands for the folder of the run. The tap counts for the first button, and b.png
    // shows the second held down. The pen then goes up over the third, so that press counts for
    // none. Two steps right and Enter count for the third button, and the long wait lets the bar
    // fill up.
    const std::string body =
        "# taps, keys and the timer's animation, with screenshots along the way\n"
        "shot {}/a.png\n"
        "wait 120\n"
        "tap 50 215\n"
        "down 120 215\n"
        "shot {}/b.png\n"
        "up 190 215\n"
        "key 39\nkey 39\nkey 13\n"
        "wait 2000\n"
        "shot {}/c.png\n";
    std::vector<std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = dir / ("run" + std::to_string(run));
        fs::create_directories(out);
        std::string text = body;
        // The search starts from the beginning every time, so the folder's path must not contain
        // {} itself or the loop would not end.
        for (size_t at; (at = text.find("{}")) != std::string::npos;) {
            text.replace(at, 2, out.string());
        }
        const fs::path script = Script("s" + std::to_string(run) + ".txt", text);
        const DemoResult r = RunDemo("--headless --script " + script.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            runs[run].push_back(ReadFile(out / name));
            // Two missing files would read as equal empty strings, so a minimum size is required
            // before the runs are compared.
            EXPECT_GT(runs[run].back().size(), 100u) << name;
        }
    }
    // Compares the bytes of all three files, which holds only if the timer follows the script's
    // waits and not the real clock.
    EXPECT_EQ(runs[0], runs[1]);
    // The screenshots differ from each other: the taps, keys and timer did change the screen.
    EXPECT_NE(runs[0][0], runs[0][1]);
    EXPECT_NE(runs[0][1], runs[0][2]);
}

TEST_F(DemoRun, UnknownLineEndsWithItsNumberAndExitCode2) {
    const fs::path script = Script("bad.txt", "tap 1 1\n# fine\nfly 3 4\n");
    const DemoResult r = RunDemo("--headless --script " + script.string());
    EXPECT_EQ(r.exitCode, 2);
    // Searched for inside the output, as the program puts its own name in front.
    EXPECT_NE(r.output.find(script.string() + ":3: unknown command 'fly'"), std::string::npos)
        << r.output;
}

// Running out of commands is a normal end, and so is close, even with a wait still to come after
// it.
TEST_F(DemoRun, EndOfScriptAndCloseBothExitZero) {
    EXPECT_EQ(RunDemo("--headless --script " + Script("end.txt", "tap 5 5\n").string()).exitCode,
              0);
    EXPECT_EQ(RunDemo("--headless --script " + Script("close.txt", "close\nwait 100\n").string())
                  .exitCode,
              0);
}

TEST_F(DemoRun, OptionsAreCheckedAndExplained) {
    // Holds the arguments as typed in a shell, the exit code, and a piece of text the output must
    // contain.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string said;
    } cases[] = {
        {"--help", 0, "Usage: platform-demo --headless --script FILE"},
        {"-h", 0, "Usage: platform-demo --headless --script FILE"},
        {"--headless", 2, "platform-demo: --headless needs --script FILE to drive it"},
        {"--headless --script /dev/zero", 2,
         "platform-demo: script '/dev/zero' is larger than 4 MB"},
        {"--headless --script " + dir.string(), 2,
         "platform-demo: script '" + dir.string() + "' is a folder"},
        {"--headless --script ''", 2, "platform-demo: --script: the file name is empty"},
        {"--headless --script", 2, "platform-demo: --script: a value is missing"},
        {"--headless --bogus", 2, "platform-demo: unknown option '--bogus'"},
    };
    // Asking for help is a success with 0, while every wrong use gives 2. The pair of quotes in
    // one case becomes an empty argument in the shell, which differs from giving no value at all.
    for (const Case& c : cases) {
        const DemoResult r = RunDemo(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.arguments << ": " << r.output;
    }
}

TEST_F(DemoRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
    // Names a folder that does not exist. A screenshot does not create folders, so the write has
    // to fail.
    const fs::path script =
        Script("shot.txt", "shot " + (dir / "no" / "such" / "dir.png").string() + "\n");
    const DemoResult r = RunDemo("--headless --script " + script.string());
    // The failure has to show in the exit code, or a script would seem to have worked without its
    // pictures.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("platform-demo: line 1: cannot write screenshot"), std::string::npos)
        << r.output;
}

}  // namespace
}  // namespace quendal::platform::test
