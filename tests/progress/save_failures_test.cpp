// Storing the game at the end: every failure is reported with its reason and never taken for a
// success, the previous files stay, and the odd files a player's folder may hold (links, named
// pipes, read-only files, leftovers of a killed save) are handled as they should be.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "progress/atomic_file.h"
#include "progress/match.h"
#include "progress/paths.h"
#include "progress/save_game.h"
#include "progress/set_aside.h"
#include "progress/settings_store.h"
#include "tests/progress/temp_dir.h"
#include "tests/support/scripted_random.h"

namespace quendal {
namespace {

namespace fs = std::filesystem;
using testing::FixedClock;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// The data folder of the match for the test's lifetime.
struct DataDir {
    TempDir dir;
    FixedClock clock{99};
    // Members are built in the order they are declared, so `dir` must stay above this line, which
    // takes its path.
    Session session = SessionIn(dir.path());
    fs::path save() const { return dir / "Quendal.sav"; }
    fs::path settings() const { return dir / "settings.reg"; }
};

// Makes each call of one kind fail. Hook returns `error` for the chosen kind and 0, meaning no
// fault, for the others; with `error` 0 it only counts. The object must live as long as the hook
// is set, since the hook gets a plain pointer to it.
struct FailEvery {
    FileCall call;
    int error;
    int calls = 0;
    static int Hook(FileCall c, void* self) {
        auto* f = static_cast<FailEvery*>(self);
        if (c != f->call) return 0;
        ++f->calls;
        return f->error;
    }
};

// The name is looked up by the enumerator's value, so the table must keep the enumerators' order.
// The assertion catches a changed number of calls, but not a changed order.
const char* CallName(FileCall c) {
    static const char* const kNames[] = {"inspect", "create", "chmod",       "write",       "fsync",
                                         "close",   "rename", "open folder", "fsync folder"};
    static_assert(std::size(kNames) == kFileCallCount);
    return kNames[static_cast<int>(c)];
}

TEST(SaveFailures, AFailureAtEachCallOfTheSaveIsReportedWithItsReason) {
    DataDir data;
    std::string previousGame, previousSettings;
    {
        // Both files exist before the first fault. That matters for the chmod call, which is made
        // when a file is replaced and not when it is new.
        Match m(nullptr, Match::Storage::Files, data.session);
        m.StartMatch(1);
        for (int i = 0; i < 40; ++i) m.Step();
        ASSERT_TRUE(m.SaveAll().Ok());
        previousGame = ReadAll(data.save());
        previousSettings = ReadAll(data.settings());
    }
    struct Error {
        int number;
        const char* words;
    } errors[] = {
        {ENOSPC, "the disk is full"}, {EIO, "input/output error"}, {EACCES, "permission"}};
    int cells = 0;
    // Nine calls times three errors give 27 cells, each with a match and a hook of its own.
    for (int c = 0; c < kFileCallCount; ++c) {
        for (const Error& e : errors) {
            const FileCall call = static_cast<FileCall>(c);
            SCOPED_TRACE(std::string(CallName(call)) + " " + e.words);
            ::testing::internal::CaptureStderr();
            {
                Match m(nullptr, Match::Storage::Files, data.session);
                // A different game (stored as it starts), played on so that a wrong success
                // of the save below would show.
                m.StartMatch(2);
                for (int i = 0; i < 5; ++i) m.Step();
                // StartMatch has already stored the new game, so these are the files a failed
                // SaveAll must leave, not the ones from the first match.
                previousGame = ReadAll(data.save());
                previousSettings = ReadAll(data.settings());
                FailEvery fault{call, e.number};
                // Set only now, so that the store made by StartMatch succeeds and just the calls
                // of SaveAll fail. It is cleared right after, before `fault` goes out of scope and
                // before the match ends.
                SetFileFaultHook(&FailEvery::Hook, &fault);
                const SaveReport report = m.SaveAll();
                SetFileFaultHook(nullptr, nullptr);
                // Without this count, a call that is never reached would look like one that is
                // handled. Two or more also shows that the first file's failure does not keep the
                // second from being tried.
                EXPECT_GE(fault.calls, 2) << "the settings and the game both make the call";
                EXPECT_FALSE(report.Ok());
                EXPECT_FALSE(report.settingsSaved);
                EXPECT_FALSE(report.gameSaved);
                EXPECT_NE(report.problem.find("The settings could not be saved in '" +
                                              data.settings().string() + "': "),
                          std::string::npos)
                    << report.problem;
                EXPECT_NE(report.problem.find("\nThe game could not be saved in '" +
                                              data.save().string() + "': "),
                          std::string::npos)
                    << report.problem;
                EXPECT_NE(report.problem.find(e.words), std::string::npos) << report.problem;
            }
            // The match's end stores nothing more: SaveAll said it all.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            // These two calls come after the rename, so the old files are already replaced when
            // they fail. A failure at one of the other calls must leave the old files byte for
            // byte.
            if (call == FileCall::OpenFolder || call == FileCall::SyncFolder) {
                // The new files are in place, only perhaps not on the disk yet: whole, anyway.
                Match loaded(nullptr, Match::Storage::NoFiles);
                EXPECT_TRUE(LoadGame(loaded, data.save()));
                EXPECT_EQ(loaded.GameLevel(), 2);
                // Puts back the files from before the failed save, as the other branch finds them,
                // so the next cell does not depend on this one.
                WriteAll(data.save(), previousGame);
                WriteAll(data.settings(), previousSettings);
            } else {
                EXPECT_EQ(ReadAll(data.save()), previousGame);
                EXPECT_EQ(ReadAll(data.settings()), previousSettings);
            }
            // The two entries are the game and the settings; a temporary file left by the failed
            // save would be a third.
            EXPECT_EQ(data.dir.Entries().size(), 2u) << "no temporary file is left";
            ++cells;
        }
    }
    std::printf("[figures] save faults: %d cells (%d calls x %zu errors), each reported\n", cells,
                kFileCallCount, std::size(errors));
}

// Records the calls of a save in order.
struct CallLog {
    std::vector<FileCall> calls;
    static int Hook(FileCall c, void* self) {
        static_cast<CallLog*>(self)->calls.push_back(c);
        return 0;
    }
};

// Kills the process just before call number `at` (from 0) of the save.
struct KillAt {
    size_t at;
    size_t seen = 0;
    static int Hook(FileCall, void* self) {
        auto* k = static_cast<KillAt*>(self);
        // `seen` is compared before it is raised, so `at` 0 kills before the first call. SIGKILL
        // cannot be caught, so no destructor runs and no temporary file is tidied up, as in a real
        // kill.
        if (k->seen++ == k->at) ::raise(SIGKILL);
        return 0;
    }
};

// The game the killed program was storing: another venue than the one saved before (stored as
// it starts), a few steps into its first hand.
void PlayTheNewGame(Match& m) {
    // The level and the 25 steps must match the run that fills the call log below; otherwise call
    // number `at` would mean another call in the child than in the log.
    m.StartMatch(2);
    for (int i = 0; i < 25; ++i) m.Step();
}

TEST(SaveFailures, AProgramKilledBeforeAnyCallOfTheSaveLeavesAWholeFileAndNothingInTheWay) {
    DataDir data;
    std::string previousGame, previousSettings;
    {
        Match m(nullptr, Match::Storage::Files, data.session);
        m.StartMatch(1);
        for (int i = 0; i < 40; ++i) m.Step();
        ASSERT_TRUE(m.SaveAll().Ok());
        previousGame = ReadAll(data.save());
        previousSettings = ReadAll(data.settings());
    }
    // The calls of the stores, as the match starts and at the end, and the files each makes
    // when nothing stops it.
    CallLog log;
    std::string startGame, startSettings, newGame, newSettings;
    {
        Match m(nullptr, Match::Storage::Files, data.session);
        // Set after the match is built, just as in the child, so that both count from the same
        // first call.
        SetFileFaultHook(&CallLog::Hook, &log);
        m.StartMatch(2);
        // Read between the two stores, while the files still hold what the start of the match
        // wrote.
        startGame = ReadAll(data.save());
        startSettings = ReadAll(data.settings());
        for (int i = 0; i < 25; ++i) m.Step();
        const SaveReport report = m.SaveAll();
        // Cleared before the match is destroyed, so the log ends with the calls of SaveAll.
        SetFileFaultHook(nullptr, nullptr);
        ASSERT_TRUE(report.Ok()) << report.problem;
        newGame = ReadAll(data.save());
        newSettings = ReadAll(data.settings());
    }
    // The stages must differ, or the comparisons after a kill could not tell which file is in
    // place.
    ASSERT_NE(startGame, previousGame);
    ASSERT_NE(startSettings, previousSettings);
    ASSERT_NE(newGame, startGame);
    // Each store writes the game first, then the settings: four renames in all.
    std::vector<size_t> renames;
    for (size_t i = 0; i < log.calls.size(); ++i) {
        if (log.calls[i] == FileCall::Rename) renames.push_back(i);
    }
    // renames[0] and renames[1] put the game and the settings of the start in place, renames[2]
    // and renames[3] those of the end. The expectations after each kill rest on this order.
    ASSERT_EQ(renames.size(), 4u);
    int seen[kFileCallCount] = {};
    for (const FileCall c : log.calls) ++seen[static_cast<int>(c)];
    for (int c = 0; c < kFileCallCount; ++c) {
        EXPECT_GE(seen[c], 2) << CallName(static_cast<FileCall>(c)) << " is made for both files";
    }

    for (size_t at = 0; at < log.calls.size(); ++at) {
        SCOPED_TRACE("killed before call " + std::to_string(at) + " (" + CallName(log.calls[at]) +
                     ")");
        // The round before left the files of another game, so each round begins again from the
        // first saved pair.
        WriteAll(data.save(), previousGame);
        WriteAll(data.settings(), previousSettings);
        // The kill has to hit a process other than the test runner. The child works on a copy of
        // the memory, so the hook it sets does not reach the parent.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Match m(nullptr, Match::Storage::Files, data.session);
            KillAt kill{at};
            SetFileFaultHook(&KillAt::Hook, &kill);
            PlayTheNewGame(m);
            m.SaveAll();
            // Leaves at once, without the match's destructor or the test framework's own shutdown,
            // which belong to the parent.
            std::_Exit(0);  // not killed: the parent reports it
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit would mean that the child made fewer calls than the log holds, and that
        // this round tested no kill at all.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // Each file is the one before each rename and the one it made after: never a part.
        EXPECT_EQ(ReadAll(data.save()), at > renames[2]   ? newGame
                                        : at > renames[0] ? startGame
                                                          : previousGame);
        EXPECT_EQ(ReadAll(data.settings()), at > renames[3]   ? newSettings
                                            : at > renames[1] ? startSettings
                                                              : previousSettings);
        Match loaded(nullptr, Match::Storage::NoFiles);
        std::string problem;
        EXPECT_TRUE(LoadGame(loaded, data.save(), &problem)) << problem;
        // The first rename puts level 2 in place; until then the file still holds level 1.
        EXPECT_EQ(loaded.GameLevel(), at > renames[0] ? 2 : 1);

        // The next program starts on what is there, and its save clears what the killed one
        // left behind.
        {
            Match next(nullptr, Match::Storage::Files, data.session);
            EXPECT_EQ(next.GameLevel(), at > renames[0] ? 2 : 1);
            // Level 0 differs from both levels that the kill can leave, so finding it afterwards
            // proves that this program's save went through.
            next.StartMatch(0);
            const SaveReport report = next.SaveAll();
            EXPECT_TRUE(report.Ok()) << report.problem;
        }
        Match again(nullptr, Match::Storage::NoFiles);
        EXPECT_TRUE(LoadGame(again, data.save()));
        EXPECT_EQ(again.GameLevel(), 0);
        EXPECT_EQ(data.dir.Entries().size(), 2u) << "no temporary file is left";
    }
    std::printf("[figures] save faults: %zu cells of a kill before each call of a save\n",
                log.calls.size());
}

// Records the calls a save really made, in order.
struct MadeLog {
    std::vector<FileCall> calls;
    // Returns nothing, unlike the fault hook: it hears of calls already made and cannot make one
    // fail.
    static void Hook(FileCall c, void* self) { static_cast<MadeLog*>(self)->calls.push_back(c); }
    std::string Text() const {
        std::string s;
        for (const FileCall c : calls) s += std::string(s.empty() ? "" : ", ") + CallName(c);
        return s;
    }
};

// The fault hook is asked before each call, so only the calls made show that the file is
// synced before it is renamed into place, and the folder after.
TEST(SaveFailures, ASaveMakesEachOfItsCallsForRealInOrder) {
    // `made` is the exact list expected. With the failing fsync it has no fsync, because the fault
    // took the place of the real call, and no rename, because a file that could not be synced must
    // not replace the old one.
    const struct {
        const char* name;
        bool replaces;
        FailEvery fault;  // error 0: no fault
        const char* made;
    } cases[] = {
        {"a new file",
         false,
         {FileCall::Sync, 0},
         "inspect, create, write, fsync, close, rename, open folder, fsync folder"},
        {"a file replaced",
         true,
         {FileCall::Sync, 0},
         "inspect, create, chmod, write, fsync, close, rename, open folder, fsync folder"},
        {"the fsync failing", true, {FileCall::Sync, EIO}, "inspect, create, chmod, write, close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "game.sav";
        if (c.replaces) WriteAll(file, "old");
        FailEvery fault = c.fault;
        MadeLog made;
        SetFileFaultHook(&FailEvery::Hook, &fault);
        SetFileCallMadeHook(&MadeLog::Hook, &made);
        AtomicFileWriter writer;
        // The results are kept and checked only after both hooks are cleared, so no check runs
        // with a hook still set.
        const bool begun = writer.Begin(file);
        const bool written = writer.Write("new", 3);
        const bool committed = writer.Commit();
        SetFileCallMadeHook(nullptr, nullptr);
        SetFileFaultHook(nullptr, nullptr);
        EXPECT_TRUE(begun && written);
        EXPECT_EQ(committed, fault.error == 0);
        EXPECT_EQ(made.Text(), c.made);
        // The old content must survive the failed commit, although the new bytes had already been
        // written to the temporary file.
        EXPECT_EQ(ReadAll(file), fault.error == 0 ? "new" : "old");
    }
}

TEST(SaveFailures, TheDestructorStoresWhatSaveAllWasNotAskedForAndSaysSoOnFailure) {
    DataDir data;
    // A folder under the save's name cannot be replaced by a file, so storing the game fails while
    // the settings beside it can still be written.
    fs::create_directory(data.save());
    ::testing::internal::CaptureStderr();
    {
        Match m(nullptr, Match::Storage::Files, data.session);
        m.StartMatch(0);
    }
    // The whole text is compared, so a second message from the destructor about the same failure
    // would make this fail.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quendal: The game could not be saved in '" + data.save().string() + "': '" +
                  data.save().string() + "' is a folder.\n")
        << "said once, by the autosave as the match started";
    EXPECT_TRUE(fs::exists(data.settings())) << "the settings were stored all the same";
}

TEST(SaveFailures, AReadOnlySaveIsReportedAndLeftAsItIs) {
    DataDir data;
    {
        Match played(nullptr, Match::Storage::Files, data.session);
        played.StartMatch(1);
        ASSERT_TRUE(played.SaveAll().Ok());
    }
    const std::string kept = ReadAll(data.save());
    // A rename needs write permission on the folder and not on the file it replaces, so the system
    // alone would not stop this save; the file's own mode has to be looked at.
    ASSERT_EQ(::chmod(data.save().c_str(), 0444), 0);
    Match m(nullptr, Match::Storage::Files, data.session);
    const SaveReport report = m.SaveAll();
    EXPECT_TRUE(report.settingsSaved);
    EXPECT_FALSE(report.gameSaved);
    EXPECT_EQ(report.problem, "The game could not be saved in '" + data.save().string() +
                                  "': the file '" + data.save().string() + "' is read-only.");
    EXPECT_EQ(ReadAll(data.save()), kept);
}

TEST(SaveFailures, ASaveWritesThroughALinkToItsTargetAndKeepsItsPermissions) {
    DataDir data;
    TempDir elsewhere;
    fs::create_directory(elsewhere / "real");
    {
        Match old(nullptr, Match::Storage::NoFiles);
        // The target must exist before the save, so that it has permissions to keep.
        ASSERT_TRUE(SaveGame(old, elsewhere / "real" / "game.sav"));
    }
    // 0640 is neither 0600, the mode mkstemp gives, nor the common 0644, so finding it afterwards
    // means it was carried over from the old file.
    ASSERT_EQ(::chmod((elsewhere / "real" / "game.sav").c_str(), 0640), 0);
    // A relative link, through a second link: what a dotfile manager makes.
    fs::create_symlink(elsewhere / "real" / "game.sav", elsewhere / "hop.sav");
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so the path is worked out from the data folder.
    fs::create_symlink(fs::relative(elsewhere / "hop.sav", data.dir.path()), data.save());
    // A link to a settings file not made yet.
    fs::create_symlink(elsewhere / "real" / "settings.reg", data.settings());
    {
        Match m(nullptr, Match::Storage::Files, data.session);
        m.StartMatch(1);
        ASSERT_TRUE(m.SaveAll().Ok());
    }
    // A rename onto the link's own name would have replaced the link with a plain file, so the
    // save has to find the final target first.
    EXPECT_TRUE(fs::is_symlink(data.save()));
    EXPECT_TRUE(fs::is_symlink(elsewhere / "hop.sav"));
    EXPECT_TRUE(fs::is_symlink(data.settings()));
    EXPECT_EQ(fs::status(elsewhere / "real" / "game.sav").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Match loaded(nullptr, Match::Storage::NoFiles);
    EXPECT_TRUE(LoadGame(loaded, elsewhere / "real" / "game.sav"));
    EXPECT_EQ(loaded.GameLevel(), 1);
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "real" / "settings.reg"));
    EXPECT_EQ(data.dir.Entries().size(), 2u);
    // The two entries are the folder `real` and the link hop.sav.
    EXPECT_EQ(elsewhere.Entries().size(), 2u) << "no temporary file beside the links";
}

TEST(SaveFailures, AFolderThatCannotBeMadeIsNamedWithItsCauseInTheGamesSentence) {
    TempDir dir;
    WriteAll(dir / "file", "x");
    // Under a file: no folder can be made there.
    const Session session = SessionIn(dir / "file" / "data");
    {
        Match m(nullptr, Match::Storage::Files, session);
        const SaveReport report = m.SaveAll();
        EXPECT_FALSE(report.gameSaved);
        EXPECT_NE(report.problem.find("The game could not be saved in '" +
                                      (dir / "file" / "data" / "Quendal.sav").string() +
                                      "': the folder '" + (dir / "file" / "data").string() +
                                      "' cannot be created: "),
                  std::string::npos)
            << report.problem;
        // The report must give the reason the folder could not be made, not the mere result that
        // it is missing.
        EXPECT_EQ(report.problem.find("does not exist"), std::string::npos) << report.problem;
    }
}

TEST(SaveFailures, ALoopOfLinksIsReported) {
    DataDir data;
    // The link points at its own name, the shortest loop there is.
    fs::create_symlink("Quendal.sav", data.save());
    Match m(nullptr, Match::Storage::Files, data.session);
    const SaveReport report = m.SaveAll();
    EXPECT_FALSE(report.gameSaved);
    EXPECT_NE(report.problem.find("is a loop of symbolic links"), std::string::npos)
        << report.problem;
}

TEST(SaveFailures, LeftoversOfAKilledSaveGoAtTheNextSaveAndNothingElseDoes) {
    DataDir data;
    // The pattern is a dot, the name of the file being saved, `.tmp-` and six letters or digits.
    // Both files get one, since each store clears up only after its own.
    const std::vector<std::string> leftovers = {".Quendal.sav.tmp-a1B2c3",
                                                ".settings.reg.tmp-XYZ789"};
    const std::vector<std::string> kept = {
        ".Quendal.sav.tmp-a1B2c",    // not our pattern: five characters
        ".Quendal.sav.tmp-a1B2c3d",  // seven
        ".Quendal.sav.tmp-a1-2c3",   // not mkstemp's alphabet
        ".Other.sav.tmp-a1B2c3",     // another file's
        "Quendal.sav.tmp-a1B2c3",    // no leading dot
        ".Quendal.sav.tmp-held01",   // a save in progress holds it
        ".Quendal.sav.tmp-dir000",   // a folder
        ".Quendal.sav.tmp-link00",   // a link
    };
    for (const std::string& name : leftovers) WriteAll(data.dir / name, "half a save");
    // Each name is made as a plain file first; the folder and the link then take the place of two
    // of them.
    for (const std::string& name : kept) WriteAll(data.dir / name, "x");
    fs::remove(data.dir / ".Quendal.sav.tmp-dir000");
    fs::create_directory(data.dir / ".Quendal.sav.tmp-dir000");
    fs::remove(data.dir / ".Quendal.sav.tmp-link00");
    // The target does not exist, so the link has to be judged by itself and not by what it leads
    // to.
    fs::create_symlink("elsewhere", data.dir / ".Quendal.sav.tmp-link00");
    const int held = ::open((data.dir / ".Quendal.sav.tmp-held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file and not to the process, so it also holds against
    // another open of the same file by the match in this process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        Match m(nullptr, Match::Storage::Files, data.session);
        ASSERT_TRUE(m.SaveAll().Ok());
    }
    ::close(held);
    // A folder lists its entries in no fixed order, so both lists are sorted before they are
    // compared.
    std::vector<std::string> entries = data.dir.Entries();
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected = kept;
    expected.push_back("Quendal.sav");
    expected.push_back("settings.reg");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}

TEST(SaveFailures, NamedPipesNeitherHoldUpTheStartNorAreWrittenOver) {
    DataDir data;
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain
    // read would hang the test here instead of failing it.
    ASSERT_EQ(::mkfifo(data.save().c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(data.settings().c_str(), 0600), 0);
    Match m(nullptr, Match::Storage::Files,
            data.session);  // reading both would wait for a writer forever
    EXPECT_EQ(m.Active(), 0);
    const SaveReport report = m.SaveAll();
    EXPECT_FALSE(report.settingsSaved);
    EXPECT_FALSE(report.gameSaved);
    // The two refusals have different grounds: the settings are held back because of the failed
    // read at the start, the game because of what stands at its path now.
    EXPECT_EQ(report.problem,
              "The settings were not saved: the settings file could not be read when the game "
              "started ('" +
                  data.settings().string() +
                  "' is not a regular file), so it was left as it is.\nThe game could not be "
                  "saved in '" +
                  data.save().string() + "': '" + data.save().string() +
                  "' is not a regular file.");
    EXPECT_TRUE(fs::is_fifo(data.save()));
    EXPECT_TRUE(fs::is_fifo(data.settings()));
}

// The refused copies beside `file`, by name.
std::vector<fs::path> RefusedCopies(const TempDir& dir, const std::string& name) {
    std::vector<fs::path> copies;
    for (const std::string& entry : dir.Entries()) {
        // rfind with position 0 tries the match at the very start only, so this is a test for a
        // prefix.
        if (entry.rfind(name + ".refused-", 0) == 0) copies.push_back(dir / entry);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

TEST(SaveFailures, ASettingsFileThatCannotBeReadIsKeptAsideAndTheSettingsStartAfresh) {
    DataDir data;
    // 1 << 20 is 1,048,576 bytes, exactly 1024 KB; the newline makes it one byte too large.
    const std::string big(std::string(1 << 20, ';') + "\n");
    WriteAll(data.settings(), big);
    ::testing::internal::CaptureStderr();
    {
        Match m(nullptr, Match::Storage::Files, data.session);
        // Capturing ends as soon as the match is built, so the text holds only what was said at
        // the start.
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::vector<fs::path> copies = RefusedCopies(data.dir, "settings.reg");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadAll(copies[0]), big) << "kept byte for byte";
        EXPECT_EQ(said, "quendal: " + m.StartNotice() + "\n");
        EXPECT_NE(m.StartNotice().find("could not be read ('" + data.settings().string() +
                                       "' is larger than 1024 KB); it was kept as '" +
                                       copies[0].string() + "'"),
                  std::string::npos)
            << m.StartNotice();
        // Once the unreadable file is kept aside, saving is allowed again, unlike with the pipe
        // above, which stayed where it was.
        m.SavedFields().gameSpeed = 3;
        const SaveReport report = m.SaveAll();
        EXPECT_TRUE(report.Ok()) << report.problem;
    }
    // The settings are read back into a new object, so the 3 can only come from the file.
    StoredSettings stored;
    LoadSettings(stored, data.settings());
    EXPECT_EQ(stored.gameSpeed, 3);
}

TEST(SaveFailures, ASaveTheLoaderRefusesIsKeptAsideBeforeANewGameIsStored) {
    DataDir data;
    {
        Match played(nullptr, Match::Storage::Files, data.session);
        played.StartMatch(1);
        for (int i = 0; i < 30; ++i) played.Step();
        ASSERT_TRUE(played.SaveAll().Ok());
    }
    // Cut short: the loader refuses it. Then four more refusals: three copies are kept.
    const std::string whole = ReadAll(data.save());
    std::vector<std::string> damaged;
    for (int n = 0; n < 5; ++n) {
        // Each round cuts at a different length, so every damaged file is distinct: for 1000 bytes
        // the cuts would be 500, 501, 502, 503 and 504.
        damaged.push_back(whole.substr(0, whole.size() / 2 + size_t(n)));
        WriteAll(data.save(), damaged.back());
        ::testing::internal::CaptureStderr();
        {
            Match m(nullptr, Match::Storage::Files, data.session);
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(m.Active(), 0);
            EXPECT_NE(m.StartNotice().find("could not be loaded"), std::string::npos);
            EXPECT_EQ(said, "quendal: " + m.StartNotice() + "\n") << "said once, at the start";
            // This stores a new game over the refused one, so the copy must have been set aside by
            // now.
            m.StartMatch(2);
            ASSERT_TRUE(m.SaveAll().Ok());
        }
        Match next(nullptr, Match::Storage::NoFiles);
        EXPECT_TRUE(LoadGame(next, data.save())) << "the new game stands in its place";
        EXPECT_EQ(next.GameLevel(), 2);
        const std::vector<fs::path> copies = RefusedCopies(data.dir, "Quendal.sav");
        // With three copies kept, the counts over the five rounds are 1, 2, 3, 3 and 3.
        ASSERT_EQ(copies.size(), size_t(std::min(n + 1, kRefusedCopiesKept)))
            << ::testing::PrintToString(data.dir.Entries());
        // The newest copy is the file just refused, byte for byte.
        bool found = false;
        // All copies are searched, so the check does not depend on how their names sort.
        for (const fs::path& c : copies) found |= ReadAll(c) == damaged.back();
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace quendal
