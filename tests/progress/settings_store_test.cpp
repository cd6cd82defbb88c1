/*
 * Checks how the settings are kept in a text file of registry form, and how the file is read back.
 * LoadSettings and SaveSettings move a whole StoredSettings, while SettingsStore opens the file
 * and reads or writes single values in the game's own key. Most tests write a file, load it or
 * save over it, and compare either the fields or the exact text. Together they fix two rules: an
 * unusable value falls back to its default, and lines that are not the game's own survive a save.
 */
#include "progress/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "progress/paths.h"
#include "tests/progress/temp_dir.h"

namespace quendal {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Has no line end, so each test adds its own; it is wrapped in std::string wherever it is joined
// to literals.
const char kHeader[] = "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]";

// Every field checked below that is set first gets a value other than its default, so the test
// fails if the load merely leaves the struct alone.
TEST(SettingsStore, DefaultsWhenNoFileExists) {
    TempDir dir;
    StoredSettings s;
    s.gameSpeed = 3;
    s.soundOn = 1;
    s.gameLevel = 2;
    s.tournament = 1;
    s.active = 1;
    s.records.Entered[1] = 4;
    s.records.Placement[3] = 2.5f;
    LoadSettings(s, dir / "settings.reg");
    // Speed is the one option here whose default is not 0.
    EXPECT_EQ(s.gameSpeed, 1);
    EXPECT_EQ(s.soundOn, 0);
    EXPECT_EQ(s.gameLevel, 0);
    EXPECT_EQ(s.tournament, 0);
    EXPECT_EQ(s.active, 0);
    for (int i = 0; i < kRecordCount; ++i) {
        EXPECT_EQ(s.records.Entered[i], 0);
        EXPECT_EQ(s.records.Won[i], 0);
        EXPECT_EQ(s.records.Placement[i], 0.0f);
    }
    EXPECT_TRUE(dir.Entries().empty());  // reading creates nothing
}

// Pins the exact text: the options first, then Entered, Won and Placement for each index in turn.
// Numbers are eight lower-case hex digits, so -1 is ffffffff. Placements lose their fraction
// toward zero: 5.75 is stored as 5 and -1.5 as -1.
TEST(SettingsStore, FirstSaveWritesEveryValueInOrder) {
    TempDir dir;
    StoredSettings s;
    s.gameSpeed = 2;
    s.soundOn = 1;
    s.gameLevel = 1;
    s.records.Entered = {3, 2, 0, 1};
    s.records.Won = {1, 0, 0, -1};
    s.records.Placement = {2.5f, 5.75f, 0.0f, -1.5f};
    ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
    EXPECT_EQ(ReadAll(dir / "settings.reg"), std::string(kHeader) +
                                                 "\n"
                                                 "\"verNum\"=dword:00000001\n"
                                                 "\"gameSpeed\"=dword:00000002\n"
                                                 "\"soundOn\"=dword:00000001\n"
                                                 "\"gameLevel\"=dword:00000001\n"
                                                 "\"tournament\"=dword:00000000\n"
                                                 "\"Entered0\"=dword:00000003\n"
                                                 "\"Won0\"=dword:00000001\n"
                                                 "\"Placement0\"=dword:00000002\n"
                                                 "\"Entered1\"=dword:00000002\n"
                                                 "\"Won1\"=dword:00000000\n"
                                                 "\"Placement1\"=dword:00000005\n"
                                                 "\"Entered2\"=dword:00000000\n"
                                                 "\"Won2\"=dword:00000000\n"
                                                 "\"Placement2\"=dword:00000000\n"
                                                 "\"Entered3\"=dword:00000001\n"
                                                 "\"Won3\"=dword:ffffffff\n"
                                                 "\"Placement3\"=dword:ffffffff\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.reg"});  // no temporary left
}

TEST(SettingsStore, QuickFoldIsWrittenOnceChosenAndKeptWhenTurnedOffAgain) {
    TempDir dir;
    const auto path = dir / "settings.reg";
    StoredSettings s;
    ASSERT_TRUE(SaveSettings(s, path));
    EXPECT_EQ(ReadAll(path).find("quickFold"), std::string::npos) << "never chosen: not written";
    s.quickFold = 1;
    ASSERT_TRUE(SaveSettings(s, path));
    StoredSettings back;
    LoadSettings(back, path);
    EXPECT_EQ(back.quickFold, 1);
    // Turning the option off must write a 0. A save keeps lines it does not set, so leaving the
    // value out would let the earlier 1 stay in force.
    s.quickFold = 0;
    ASSERT_TRUE(SaveSettings(s, path));
    EXPECT_NE(ReadAll(path).find("\"quickFold\"=dword:00000000\n"), std::string::npos);
    LoadSettings(back, path);
    EXPECT_EQ(back.quickFold, 0);
}

// Entered and Won come back exactly, but placements go through a whole number, so 5.9 returns as
// 5.0. Anything that needs the fraction has to take it from the saved game instead.
TEST(SettingsStore, RoundTripLosesThePlacementFraction) {
    TempDir dir;
    StoredSettings out;
    out.gameSpeed = 0;
    out.soundOn = 1;
    out.gameLevel = 2;
    out.records.Entered = {5, 6, 7, 8};
    out.records.Won = {1, 2, 3, 4};
    out.records.Placement = {2.5f, 1.0f, 5.9f, 3.25f};
    ASSERT_TRUE(SaveSettings(out, dir / "settings.reg"));

    StoredSettings in;
    LoadSettings(in, dir / "settings.reg");
    EXPECT_EQ(in.gameSpeed, 0);
    EXPECT_EQ(in.soundOn, 1);
    EXPECT_EQ(in.gameLevel, 2);
    EXPECT_EQ(in.tournament, 0);
    EXPECT_EQ(in.records.Entered, out.records.Entered);
    EXPECT_EQ(in.records.Won, out.records.Won);
    EXPECT_EQ(in.records.Placement, (std::array<float, 4>{2.0f, 1.0f, 5.0f, 3.0f}));
    // The average on show after a restart is therefore 2.0, though 2.5 was saved.
    EXPECT_EQ(FormatAveragePlacement(in.records.Placement[0]), L"2.0");
}

// In a tournament the file gets level 0 while the struct in memory keeps its 2, so saving in the
// middle of a match does not change the level being played.
TEST(SettingsStore, TournamentStoresLevelZeroButKeepsTheMatchLevel) {
    TempDir dir;
    StoredSettings s;
    s.gameLevel = 2;
    s.tournament = 1;
    ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
    EXPECT_EQ(s.gameLevel, 2);
    StoredSettings in;
    LoadSettings(in, dir / "settings.reg");
    EXPECT_EQ(in.gameLevel, 0);
    EXPECT_EQ(in.tournament, 1);
}

TEST(SettingsStore, PlacementsBeyondWholeNumbersAreStoredSafely) {
    TempDir dir;
    StoredSettings s;
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so these have
    // to be caught before the cast: NaN becomes 0 and 1e20 or -1e20 the nearest 32-bit limit.
    s.records.Placement = {std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f, -2.9f};
    ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
    StoredSettings in;
    LoadSettings(in, dir / "settings.reg");
    EXPECT_EQ(in.records.Placement[0], 0.0f);
    // A float cannot hold 2147483647 exactly; both the literal and the loaded value round to
    // 2147483648, so they compare equal.
    EXPECT_EQ(in.records.Placement[1], 2147483647.0f);
    EXPECT_EQ(in.records.Placement[2], -2147483648.0f);
    EXPECT_EQ(in.records.Placement[3], -2.0f);  // toward zero
}

TEST(SettingsStore, EveryByteOrderMarkAtTheStartIsDroppedSoAStoreChangesNothingMore) {
    TempDir dir;
    // Two UTF-8 marks stand before the header. If only one were dropped, the other would hide the
    // header and the speed would come back as the default 1.
    WriteAll(dir / "settings.reg",
             "\xEF\xBB\xBF\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"
             "\"gameSpeed\"=dword:00000003\n");
    StoredSettings s;
    LoadSettings(s, dir / "settings.reg");
    EXPECT_EQ(s.gameSpeed, 3);
    // The first save adds the values the file lacked. Loading and saving once more must then give
    // the same bytes, which shows that the file has settled.
    ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
    const std::string stored = ReadAll(dir / "settings.reg");
    StoredSettings again;
    LoadSettings(again, dir / "settings.reg");
    EXPECT_EQ(again.gameSpeed, 3);
    ASSERT_TRUE(SaveSettings(again, dir / "settings.reg"));
    EXPECT_EQ(ReadAll(dir / "settings.reg"), stored);
}

TEST(SettingsStore, ByteOrderMarksAreDroppedWholeAndAllAtOnce) {
    TempDir dir;
    std::string marks;
    // A thousand marks make 3000 bytes ahead of the header.
    for (int i = 0; i < 1000; ++i) marks += "\xEF\xBB\xBF";
    const std::string values = std::string(kHeader) + "\n\"gameSpeed\"=dword:00000002\n";
    // Every whole mark goes, the header after them is read; a mark cut short is no mark, and
    // its line stays an unknown line that a store keeps.
    WriteAll(dir / "settings.reg", marks + values);
    StoredSettings s;
    LoadSettings(s, dir / "settings.reg");
    EXPECT_EQ(s.gameSpeed, 2);
    // After the whole marks come two bytes of a third one and a line end, which make a line of
    // their own before the header.
    WriteAll(dir / "settings.reg", marks + "\xEF\xBB\n" + values);
    LoadSettings(s, dir / "settings.reg");
    EXPECT_EQ(s.gameSpeed, 2);
    ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
    EXPECT_TRUE(ReadAll(dir / "settings.reg").starts_with("\xEF\xBB\n" + values));
    // Nothing but marks is an empty file.
    WriteAll(dir / "settings.reg", marks);
    // The struct still holds 2 from the load before, so getting 1 shows that a value missing from
    // the file is reset to its default.
    LoadSettings(s, dir / "settings.reg");
    EXPECT_EQ(s.gameSpeed, 1);
    ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
    EXPECT_TRUE(ReadAll(dir / "settings.reg").starts_with(std::string(kHeader) + "\n"));
}

// Puts many irregular forms into one file: Windows line ends, a byte order mark, a key in lower
// case, values of other types, short and overlong numbers, a repeated name and a second key. The
// key's name matches in either case, but value names must match exactly.
TEST(SettingsStore, HandWrittenFileIsRead) {
    TempDir dir;
    WriteAll(dir / "settings.reg",
             "\xEF\xBB\xBF"
             "; written by hand\r\n"
             "\"gameSpeed\"=dword:00000003\r\n"  // before any key: not ours
             "\r\n"
             "[hkey_local_machine\\software\\vantrel\\quendal]\r\n"
             "\"soundOn\"=dword:00000005\r\n"
             "\"gameSpeed\"=\"2\"\r\n"
             "this line is garbage\r\n"
             "\"Entered2\"=dword:FFFFFFFF\r\n"
             "\"Won2\"=dword:7\r\n"
             "\"Placement1\"=dword:00000003\r\n"
             "\"Won0\"=dword:123456789\r\n"  // nine digits: not a value
             "\"Entered0\"=hex:01,00,\\\r\n"
             "  00,00\r\n"
             "\"Entered1\"=dword:00000002\r\n"
             "\"Entered1\"=dword:00000009\r\n"  // the last entry of a name counts
             "\r\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
             "\"tournament\"=dword:00000001\r\n");
    StoredSettings s;
    LoadSettings(s, dir / "settings.reg");
    EXPECT_EQ(s.gameSpeed, 1);  // a text value is not a 32-bit value
    EXPECT_EQ(s.soundOn, 1);    // any non-zero value is on
    EXPECT_EQ(s.tournament, 0);
    // Index 0 holds a hex value and falls back to 0, index 1 takes the later of its two entries,
    // index 2 reads FFFFFFFF as -1, and index 3 is absent.
    EXPECT_EQ(s.records.Entered, (std::array<int32_t, 4>{0, 9, -1, 0}));
    // A number with fewer than eight digits counts, so Won2 is 7, while the nine digits of Won0
    // make it no value at all.
    EXPECT_EQ(s.records.Won, (std::array<int32_t, 4>{0, 0, 7, 0}));
    EXPECT_EQ(s.records.Placement[1], 3.0f);

    SettingsStore store(dir / "settings.reg");
    ASSERT_TRUE(store.Open(SettingsStore::Mode::Read));
    // A value of another type is reported as present, whereas a malformed number or one under
    // another key is reported as missing.
    EXPECT_EQ(store.TypeOf("gameSpeed"), SettingsStore::ValueType::Text);
    EXPECT_EQ(store.TypeOf("Entered0"), SettingsStore::ValueType::Other);
    EXPECT_EQ(store.TypeOf("soundOn"), SettingsStore::ValueType::Dword);
    EXPECT_EQ(store.TypeOf("Won0"), SettingsStore::ValueType::Missing);
    EXPECT_EQ(store.TypeOf("tournament"), SettingsStore::ValueType::Missing);
    EXPECT_EQ(store.TypeOf("soundon"), SettingsStore::ValueType::Missing);  // names are exact
    // The fallback 42 matches nothing in the file, so getting it back shows that a value that is
    // not a dword is not converted.
    EXPECT_EQ(store.ReadValue("gameSpeed", 42), 42);
    EXPECT_EQ(store.ReadValue("Entered0", 42), 42);
}

TEST(SettingsStore, OutOfRangeOptionsFallBack) {
    struct Case {
        // The last two fields are what the load must return. Speeds 0 to 3 and levels 0 to 2 are
        // accepted at both ends; 4 and 3 are the first values past them and give the defaults,
        // speed 1 and level 0.
        int32_t storedSpeed, storedLevel, speed, level;
    } cases[] = {{0, 0, 0, 0}, {3, 2, 3, 2}, {77, 5, 1, 0}, {-1, -1, 1, 0}, {4, 3, 1, 0}};
    for (const Case& c : cases) {
        TempDir dir;
        {
            SettingsStore store(dir / "settings.reg");
            ASSERT_TRUE(store.Open(SettingsStore::Mode::Write));
            // The store writes any number it is given; the range check belongs to LoadSettings,
            // which is why bad values can be planted this way.
            store.WriteValue("gameSpeed", c.storedSpeed);
            store.WriteValue("gameLevel", c.storedLevel);
            // The values must be in the file before LoadSettings opens it by path.
            ASSERT_TRUE(store.Close());
        }
        StoredSettings s;
        LoadSettings(s, dir / "settings.reg");
        EXPECT_EQ(s.gameSpeed, c.speed) << c.storedSpeed;
        EXPECT_EQ(s.gameLevel, c.level) << c.storedLevel;
    }
}

TEST(SettingsStore, WritingKeepsUnknownLinesAndOtherKeys) {
    TempDir dir;
    WriteAll(dir / "settings.reg",
             "; keep me\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"
             "\"gameSpeed\"=dword:00000000\n"
             "\"note\"=\"hello\"\n"
             "garbage\n"
             "\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
             "\"gameSpeed\"=dword:00000003\n");
    {
        SettingsStore store(dir / "settings.reg");
        ASSERT_TRUE(store.Open(SettingsStore::Mode::Write));
        // An existing name is rewritten on its own line, and the entry of the same name under the
        // other key must keep its 3.
        EXPECT_TRUE(store.WriteValue("gameSpeed", 2));
        // A new name goes after the last line of the section that is not blank, so the blank line
        // still separates the two keys.
        EXPECT_TRUE(store.WriteValue("soundOn", 1));
        EXPECT_TRUE(store.WriteValue("note", 5));  // a text value becomes a 32-bit value
        ASSERT_TRUE(store.Close());
    }
    EXPECT_EQ(ReadAll(dir / "settings.reg"),
              "; keep me\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]\n"
              "\"gameSpeed\"=dword:00000002\n"
              "\"note\"=dword:00000005\n"
              "garbage\n"
              "\"soundOn\"=dword:00000001\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
              "\"gameSpeed\"=dword:00000003\n");
}

TEST(SettingsStore, AHexValueCutShortNeverSwallowsTheNextSectionOrValue) {
    TempDir dir;
    // A hex value cut short ends in a backslash with nothing to carry it on: the next section's
    // header and its value stay their own lines, when read and after every save.
    const std::string other =
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
        "\"Entered0\"=dword:00000007\n";
    // If the trailing backslash took in the next header, that header would vanish and the other
    // section's Entered0 of 7 would be read as ours.
    WriteAll(dir / "settings.reg", std::string(kHeader) +
                                       "\n"
                                       "\"blob\"=hex:01,02,\\\n"
                                       "  03,04,\\\n" +
                                       other);
    // The second round saves over the result of the first, so a blank line added on every save
    // would show up as two in a row.
    for (int save = 0; save < 2; ++save) {
        StoredSettings s;
        s.records.Entered[0] = 5;
        ASSERT_TRUE(SaveSettings(s, dir / "settings.reg"));
        const std::string written = ReadAll(dir / "settings.reg");
        // Our values go in our section, a blank line after the cut value keeps every reader
        // from carrying it on, and a second save changes nothing.
        EXPECT_NE(written.find("\"blob\"=hex:01,02,\\\n  03,04,\\\n\n"), std::string::npos)
            << written;
        // Our last value stands directly before the other section's header, which had no blank
        // line before it and gets none.
        EXPECT_TRUE(written.ends_with("\"Placement3\"=dword:00000000\n" + other)) << written;
        EXPECT_EQ(written.find("\n\n\n"), std::string::npos) << written;
        StoredSettings back;
        LoadSettings(back, dir / "settings.reg");
        EXPECT_EQ(back.records.Entered[0], 5) << "ours, not the other section's 7";
        SettingsStore store(dir / "settings.reg");
        ASSERT_TRUE(store.Open(SettingsStore::Mode::Read));
        EXPECT_EQ(store.TypeOf("blob"), SettingsStore::ValueType::Other);
    }
}

TEST(SettingsStore, KeyIsAddedToAFileWithoutIt) {
    TempDir dir;
    // The file ends without a line break, so the store has to finish that line before it adds a
    // blank line and the new key.
    WriteAll(dir / "settings.reg", "[HKEY_CURRENT_USER\\Elsewhere]\n\"a\"=dword:00000001");
    SettingsStore store(dir / "settings.reg");
    ASSERT_TRUE(store.Open(SettingsStore::Mode::Write));
    // The other key's value of the same name stays 1; the 7 goes under the game's key only.
    store.WriteValue("a", 7);
    ASSERT_TRUE(store.Close());
    EXPECT_EQ(ReadAll(dir / "settings.reg"),
              "[HKEY_CURRENT_USER\\Elsewhere]\n\"a\"=dword:00000001\n\n" + std::string(kHeader) +
                  "\n\"a\"=dword:00000007\n");
}

// Walks one store through its states: closed, open for writing, then open for reading. Calls that
// do not fit the state return false or the caller's fallback.
TEST(SettingsStore, HandleRules) {
    TempDir dir;
    SettingsStore store(dir / "settings.reg");
    EXPECT_FALSE(store.WriteValue("gameSpeed", 1));  // nothing open
    EXPECT_EQ(store.ReadValue("gameSpeed", 9), 9);
    EXPECT_TRUE(store.Close());                           // harmless
    EXPECT_FALSE(store.Open(SettingsStore::Mode::Read));  // reading needs an existing file
    ASSERT_TRUE(store.Open(SettingsStore::Mode::Write));
    EXPECT_TRUE(store.WriteValue("gameSpeed", 3));
    // A value just written can be read through the same handle before the store is closed.
    EXPECT_EQ(store.ReadValue("gameSpeed", 9), 3);
    // Reading needs an existing file and none was there at the start, so this succeeds only
    // because the pending values are written out first.
    ASSERT_TRUE(store.Open(SettingsStore::Mode::Read));  // reopening closes (and writes) first
    EXPECT_EQ(store.ReadValue("gameSpeed", 9), 3);
    EXPECT_FALSE(store.WriteValue("gameSpeed", 1));  // read-only handle
    EXPECT_TRUE(store.Close());
}

TEST(SettingsStore, FailedSaveLeavesThePreviousFile) {
    TempDir dir;
    // The target name is taken by a folder: the new file cannot be put in place.
    std::filesystem::create_directory(dir / "settings.reg");
    StoredSettings s;
    EXPECT_FALSE(SaveSettings(s, dir / "settings.reg"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.reg"));
    // The listing shows that the failed save also removed its temporary file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.reg"});

    // A folder that does not exist cannot take the file either.
    EXPECT_FALSE(SaveSettings(s, dir / "missing" / "settings.reg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(SettingsStore, UsesTheDataFolderNamed) {
    TempDir dir;
    // The folder has not been made yet. Saving by DataFolder creates it, unlike saving by plain
    // path, which fails when the parent folder is missing.
    const DataFolder folder{dir / "data"};
    StoredSettings s;
    s.gameSpeed = 3;
    bool saved = SaveSettings(s, folder);
    std::filesystem::path where = SettingsFilePath(folder);
    ASSERT_TRUE(saved);
    // SettingsFilePath must name the same file that the save wrote, as the load below goes through
    // it.
    EXPECT_EQ(where, dir / "data" / "settings.reg");
    StoredSettings in;
    LoadSettings(in, where);
    EXPECT_EQ(in.gameSpeed, 3);
}

TEST(SettingsStore, AFolderThatCannotBeMadeIsNamedWithItsCause) {
    TempDir dir;
    // A plain file takes the place of the parent folder, so no folder can be created beneath it.
    WriteAll(dir / "file", "in the way");
    std::string problem;
    // The optional last argument receives the reason for the failure as text; the other saves in
    // these tests leave it out.
    const bool saved = SaveSettings(StoredSettings{}, DataFolder{dir / "file" / "data"}, &problem);
    EXPECT_FALSE(saved);
    // Not "the folder ... does not exist", which is all that writing the file finds.
    EXPECT_EQ(problem, "the folder '" + (dir / "file" / "data").string() +
                           "' cannot be created: not a directory");
}

}  // namespace
}  // namespace quendal
