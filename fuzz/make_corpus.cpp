// quendal-fuzz-corpus DIR: the fuzzers' starting inputs, made afresh from real play. Writes
// DIR/save/ (the saved game at many moments of matches at every venue and of tournaments: every
// flow state, the human's turn on each street, eliminations, the end of a match) and
// DIR/settings/ (settings files as the game stores them, and as a player might edit them).
// Prints how many files it wrote and the longest hand it saw, in ticks.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "fuzz/play.h"
#include "progress/match.h"
#include "progress/save_game.h"
#include "progress/settings_store.h"

namespace {

using namespace quendal;
using namespace quendal::fuzz;
namespace fs = std::filesystem;

// Saves kept per kind of moment (venue, flow state, street, the human to act, spectating) in
// each match, and every this many ticks besides.
constexpr int kPerMoment = 1;
constexpr int kEvery = 307;
constexpr int kMatchTickLimit = 60000;

struct Maker {
    fs::path dir;
    int saves = 0;
    int settings = 0;
    int longestHand = 0;

    void Save(const Match& m) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d.sav", ++saves);
        std::string problem;
        if (!SaveGame(m, dir / "save" / name, &problem))
            Broken("cannot write a save: %s", problem.c_str());
    }

    // Plays one match of the kind (a venue, or a tournament stage) from its start to its end,
    // saving at many moments; answers whether it ended.
    bool PlayMatch(Match& m, int32_t kind, uint64_t seed) {
        Player player(seed);  // its clock seeds the choice of opponents too
        m.StartMatch(kind);
        std::map<std::tuple<int32_t, int32_t, bool, int32_t>, int> moments;
        for (int tick = 0; tick < kMatchTickLimit; ++tick) {
            const auto key = std::make_tuple(m.Flow().state, m.GetTable().Street(), m.HumanToAct(),
                                             m.Spectating());
            if (++moments[key] <= kPerMoment || tick % kEvery == 0) Save(m);
            const bool goesOn = player.Tick(m);
            if (player.Figures().longestHand > longestHand) {
                longestHand = player.Figures().longestHand;
            }
            if (!goesOn) {
                Save(m);  // the match over, booked
                return true;
            }
        }
        return false;
    }

    void Settings(const StoredSettings& s) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.reg", ++settings);
        std::string problem;
        if (!SaveSettings(s, dir / "settings" / name, &problem)) {
            Broken("cannot write a settings file: %s", problem.c_str());
        }
    }
    void SettingsText(const std::string& text) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.reg", ++settings);
        WriteFile(dir / "settings" / name, reinterpret_cast<const uint8_t*>(text.data()),
                  text.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s DIR\n", argv[0]);
        return 2;
    }
    Maker maker;
    maker.dir = argv[1];
    fs::create_directories(maker.dir / "save");
    fs::create_directories(maker.dir / "settings");

    // Hand lengths vary with the game's pace, which the speed and sound options set.
    int matches = 0;
    for (int32_t venue = 0; venue < kVenueCount; ++venue) {
        for (uint64_t seed = 1; seed <= 2; ++seed) {
            Match m(nullptr, Match::Storage::NoFiles);
            m.SetOptions(int32_t(seed % 2), int32_t(seed + uint64_t(venue)) % 4);
            if (!maker.PlayMatch(m, venue, seed * 1000 + uint64_t(venue))) {
                Broken("a match at venue %d did not end", venue);
            }
            ++matches;
        }
    }
    // A tournament through its three stages (a stage lost moves on all the same here, so that
    // every stage is seen).
    {
        Match m(nullptr, Match::Storage::NoFiles);
        maker.PlayMatch(m, kStartTournament, 7);
        maker.PlayMatch(m, kStartNextStage, 8);
        maker.PlayMatch(m, kStartNextStage, 9);
        matches += 3;
    }

    StoredSettings s;
    maker.Settings(s);
    for (int32_t speed = 0; speed < 4; ++speed) {
        s.gameSpeed = speed;
        s.soundOn = speed % 2;
        s.gameLevel = speed % 3;
        s.tournament = speed == 3;
        s.records.Entered = {speed, 3, 12, 1};
        s.records.Won = {0, 1, speed, 0};
        s.records.Placement = {0.0f, 2.5f, 5.25f, float(speed + 1)};
        maker.Settings(s);
    }
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Quendal]";
    maker.SettingsText("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n" + key +
                       "\r\n\"gameSpeed\"=dword:00000003\r\n\"soundOn\"=dword:00000001\r\n");
    maker.SettingsText("; edited by hand\n[HKEY_CURRENT_USER\\Other]\n\"gameSpeed\"=dword:2\n\n" +
                       key +
                       "\n\"gameSpeed\"=dword:00000002\n\"handHistory\"=\"/tmp/hands.txt\"\n" +
                       "\"Entered0\"=dword:7fffffff\n\"Won0\"=dword:80000000\n" +
                       "\"Placement0\"=dword:ffffffff\n");
    maker.SettingsText(
        key + "\n\"blob\"=hex:01,02,03,\\\n  04,05,\\\n  06\n\"gameLevel\"=dword:2\n" +
        "\"note\"=\"a \\\"quoted\\\" \\\\ text\"\n\"gameLevel\"=\"two\"\n" +
        "[hkey_local_machine\\software\\vantrel\\quendal]\n\"tournament\"=dword:1\n");
    maker.SettingsText(key + "\n\"gameSpeed\"=dword:00000009\n\"gameLevel\"=dword:fffffffe\n" +
                       "\"Entered3\"=hex(4):01,00,00,00\n\"cut\"=hex:0a,\\\n");

    std::printf(
        "fuzz corpus: %d saves from %d matches (longest hand %d ticks), %d settings files\n",
        maker.saves, matches, maker.longestHand, maker.settings);
    return 0;
}
