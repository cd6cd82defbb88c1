// The settings file's parser under libFuzzer. Whatever the file holds, the values read are within
// their ranges, storing them over the file and reading it again gives the same values, a second
// store writes the same bytes, the records show as text, and a match started with those settings
// plays on with every chip accounted for and books its result.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "fuzz/play.h"
#include "progress/match.h"
#include "progress/settings_store.h"
#include "progress/statistics.h"

namespace {

using namespace quendal;
using namespace quendal::fuzz;

constexpr int kPlayTicks = 1000;

bool Same(const StoredSettings& a, const StoredSettings& b) {
    return a.gameSpeed == b.gameSpeed && a.soundOn == b.soundOn && a.gameLevel == b.gameLevel &&
           a.tournament == b.tournament && a.active == b.active && a.handHistory == b.handHistory &&
           a.records.Entered == b.records.Entered && a.records.Won == b.records.Won &&
           a.records.Placement == b.records.Placement;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = ScratchDir() / "settings.reg";
    WriteFile(file, data, size);

    StoredSettings read;
    std::string unreadable;
    LoadSettings(read, file, &unreadable);
    if (!unreadable.empty()) return 0;  // too large to be ours: never parsed
    if (read.gameSpeed < 0 || read.gameSpeed > 3 || (read.soundOn != 0 && read.soundOn != 1) ||
        read.gameLevel < 0 || read.gameLevel > 2 ||
        (read.tournament != 0 && read.tournament != 1) || read.active != 0) {
        Broken("settings out of range: speed %d, sound %d, level %d, tournament %d, active %d",
               read.gameSpeed, read.soundOn, read.gameLevel, read.tournament, read.active);
    }
    for (int i = 0; i < kRecordCount; ++i) {
        if (!std::isfinite(read.records.Placement[i])) Broken("placement %d is not a number", i);
        FormatCount(read.records.Entered[i]);
        FormatPercentWon(read.records.Won[i], read.records.Entered[i]);
        FormatAveragePlacement(read.records.Placement[i]);
    }

    // Stored over the file and read again: the same values (the level of a tournament lives in
    // the saved game only), and storing those changes no byte.
    std::string problem;
    if (!SaveSettings(read, file, &problem))
        Broken("the settings could not be stored: %s", problem.c_str());
    const std::string stored = ReadFile(file);
    StoredSettings again;
    LoadSettings(again, file, &unreadable);
    StoredSettings expected = read;
    if (expected.tournament == 1) expected.gameLevel = 0;
    if (!unreadable.empty() || !Same(again, expected)) {
        Broken(
            "the stored settings read back otherwise (speed %d/%d, level %d/%d, history '%s'/'%s')",
            again.gameSpeed, expected.gameSpeed, again.gameLevel, expected.gameLevel,
            again.handHistory.c_str(), expected.handHistory.c_str());
    }
    if (!SaveSettings(again, file, &problem) || ReadFile(file) != stored) {
        Broken("storing the settings read back changed the file");
    }

    // A match with these settings. Play depends on the speed, the sound and the kind of match
    // only: each such combination is played once per process.
    Match m(nullptr, Match::Storage::NoFiles);
    m.ApplySettings(read);
    const int32_t kind = read.tournament == 1 ? kStartTournament : read.gameLevel;
    Player player(HashOf(data, size));  // its clock seeds the choice of opponents too
    m.StartMatch(kind);
    static std::set<std::tuple<int32_t, int32_t, int32_t>> played;
    if (played.insert({read.gameSpeed, read.soundOn, kind}).second) {
        CheckGame(m, 0);
        while (player.Figures().ticks < kPlayTicks && player.Tick(m)) {
        }
    }
    const VenueRecords before = m.Records();
    m.LeaveTable();
    for (int i = 0; i < kRecordCount; ++i) {
        if (m.Records().Entered[i] < before.Entered[i] || m.Records().Won[i] < before.Won[i] ||
            !std::isfinite(m.Records().Placement[i])) {
            Broken("booking the match spoilt record %d", i);
        }
        FormatPercentWon(m.Records().Won[i], m.Records().Entered[i]);
        FormatAveragePlacement(m.Records().Placement[i]);
    }
    return 0;
}
