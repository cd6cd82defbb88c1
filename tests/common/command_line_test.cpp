/*
 * Checks the command-line parser against a small made-up option table whose callbacks record what
 * they are given, so a test can compare the order and values of the takes as well as the returned
 * result. The cases cover accepted forms, the wording of problems, help, repeated parses, the
 * ready-made takes, the usage text and what finishing returns and prints. The record belongs to
 * the Program and is not cleared between parses, which is why the table-driven tests build a new
 * Program for each case.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendal {
namespace {

// A program with a flag, two options with values (one with a letter) and up to two operands;
// every call of a `take` is recorded as "name=value".
struct Program {
    std::vector<std::string> taken;
    CommandLine line;

    // The callbacks capture `this`, so a copied Program would still record into the one it was
    // copied from. Build it in place and use it there.
    Program() {
        line.program = "prog";
        line.maxOperands = 2;
        const auto record = [this](const char* name, bool refuseEmpty) {
            return [this, name, refuseEmpty](const std::string& value, std::string& problem) {
                // A refused value returns before it is recorded, so `taken` holds accepted values
                // alone. The parser puts the option's name before the problem, giving "--data-dir:
                // the name is empty".
                if (refuseEmpty && value.empty()) {
                    problem = "the name is empty";
                    return false;
                }
                // A flag arrives with an empty value, so --quick is recorded as "quick=".
                taken.push_back(std::string(name) + "=" + value);
                return true;
            };
        };
        // An empty value name, as for "quick", makes an option a flag. "scale" and "script" share
        // the beginning "sc" on purpose, so that --sc is ambiguous, while --qu and --data each fit
        // one name.
        line.options = {
            {"quick", 0, "", "go quickly", record("quick", false)},
            {"data-dir", 'd', "DIR", "keep it in DIR", record("data-dir", true)},
            {"scale", 0, "N", "magnify N times", record("scale", false)},
            {"script", 0, "FILE", "play FILE\nline by line", record("script", false)},
        };
    }

    CommandLineResult Parse(std::vector<const char*> args) {
        // `args` is a copy, so putting the program name in front leaves the test's own list alone.
        // The parser expects it there, as in main's argv.
        args.insert(args.begin(), "prog");
        return ParseCommandLine(line, static_cast<int>(args.size()), args.data());
    }
};

TEST(CommandLine, TakesEveryFormOfTheOptionsInOrder) {
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> taken;
        std::vector<std::string> operands;
    };
    const Case cases[] = {
        {{"--data-dir=/a", "--scale", "2"}, {"data-dir=/a", "scale=2"}, {}},
        {{"--data-dir", "/a"}, {"data-dir=/a"}, {}},
        {{"-d", "/a", "-d/b"}, {"data-dir=/a", "data-dir=/b"}, {}},
        // A value is taken whatever it looks like.
        {{"--scale", "--quick"}, {"scale=--quick"}, {}},
        {{"--scale=", "--scale=a=b"}, {"scale=", "scale=a=b"}, {}},
        // Repeated: each is taken, in order (the last one wins where a field is set).
        {{"--scale", "1", "--quick", "--scale=3", "--quick"},
         {"scale=1", "quick=", "scale=3", "quick="},
         {}},
        // Operands between options; "--" ends the options, "-" is an operand.
        {{"one", "--quick", "-"}, {"quick="}, {"one", "-"}},
        {{"--quick", "--", "--scale", "2"}, {"quick="}, {"--scale", "2"}},
        // A unique beginning stands for the whole name; a whole name wins over longer ones.
        {{"--qu", "--data=/c"}, {"quick=", "data-dir=/c"}, {}},
    };
    for (const Case& c : cases) {
        // A new Program for each case, as `taken` would otherwise carry over the takes of the case
        // before.
        Program p;
        const CommandLineResult r = p.Parse(c.args);
        EXPECT_EQ(r.error, "") << c.args[0];
        EXPECT_FALSE(r.help);
        EXPECT_EQ(p.taken, c.taken) << c.args[0];
        EXPECT_EQ(r.operands, c.operands) << c.args[0];
    }
}

TEST(CommandLine, WrongOptionsAreNamedAndTheFirstProblemIsKept) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // With two operands allowed, 'c' is the first one too many. After "--" even --quick counts as
    // an operand, so there it is the third and is refused by the same rule.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--scale"}, "--scale: a value is missing"},
        {{"--quick", "-d"}, "--data-dir: a value is missing"},
        {{"--quick=1"}, "--quick takes no value"},
        {{"--data-dir="}, "--data-dir: the name is empty"},
        {{"--sc", "2"}, "option '--sc' is ambiguous (--scale, --script)"},
        {{"a", "b", "c"}, "unexpected argument 'c'"},
        {{"--", "a", "b", "--quick"}, "unexpected argument '--quick'"},
        // What is echoed of an argument is escaped.
        {{"--bo\x1B[2J"}, "unknown option '--bo\\x1B[2J'"},
        // The first problem is said; the options after it are still read.
        {{"--bogus", "--scale"}, "unknown option '--bogus'"},
        {{"--scale", "1", "--data-dir=", "--bogus"}, "--data-dir: the name is empty"},
    };
    for (const Case& c : cases) {
        Program p;
        const CommandLineResult r = p.Parse(c.args);
        EXPECT_EQ(r.error, c.error) << c.args[0];
        EXPECT_FALSE(r.help);
    }
}

TEST(CommandLine, HelpAnywhereIsSeenEvenAfterAProblem) {
    // The table has no help option: the parser supplies --help and -h itself, and --he is found as
    // a unique beginning just like a name from the table.
    for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
             {"--help"}, {"-h"}, {"--bogus", "--scale", "1", "--he"}}) {
        Program p;
        EXPECT_TRUE(p.Parse(args).help) << args.back();
    }
    Program p;
    // After "--" the word is a plain operand, and after --scale it is that option's value, so
    // neither asks for help.
    EXPECT_FALSE(p.Parse({"--", "--help"}).help);
    EXPECT_FALSE(p.Parse({"--scale", "--help"}).help) << "the value of --scale";
}

TEST(CommandLine, EachParseStartsAfresh) {
    Program first;
    // The same Program is parsed twice: the operand "a" of the first parse must not count in the
    // second. In "-hx" the letter h is read before x turns out to be unknown.
    EXPECT_EQ(first.Parse({"--scale", "1", "a"}).operands, std::vector<std::string>{"a"});
    // A parse that met a problem half-way through a cluster of letters leaves nothing behind.
    EXPECT_EQ(first.Parse({"-hx"}).error, "unknown option '-x'");
    Program second;
    const CommandLineResult r = second.Parse({"--quick"});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(second.taken, std::vector<std::string>{"quick="});
    EXPECT_TRUE(r.operands.empty());
}

TEST(CommandLine, TheCommonTakesSetAFlagAndKeepANonEmptyName) {
    bool flag = false;
    std::string name = "before";
    CommandLine line;
    line.program = "prog";
    // The takes write to `flag` and `name` during the parse, not when the table is built, so both
    // variables must outlive `line`.
    line.options = {{"flag", 0, "", "a flag", SetFlag(flag)},
                    {"name", 0, "NAME", "a name", KeepName(name, "the name is empty")}};
    // The array has no null pointer at its end, so the count passed with it, program name
    // included, is what bounds the parse.
    const char* empty[] = {"prog", "--name="};
    EXPECT_EQ(ParseCommandLine(line, 2, empty).error, "--name: the name is empty");
    EXPECT_EQ(name, "before");
    EXPECT_FALSE(flag);
    // The earlier refusal left `name` at "before"; the same table now accepts "n" and sets the
    // flag, so a failed parse does not spoil the table.
    const char* both[] = {"prog", "--name", "n", "--flag"};
    EXPECT_EQ(ParseCommandLine(line, 4, both).error, "");
    EXPECT_EQ(name, "n");
    EXPECT_TRUE(flag);
}

TEST(CommandLine, TheUsageListsEveryOptionOfTheTable) {
    Program p;
    p.line.synopsis = "[OPTION]... [FILE]...";
    p.line.about = "Does things.\n";
    // With its value name this option fills 33 characters, past column 23 where the help texts
    // start, so its text moves to the next line. The null take is enough because this table is
    // never parsed.
    p.line.options.push_back(
        {"a-very-long-option-name", 0, "VALUE", "said on the next line", nullptr});
    p.line.epilogue = "Exit code 2 for a wrong option.\n";
    // The newline inside the help of --script continues at the same column 23, and the help row
    // comes last although the table has none.
    EXPECT_EQ(Usage(p.line),
              "Usage: prog [OPTION]... [FILE]...\n"
              "Does things.\n"
              "\n"
              "  --quick              go quickly\n"
              "  -d, --data-dir DIR   keep it in DIR\n"
              "  --scale N            magnify N times\n"
              "  --script FILE        play FILE\n"
              "                       line by line\n"
              "  --a-very-long-option-name VALUE\n"
              "                       said on the next line\n"
              "  -h, --help           show this help and exit\n"
              "\n"
              "Exit code 2 for a wrong option.\n");
}

TEST(CommandLine, FinishingSaysHelpOrTheProblemWithTheUsage) {
    Program p;
    ::testing::internal::CaptureStdout();
    // Help that was asked for goes to stdout with 0; a wrong option goes to stderr with 2.
    EXPECT_EQ(FinishCommandLine(p.line, p.Parse({"--help"})), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), Usage(p.line));

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(FinishCommandLine(p.line, p.Parse({"--bogus"})), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "prog: unknown option '--bogus'\n" + Usage(p.line));

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // -1 means that nothing ended the program and it should go on. Both streams are captured to
    // show that nothing is printed.
    EXPECT_EQ(FinishCommandLine(p.line, p.Parse({"--quick"})), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace quendal
