/*
 * Checks the byte format GameFile writes and reads, and what it does when a file is short,
 * malformed or cannot be written. The format tests compare a written file with bytes spelled out
 * by hand, or read files built from such bytes. Runs of calls share a flag that the first failure
 * sets to false; later calls then do nothing, and a value that cannot be read keeps what it held.
 * The PreviousSave tests start with a save in place, which must stay until a new one is committed,
 * with no other file left after a failed write.
 */
#include "progress/game_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <string>

#include "tests/progress/temp_dir.h"

namespace quendal {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Takes ints so that values above 0x7F can be listed without a narrowing error, and appends byte
// by byte so that zeros in the middle are kept, where a conversion from a C string would stop.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(GameFile, WritesLittleEndianValuesAndCountedUtf16Texts) {
    TempDir dir;
    GameFile file;
    ASSERT_TRUE(file.OpenWrite(dir / "Quendal.sav"));
    EXPECT_TRUE(file.WriteInt32(1));
    EXPECT_TRUE(file.WriteInt32(-2));
    EXPECT_TRUE(file.WriteFloat(1.0f));
    EXPECT_TRUE(file.WriteText(L""));
    EXPECT_TRUE(file.WriteText(L"Hi"));
    EXPECT_TRUE(file.WriteText(L"\U0001F0A1"));  // outside the basic plane: a surrogate pair
    ASSERT_TRUE(file.Close());
    // The last text is one character but two units, and the count is in units. 0x1F0A1 - 0x10000
    // is 0xF0A1; its upper bits give 0xD800 + 0x3C = 0xD83C and its lower ten 0xDC00 + 0xA1 =
    // 0xDCA1, each stored low byte first.
    EXPECT_EQ(ReadAll(dir / "Quendal.sav"),
              Bytes({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F, 0, 0, 0, 0,  //
                     2, 0, 0, 0, 'H',  0,    'i',  0,                                   //
                     2, 0, 0, 0, 0x3C, 0xD8, 0xA1, 0xDC}));
}

TEST(GameFile, RoundTrip) {
    TempDir dir;
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const float floats[] = {2.5f, -0.0f, 1e-40f /* subnormal */, 4.875f};
    const std::wstring texts[] = {L"", L" Pair of Kings", L"\U0001F0A1x\u00e9",
                                  std::wstring(GameFile::kMaxTextLength, L'a')};
    {
        GameFile file;
        ASSERT_TRUE(file.OpenWrite(dir / "Quendal.sav"));
        bool ok = true;
        for (int32_t v : ints) file.WriteInt32(v, &ok);
        for (float v : floats) file.WriteFloat(v, &ok);
        for (const auto& t : texts) file.WriteText(t, &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(file.Close());
    }
    GameFile file;
    ASSERT_TRUE(file.OpenRead(dir / "Quendal.sav"));
    bool ok = true;
    for (int32_t v : ints) {
        int32_t got = 7;
        file.ReadInt32(got, &ok);
        EXPECT_EQ(got, v);
    }
    for (float v : floats) {
        float got = 7;
        file.ReadFloat(got, &ok);
        // Under == the value -0.0f equals 0.0f, so only a comparison of bits shows that the sign
        // survives.
        EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << v;  // the very same bits
    }
    for (const auto& t : texts) {
        std::wstring got = L"old";
        file.ReadText(got, &ok);
        EXPECT_EQ(got, t);
    }
    EXPECT_TRUE(ok);
    int32_t extra = 5;
    EXPECT_FALSE(file.ReadInt32(extra));  // nothing more in the file
    EXPECT_EQ(extra, 5);
    // A read that fails does not make Close fail; a failed write does.
    EXPECT_TRUE(file.Close());
}

TEST(GameFile, FileCutShortAnywhereFailsCleanly) {
    TempDir dir;
    const std::string full = Bytes({7, 0, 0,    0,                             // int32 7
                                    0, 0, 0x20, 0x40,                          // float 2.5
                                    3, 0, 0,    0,    'Y', 0, 'o', 0, 'u', 0,  // "You"
                                    9, 0, 0,    0});                           // int32 9
    // The values end at bytes 4, 8, 18 and 22, and the loop includes 22, the whole file. Cut at
    // 13, the text's count of 3 is complete but only one of its six bytes is there, so text must
    // stay "old" and last is not read.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        WriteAll(dir / "cut.sav", full.substr(0, cut));
        GameFile file;
        ASSERT_TRUE(file.OpenRead(dir / "cut.sav"));
        bool ok = true;
        int32_t first = -1, last = -1;
        float value = -1.0f;
        std::wstring text = L"old";
        file.ReadInt32(first, &ok);
        file.ReadFloat(value, &ok);
        file.ReadText(text, &ok);
        file.ReadInt32(last, &ok);
        EXPECT_EQ(ok, cut == full.size()) << "cut at " << cut;
        // Values read before the cut are kept; the one cut through and all after stay as they were.
        EXPECT_EQ(first, cut >= 4 ? 7 : -1) << cut;
        EXPECT_EQ(value, cut >= 8 ? 2.5f : -1.0f) << cut;
        EXPECT_EQ(text, cut >= 18 ? L"You" : L"old") << cut;
        EXPECT_EQ(last, cut >= 22 ? 9 : -1) << cut;
    }
}

TEST(GameFile, TextCountsOutsideTheLimitsFail) {
    TempDir dir;
    struct Case {
        int32_t count;
        bool ok;
    } cases[] = {{-1, false},
                 {std::numeric_limits<int32_t>::min(), false},
                 {GameFile::kMaxTextLength + 1, false},
                 {std::numeric_limits<int32_t>::max(), false},
                 {0, true},
                 {1, true}};
    for (const Case& c : cases) {
        uint32_t u = static_cast<uint32_t>(c.count);
        // Shifting the unsigned copy gives the four bytes of a negative count too: -1 becomes FF
        // FF FF FF.
        std::string content = Bytes({static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF),
                                     static_cast<int>(u >> 16 & 0xFF), static_cast<int>(u >> 24)});
        content += Bytes({'A', 0});
        WriteAll(dir / "text.sav", content);
        GameFile file;
        ASSERT_TRUE(file.OpenRead(dir / "text.sav"));
        std::wstring text = L"old";
        EXPECT_EQ(file.ReadText(text), c.ok) << c.count;
        if (!c.ok) {
            EXPECT_EQ(text, L"old");
        }
    }
}

TEST(GameFile, OnlyWholeUtf16TextsAreRead) {
    TempDir dir;
    // One code unit after the count: a character, a lone high surrogate, a lone low one.
    struct Case {
        std::string units;
        bool ok;
    } cases[] = {{Bytes({'A', 0}), true},
                 {Bytes({0x3C, 0xD8}), false},
                 {Bytes({0xA1, 0xDC}), false},
                 {Bytes({0x3C, 0xD8, 'A', 0}), false},
                 {Bytes({0xA1, 0xDC, 0x3C, 0xD8}), false},
                 {Bytes({0x3C, 0xD8, 0xA1, 0xDC}), true}};
    for (const Case& c : cases) {
        // The count agrees with the units that follow, so the refusals come from broken pairs and
        // not from the length.
        const int n = static_cast<int>(c.units.size() / 2);
        WriteAll(dir / "text.sav", Bytes({n, 0, 0, 0}) + c.units);
        GameFile file;
        ASSERT_TRUE(file.OpenRead(dir / "text.sav"));
        std::wstring text = L"old";
        EXPECT_EQ(file.ReadText(text), c.ok) << c.units.size();
        if (!c.ok) {
            EXPECT_EQ(text, L"old");
        }
    }
    // What UTF-16 cannot hold is written as U+FFFD, so every written text reads back.
    GameFile out;
    ASSERT_TRUE(out.OpenWrite(dir / "out.sav"));
    // Each half is a wchar_t of its own and is replaced on its own. Written as they are, the two
    // units would read back as the single character U+10000, not as the text that was given.
    EXPECT_TRUE(out.WriteText(std::wstring{L'a', wchar_t(0xD800), wchar_t(0xDC00), L'b'}));
    ASSERT_TRUE(out.Close());
    GameFile in;
    ASSERT_TRUE(in.OpenRead(dir / "out.sav"));
    std::wstring text;
    EXPECT_TRUE(in.ReadText(text));
    EXPECT_EQ(text, L"a\uFFFD\uFFFDb");
}

TEST(GameFile, RunningFlagStopsEverythingAfterTheFirstFailure) {
    TempDir dir;
    WriteAll(dir / "two.sav", Bytes({1, 0, 0, 0, 2, 0, 0, 0}));
    GameFile file;
    ASSERT_TRUE(file.OpenRead(dir / "two.sav"));
    bool ok = false;
    int32_t value = -1;
    EXPECT_FALSE(file.ReadInt32(value, &ok));  // flag already false: nothing is read
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(file.ReadInt32(value));  // so the first value is still there
    EXPECT_EQ(value, 1);
    // A call looks at the flag first and lowers it when it fails. After the failed read at the end
    // of the file, value still holds the 2 from the last read that worked.
    ok = true;
    EXPECT_TRUE(file.ReadInt32(value, &ok));
    EXPECT_FALSE(file.ReadInt32(value, &ok));  // end of file
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, 2);

    GameFile out;
    ASSERT_TRUE(out.OpenWrite(dir / "out.sav"));
    bool writeOk = false;
    EXPECT_FALSE(out.WriteInt32(5, &writeOk));
    EXPECT_FALSE(out.WriteText(L"x", &writeOk));
    ASSERT_TRUE(out.Close());  // nothing failed in the file itself
    EXPECT_EQ(ReadAll(dir / "out.sav"), "");
}

TEST(GameFile, OpenRules) {
    TempDir dir;
    WriteAll(dir / "a.sav", Bytes({1, 0, 0, 0}));
    GameFile file;
    EXPECT_TRUE(file.Close());  // harmless when nothing is open
    EXPECT_FALSE(file.OpenRead(dir / "missing.sav"));
    EXPECT_FALSE(file.OpenRead(dir.path()));  // a folder is not a saved game
    ASSERT_TRUE(file.OpenRead(dir / "a.sav"));
    EXPECT_FALSE(file.OpenRead(dir / "a.sav"));   // already open
    EXPECT_FALSE(file.OpenWrite(dir / "b.sav"));  // already open
    EXPECT_FALSE(file.WriteInt32(1));             // reading, not writing
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.OpenWrite(dir / "b.sav"));
    int32_t value = 0;
    EXPECT_FALSE(file.ReadInt32(value));  // writing, not reading
    EXPECT_FALSE(file.OpenRead(dir / "a.sav"));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.OpenWrite(dir / "no" / "such" / "folder.sav"));
}

class PreviousSave : public ::testing::Test {
  protected:
    void SetUp() override { WriteAll(target(), previous); }
    std::filesystem::path target() const { return dir / "Quendal.sav"; }
    void ExpectPreviousUntouched() {
        EXPECT_EQ(ReadAll(target()), previous);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quendal.sav"});  // no temporary left
    }
    TempDir dir;
    const std::string previous = Bytes({1, 0, 0, 0, 42, 0, 0, 0});
};

TEST_F(PreviousSave, StaysUntilTheNewFileIsComplete) {
    GameFile file;
    ASSERT_TRUE(file.OpenWrite(target()));
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(file.WriteInt32(i));  // more than one buffer
    EXPECT_EQ(ReadAll(target()), previous);
    ASSERT_TRUE(file.Commit());
    std::string written = ReadAll(target());
    ASSERT_EQ(written.size(), 20000u);
    // The last value starts at byte 4 * 4999 = 19996, and 4999 is 0x1387, stored as 87 13 00 00.
    EXPECT_EQ(written.substr(4 * 4999), Bytes({0x87, 0x13, 0, 0}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quendal.sav"});
}

TEST_F(PreviousSave, AbandonedWriteKeepsIt) {
    {
        GameFile file;
        ASSERT_TRUE(file.OpenWrite(target()));
        file.WriteInt32(99);
        // destroyed without Close: a save cut off midway is not put in place
    }
    ExpectPreviousUntouched();
    GameFile file;
    ASSERT_TRUE(file.OpenWrite(target()));
    file.WriteInt32(99);
    // The object still exists at the check that follows, so Discard itself has to remove what was
    // written, not the destructor.
    file.Discard();
    ExpectPreviousUntouched();
}

TEST_F(PreviousSave, KeptWhenTheDiskRefusesTheWrite) {
    // A file size limit makes the operating system refuse the write, as a full disk would.
    struct sigaction ignore {
    }, old{};
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error that GameFile can report.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered, as a process without privileges cannot raise its hard limit
    // again.
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    GameFile file;
    // Results are kept in variables and checked only after the limit and the signal are restored.
    // An ASSERT that returned earlier would leave both changed for the tests that run next.
    bool opened = file.OpenWrite(target());
    bool ok = true;
    // 5000 values make 20000 bytes against a limit of 64, so the refusal must come even if the
    // first values only reach a buffer.
    for (int i = 0; i < 5000; ++i) file.WriteInt32(i, &ok);
    bool committed = file.Close();

    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(committed);
    ExpectPreviousUntouched();
}

TEST_F(PreviousSave, KeptWhenATextIsTooLongToReadBack) {
    GameFile file;
    ASSERT_TRUE(file.OpenWrite(target()));
    bool ok = true;
    file.WriteInt32(1, &ok);
    // One unit more than the limit. The refusal counts as a failed write of the file, unlike a
    // call skipped because the flag was already false, so Close does not put the new file in
    // place.
    file.WriteText(std::wstring(GameFile::kMaxTextLength + 1, L'x'), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(file.Close());
    ExpectPreviousUntouched();
}

TEST(GameFile, ATargetThatIsAFolderIsNotWrittenAndSaysSo) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Quendal.sav");
    WriteAll(dir / "Quendal.sav" / "inside", "x");
    GameFile file;
    // Refused on opening, before any value is written, so the listing shows nothing new and the
    // file inside the folder survives.
    EXPECT_FALSE(file.OpenWrite(dir / "Quendal.sav"));
    EXPECT_EQ(file.Problem(), "'" + (dir / "Quendal.sav").string() + "' is a folder");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Quendal.sav"});
    EXPECT_EQ(ReadAll(dir / "Quendal.sav" / "inside"), "x");
}

}  // namespace
}  // namespace quendal
