// The game object: the table, the hand flow, the seat panels, the options, the counters and the
// per-venue records, with the sound table. It starts matches at a venue or tournament stages,
// books their results, and applies the human's actions with the same bookkeeping the hand flow
// uses for the opponents. On construction it reads the settings store and then the saved game;
// a program writes both with SaveAll before it ends (the destructor does it for one that does
// not).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/hand_flow.h"
#include "engine/seat_panel.h"
#include "engine/table.h"
#include "progress/hand_history.h"
#include "progress/save_report.h"
#include "progress/session.h"
#include "progress/settings_store.h"
#include "progress/sound.h"
#include "progress/statistics.h"

namespace quendal {

// Venues by number; 3 indexes the tournament's record.
inline constexpr int32_t kVenueCount = 3;

struct VenueParameters {
    int32_t bigBlind;
    int32_t blindCap;
    int32_t blindIncrement;
    int32_t startingChips;
};
// The parameters of venue 0 to 2 (any other number gives venue 0's).
VenueParameters VenueParametersOf(int32_t venue);
// "Local Bar", "Card Room", "Vegas"; "" for any other number.
const wchar_t* VenueName(int32_t venue);

// The big blind of a hand of a match at the venue, by the blind schedule.
int32_t ScheduledBigBlind(int32_t venue, int32_t handNumber);

// Start kinds: 0 to 2 a single game at that venue, 3 a tournament from stage 1, 4 the next stage.
inline constexpr int32_t kStartTournament = 3;
inline constexpr int32_t kStartNextStage = 4;

// The step period of quick fold: the fastest dealing period, for every step of a hand the human
// has no decision left in.
inline constexpr int32_t kQuickFoldPeriod = 37;

class Match : public HandFlowHost {
  public:
    // Files: the settings store and "Quendal.sav" are read now and written at destruction.
    // NoFiles: neither is touched (a simulation or a test that must not see the player's game).
    // The session says where the files are, and what else the command line chose for the run.
    enum class Storage { Files, NoFiles };

    explicit Match(SoundPlayer* player = nullptr, Storage storage = Storage::Files,
                   Session session = {});
    ~Match() override;
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // ---- The game (saved with it) ----
    Table table;
    SoundSlots sounds;  // not saved
    SeatPanels panels;
    ChipPile potPile;
    int32_t gameSpeed = 1;  // 0 to 3
    int32_t soundOn = 0;
    // Hands the human has no decision left in go by quickly (the settings store's choice, or
    // the command line's for this run); not in the saved game.
    int32_t quickFold = 0;
    HandFlow flow{table, panels, potPile, *this};
    GameCounters counters{};
    int32_t spectating = 0;  // the elimination question was asked; the match goes on without us
    int32_t firstBlindsMessage = 0;
    int32_t started = 0;
    VenueRecords records;
    int32_t gameLevel = 0;  // venue of the match or stage, 0 to 2
    int32_t tournament = 0;
    int32_t active = 0;  // a match is in progress

    // ---- Matches ----
    // Sets up a match of the kind (0 to 4) and answers the redraw flags for the table screen;
    // a kind outside 0 to 4 changes nothing and answers 0.
    uint32_t StartMatch(int32_t kind);
    // Books the finished match into the records; does nothing unless a match is active.
    void MatchEnd() override;
    // The human won the last hand of a tournament stage before the final one.
    bool StageWon() const;
    // The human's place in the match last booked by MatchEnd (1 to 6), 0 before any.
    int32_t LastPlace() const { return lastPlace_; }

    // One tick of the step timer. A tick that ends a hand or the match stores the game
    // (Autosave), so a program killed later continues from there.
    uint32_t Step();
    // The step timer's period now: the hand flow's by state, speed and sound, or the quick
    // period while quick fold is on and the human has no decision left in the hand (folded,
    // all in, or out of the match and watching).
    int32_t StepPeriod() const;
    bool QuickStep() const;
    // Quick fold chosen by the player: kept in the settings store.
    void SetQuickFold(bool on);

    // ---- The human's actions (seat 0), as the table screen's buttons apply them ----
    // Each one answers the redraw flags to apply (ButtonsOff and RestartTimer included), or 0
    // when the action is not open to the human now (nothing changes then).
    bool HumanToAct() const;
    uint32_t HumanFold();
    // Checks when nothing is owed, else calls (when the call leaves chips behind).
    uint32_t HumanCheckOrCall();
    // A bet (when nothing is owed) or raise putting in `amount` chips: MinimumRaise to the stack.
    uint32_t HumanBetOrRaise(int32_t amount);
    uint32_t HumanAllIn();
    // Deal pressed between hands: the next step sets up the next hand.
    uint32_t PressDeal();

    // ---- Around the flow: what the table screen does between steps (the simulator too) ----
    // Plays the deferred sound; the screen does it once it has drawn a step.
    void FlushSound() { PlaySoundSlot(kSoundFlush, SoundMode::Wait); }
    // The elimination question is shown: the match goes on without the human.
    void StartSpectating() { spectating = 1; }
    // The human declined to watch the rest of the match after being eliminated.
    void DeclineSpectating() { started = 0; }
    // Leaving the table at the end of a match: books it (once) and answers whether the
    // tournament goes on to its next stage (then StartMatch(kStartNextStage)).
    bool LeaveTable() {
        MatchEnd();
        return StageWon();
    }

    // Sound event 0 to 15 in mode wait, background or deferred; 16 plays the deferred sound.
    void PlaySoundSlot(int32_t event, int32_t mode) override;
    void SetSoundPlayer(SoundPlayer* player) { player_ = player; }

    // ---- The hand history ----
    // Appends every hand the player plays to the file from the next hand on (see
    // hand_history.h). False with a short reason when the file cannot be opened; no history is
    // kept then. A match that reads the player's files starts the one on the command line
    // (the session's) or else the settings store's "handHistory", reporting a failure on
    // stderr, with the header the session chose or else the store's "handHistoryHeader".
    bool StartHandHistory(const std::filesystem::path& file, std::string& error,
                          HandHistory::Clock clock = nullptr,
                          HandHistory::NumberSource numbers = nullptr,
                          HandHistoryHeader header = HandHistoryHeader::Quendal);
    void StopHandHistory();
    // nullptr when no history is kept.
    const HandHistory* History() const { return history_.get(); }

    // ---- Persistence ----
    StoredSettings Settings() const;
    void ApplySettings(const StoredSettings& settings);
    // The settings store and "Quendal.sav" in the session's data folder.
    // A settings file that exists but could not be read is never written over.
    void LoadSettingsStore();
    bool SaveSettingsStore() const;
    bool LoadSavedGame();
    bool SaveSavedGame() const;
    static std::filesystem::path SaveFilePath(const DataFolder& folder);
    // Writes the settings store and then "Quendal.sav" now, and says what could not be stored
    // and why. Programs call it before the match is destroyed and tell the player about a
    // failure; the destructor then stores nothing more (without a call it stores both and
    // writes a failure to standard error). NoFiles: stores nothing and reports success.
    SaveReport SaveAll();
    // Writes "Quendal.sav" now, as SaveAll does (NoFiles: nothing). Called between hands, at the
    // match's end and as the panels after it close; a failure is written to standard error
    // (once until a save succeeds again) and the game goes on: the save at the end reports it.
    bool Autosave();
    // Writes the saved game and then the settings store (NoFiles: nothing): when a match
    // starts and when the records are reset.
    void StoreGameAndRecords();
    // What the player must hear of the files found at the start (a saved game or settings
    // file that could not be taken and was moved aside); said on standard error at once, and
    // shown again by the program once its window is up. Empty when all was well.
    const std::string& StartNotice() const { return startNotice_; }

    // ---- HandFlowHost ----
    bool DecideForOpponent(Table& table, Action& action) override;
    std::wstring_view NameOfSeat(int32_t seat) const override;
    void Count(FlowCounter counter) override;
    bool Spectating() const override { return spectating != 0; }
    bool TakeFirstBlindsMessage() override;

  private:
    void ClearPanels();
    uint32_t AfterHumanAction(uint32_t flags);
    void ObserveHumanAction(int32_t chips);
    void StartConfiguredHandHistory();
    void Notice(const std::string& text);

    SoundPlayer* player_;
    Storage storage_;
    Session session_;
    std::string settingsUnreadable_;  // why the settings file could not be read at the start
    bool savedAll_ = false;
    std::string autosaveProblem_;  // the last autosave's failure, said once
    std::string autosaveMessage_;  // and how it was said
    int32_t lastPlace_ = 0;
    int32_t storedQuickFold_ = 0;
    std::string startNotice_;
    std::string saveBlocked_;  // why the saved game may not be written over (empty: it may)    //
                               // the settings store's, which a command line does not change
    std::string storedHandHistory_;        // the settings store's "handHistory"
    std::string storedHandHistoryHeader_;  // and its "handHistoryHeader"
    std::unique_ptr<HandHistory> history_;
};

}  // namespace quendal
