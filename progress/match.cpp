#include "progress/match.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include "ai/decisions.h"
#include "ai/roster.h"
#include "ai/seats.h"
#include "common/excerpt.h"
#include "engine/chip_math.h"
#include "engine/messages.h"
#include "progress/paths.h"
#include "progress/save_game.h"
#include "progress/set_aside.h"

namespace quendal {

static_assert(static_cast<int>(FlowCounter::HandsPlayed) == kHandsPlayed);
static_assert(static_cast<int>(FlowCounter::FlopsSeen) == kFlopsSeen);
static_assert(static_cast<int>(FlowCounter::TurnsSeen) == kTurnsSeen);
static_assert(static_cast<int>(FlowCounter::RiversSeen) == kRiversSeen);
static_assert(static_cast<int>(FlowCounter::Showdowns) == kShowdowns);
static_assert(static_cast<int>(FlowCounter::WonAtShowdowns) == kWonAtShowdowns);
static_assert(static_cast<int>(FlowCounter::WonWithoutShowdown) == kWonWithoutShowdown);

namespace {

constexpr VenueParameters kVenues[kVenueCount] = {
    {10, 200, 10, 500},
    {20, 400, 20, 1000},
    {100, 5000, 200, 10000},
};

// What every human action asks of the screen besides its own redraws: the buttons go away and
// the flow's timer runs again.
constexpr uint32_t kAfterHumanAction = Redraw::ButtonsOff | Redraw::RestartTimer;

}  // namespace

VenueParameters VenueParametersOf(int32_t venue) {
    return kVenues[venue >= 0 && venue < kVenueCount ? venue : 0];
}

const wchar_t* VenueName(int32_t venue) {
    switch (venue) {
        case 0:
            return L"Local Bar";
        case 1:
            return L"Card Room";
        case 2:
            return L"Vegas";
        default:
            return L"";
    }
}

int32_t ScheduledBigBlind(int32_t venue, int32_t handNumber) {
    const VenueParameters p = VenueParametersOf(venue);
    int32_t blind = p.bigBlind;
    // The blind rises before hands 7, 13, 19 ... while it is still below the cap (once at the
    // cap nothing changes any more, so the count stops there).
    for (int32_t hand = 6; hand < handNumber && blind < p.blindCap; hand += 6) {
        blind += p.blindIncrement;
    }
    return blind;
}

Match::Match(SoundPlayer* player, Storage storage, Session session)
    : player_(player), storage_(storage), session_(std::move(session)) {
    flow.state = FlowState::Idle;
    flow.actorShown = -1;
    started = 0;
    ClearPanels();
    potPile.SetLayout(8, 7);
    for (SeatPanel& panel : panels) panel.betPile.SetLayout(4, 7);
    if (storage_ == Storage::Files) {
        LoadSettingsStore();
        LoadSavedGame();
        StartConfiguredHandHistory();
    }
}

Match::~Match() {
    // The safety net for a program that ends without SaveAll: nobody else is left to hear of a
    // failure, so it goes to standard error rather than nowhere.
    if (storage_ == Storage::Files && !savedAll_) {
        const SaveReport report = SaveAll();
        // Not twice: the last autosave may have said just this.
        if (!report.Ok() && report.problem != autosaveMessage_) {
            SayOnStandardError(report.problem);
        }
    }
}

void Match::ClearPanels() {
    for (SeatPanel& panel : panels) {
        panel.SetActionText(std::wstring_view());
        panel.cardsShown = 0;
        panel.ResetResult();
    }
    flow.ClearMessage();
}

// ---------------------------------------------------------------------------------------------
// Matches

uint32_t Match::StartMatch(int32_t kind) {
    if (kind < 0 || kind > kStartNextStage) return 0;
    active = 1;
    started = 0;
    if (kind == kStartTournament) {
        gameLevel = 0;
        tournament = 1;
    } else if (kind == kStartNextStage) {
        tournament = 1;
        gameLevel = gameLevel == 0 ? 1 : 2;
    } else {
        gameLevel = kind;
        tournament = 0;
    }

    const VenueParameters venue = VenueParametersOf(gameLevel);
    table.SetBigBlind(venue.bigBlind);
    table.SetBlindCap(venue.blindCap);
    table.SetBlindIncrement(venue.blindIncrement);
    table.SetStartingChips(venue.startingChips);
    std::array<int32_t, kOpponentsPerMatch> drawn{};
    if (history_) history_->SetTableName(VenueName(gameLevel));
    ChooseOpponents(gameLevel, drawn);
    for (int32_t i = 0; i < kOpponentsPerMatch; ++i) table.SetProfileIndex(i + 1, drawn[i]);

    ClearPanels();
    firstBlindsMessage = 1;
    AddClamped(records.Entered[gameLevel], 1);
    // A tournament is entered once, when its first stage starts; its stages also count at their
    // venues as above. MatchEnd books every stage's place under the tournament but counts a win
    // only for the final stage, so "Percent Won" of the tournament never passes 100.
    if (kind == kStartTournament) AddClamped(records.Entered[kTournamentRecord], 1);

    table.NewMatch();
    started = 1;
    spectating = 0;
    potPile.Empty(true);
    for (SeatPanel& panel : panels) panel.betPile.Empty(true);
    counters.fill(0);

    const uint32_t flags = Redraw::RepaintAll | Redraw::Pot | Redraw::AllLabels | Redraw::AllCards |
                           Redraw::AllChips | Redraw::ButtonsOff;
    if (tournament == 1) {
        PlaySoundSlot(SoundEvent::MatchStart, SoundMode::Background);
        flow.state = FlowState::StageIntro;
        StoreGameAndRecords();
        return flags;
    }
    PlaySoundSlot(SoundEvent::MatchStart, SoundMode::Wait);
    flow.state = FlowState::HandStart;
    // Stored at once: a program killed before the first hand ends continues this match, its
    // "Games Entered" counted, not the game it replaced.
    StoreGameAndRecords();
    return flags | Redraw::RestartTimer;
}

void Match::StoreGameAndRecords() {
    if (storage_ != Storage::Files) return;
    // The game first: it is read after the settings at the next start and its records win, so
    // a kill between the two writes never lets older records come back.
    Autosave();
    if (settingsUnreadable_.empty()) SaveSettings(Settings(), session_.data);
}

void Match::MatchEnd() {
    if (active == 0) return;
    active = 0;
    // One more deal books the seats eliminated in the last hand.
    table.NextHand();
    flow.state = FlowState::Idle;

    const int32_t record = tournament == 1 ? kTournamentRecord : gameLevel;
    // Only reachable for a tournament whose entry was reset with the statistics in mid-course.
    if (records.Entered[record] == 0) records.Entered[record] = 1;

    const int32_t* finish = table.RecordWinner();
    int32_t position = -1;
    for (int32_t i = 0; i < kSeatCount; ++i) {
        if (finish[i] == 0) {
            position = i;
            break;
        }
    }
    lastPlace_ = 0;
    if (position < 0) return;  // the human is nowhere in the finishing order: nothing to book
    const int32_t place = kSeatCount - position;
    lastPlace_ = place;
    records.Placement[record] = NextAveragePlacement(records.Placement[record], place);
    if (place == 1 && (tournament == 0 || gameLevel == 2)) AddClamped(records.Won[record], 1);
}

bool Match::StageWon() const {
    return tournament == 1 && gameLevel != 2 && flow.order[0] == 0;
}

// ---------------------------------------------------------------------------------------------
// The human's actions

bool Match::HumanToAct() const {
    // The human's blinds are posted by the flow, never by a button. The turn can also pass back
    // to the human's seat when the others have matched the human's bet: the street is then over
    // (the flow's next step closes it) and nothing is open.
    return flow.state == FlowState::Betting && table.currentSeat == 0 && !table.seats[0].folded &&
           table.seats[0].chips > 0 && !table.SmallBlindDue() && !table.BigBlindDue() &&
           table.MustAct();
}

uint32_t Match::HumanFold() {
    if (!HumanToAct()) return 0;
    SeatPanel& panel = panels[0];
    FoldMessage(flow.message, NameOfSeat(0), true);
    panel.SetActionText(kPanelFold);
    PlaySoundSlot(SoundEvent::Fold, SoundMode::Wait);
    table.ApplyAction(Action{FoldAction, 0});
    ObserveHumanAction(0);
    AddClamped(potPile.amount, panel.betPile.amount);
    panel.betPile.Empty(true);
    return Redraw::Message | Redraw::SeatCards | Redraw::SeatLabel | Redraw::SeatChips |
           Redraw::Pot | kAfterHumanAction;
}

uint32_t Match::HumanCheckOrCall() {
    if (!HumanToAct()) return 0;
    SeatPanel& panel = panels[0];
    const int32_t amount = table.AmountToCall();
    if (table.CanCheck()) {
        CheckMessage(flow.message, NameOfSeat(0), true);
        panel.SetActionText(kPanelCheck);
        PlaySoundSlot(SoundEvent::Check, SoundMode::Wait);
    } else if (table.CanCall()) {
        CallMessage(flow.message, NameOfSeat(0), true, amount);
        std::wstring text;
        CallActionText(text, amount);
        panel.SetActionText(text);
        PlaySoundSlot(SoundEvent::Chips, SoundMode::Wait);
    } else {
        return 0;  // the call would take the whole stack: only fold and all in are offered
    }
    const Action action{CallAction, table.CanCheck() ? 0 : amount};
    AddClamped(panel.betPile.amount, action.amount);
    table.ApplyAction(action);
    ObserveHumanAction(action.amount);
    return Redraw::Message | Redraw::SeatLabel | Redraw::SeatChips | Redraw::Pot |
           kAfterHumanAction;
}

uint32_t Match::HumanBetOrRaise(int32_t amount) {
    if (!HumanToAct() || !table.CanRaise()) return 0;
    if (amount < table.MinimumRaise() || amount > table.seats[0].chips) return 0;
    SeatPanel& panel = panels[0];
    std::wstring text;
    if (table.CanCheck()) {
        BetActionText(text, amount);
        BetMessage(flow.message, NameOfSeat(0), true, amount);
    } else {
        const int32_t toCall = table.AmountToCall();
        RaiseActionText(text, amount, toCall);
        RaiseMessage(flow.message, NameOfSeat(0), true, amount, toCall);
    }
    panel.SetActionText(text);
    PlaySoundSlot(SoundEvent::Chips, SoundMode::Wait);
    AddClamped(panel.betPile.amount, amount);
    table.ApplyAction(Action{RaiseAction, amount});
    ObserveHumanAction(amount);
    return Redraw::Message | Redraw::SeatLabel | Redraw::SeatChips | Redraw::Pot |
           kAfterHumanAction;
}

uint32_t Match::HumanAllIn() {
    if (!HumanToAct() || !table.CanGoAllIn()) return 0;
    SeatPanel& panel = panels[0];
    AllInMessage(flow.message, NameOfSeat(0), true);
    panel.SetActionText(kPanelAllIn);
    PlaySoundSlot(SoundEvent::Chips, SoundMode::Wait);
    // Heard once the screen shows the all-in (the screen flushes after drawing).
    PlaySoundSlot(SoundEvent::AllIn, SoundMode::Deferred);
    const int32_t stack = table.seats[0].chips;
    AddClamped(panel.betPile.amount, stack);
    table.GoAllIn();
    ObserveHumanAction(stack);
    return Redraw::Message | Redraw::SeatLabel | Redraw::SeatChips | Redraw::Pot |
           kAfterHumanAction;
}

void Match::ObserveHumanAction(int32_t chips) {
    if (HandObserver* observer = flow.Observer()) observer->ActionTaken(table, 0, chips);
}

uint32_t Match::PressDeal() {
    if (flow.state != FlowState::AwaitDeal) return 0;
    flow.state = FlowState::DealPressed;
    return kAfterHumanAction;
}

// ---------------------------------------------------------------------------------------------
// Sound

void Match::PlaySoundSlot(int32_t event, int32_t mode) {
    sounds.Play(event, mode, gameLevel, soundOn, player_);
}

// ---------------------------------------------------------------------------------------------
// The hand history

bool Match::StartHandHistory(const std::filesystem::path& file, std::string& error,
                             HandHistory::Clock clock, HandHistory::NumberSource numbers,
                             HandHistoryHeader header) {
    StopHandHistory();
    auto history = std::make_unique<HandHistory>(clock, numbers, session_.data);
    if (!history->Open(file, error)) return false;
    history->SetTableName(VenueName(gameLevel));
    history->SetHeader(header);
    history_ = std::move(history);
    flow.SetObserver(history_.get());
    return true;
}

void Match::StopHandHistory() {
    flow.SetObserver(nullptr);
    history_.reset();
}

void Match::StartConfiguredHandHistory() {
    const std::filesystem::path file = session_.handHistory.empty()
                                           ? std::filesystem::path(storedHandHistory_)
                                           : session_.handHistory;
    if (file.empty()) return;
    HandHistoryHeader header = session_.handHistoryHeader.value_or(HandHistoryHeader::Quendal);
    if (!session_.handHistoryHeader && !storedHandHistoryHeader_.empty() &&
        !ParseHandHistoryHeader(storedHandHistoryHeader_, header)) {
        // A word the game does not know: the game's own header, and the player is told why.
        std::fprintf(stderr,
                     "quendal: the settings' \"handHistoryHeader\" is '%s', not quendal or "
                     "known-site; the hands name Quendal\n",
                     Excerpt(storedHandHistoryHeader_).c_str());
    }
    std::string error;
    if (!StartHandHistory(file, error, nullptr, nullptr, header)) {
        std::fprintf(stderr, "quendal: hand history '%s': %s; no hands are written\n", file.c_str(),
                     error.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// Persistence

StoredSettings Match::Settings() const {
    StoredSettings s;
    s.gameSpeed = gameSpeed;
    s.soundOn = soundOn;
    s.gameLevel = gameLevel;
    s.tournament = tournament;
    s.records = records;
    s.active = active;
    s.quickFold = storedQuickFold_;
    return s;
}

void Match::ApplySettings(const StoredSettings& s) {
    gameSpeed = s.gameSpeed;
    soundOn = s.soundOn;
    gameLevel = s.gameLevel;
    tournament = s.tournament;
    records = s.records;
    active = s.active;
}

void Match::LoadSettingsStore() {
    StoredSettings s = Settings();
    settingsUnreadable_.clear();
    LoadSettings(s, session_.data, &settingsUnreadable_);
    std::error_code ec;
    if (!settingsUnreadable_.empty() && storage_ == Storage::Files &&
        std::filesystem::is_regular_file(SettingsFilePath(session_.data), ec)) {
        // Moved aside, the settings start afresh; where it cannot be moved (or is no file) it
        // is never written over (SaveAll says so).
        const std::filesystem::path path = SettingsFilePath(session_.data);
        std::string error;
        const std::filesystem::path kept = SetAside(path, std::time(nullptr), error);
        if (!kept.empty()) {
            Notice("The settings file '" + path.string() + "' could not be read (" +
                   settingsUnreadable_ + "); it was kept as '" + kept.string() +
                   "', and the settings start afresh.");
            settingsUnreadable_.clear();
        }
    }
    ApplySettings(s);
    storedHandHistory_ = s.handHistory;
    storedHandHistoryHeader_ = s.handHistoryHeader;
    storedQuickFold_ = s.quickFold;
    quickFold = s.quickFold != 0 || session_.quickFold ? 1 : 0;
}

void Match::SetQuickFold(bool on) {
    quickFold = storedQuickFold_ = on ? 1 : 0;
}

bool Match::QuickStep() const {
    if (quickFold == 0) return false;
    const Seat& human = table.seats[0];
    switch (flow.state) {
        case FlowState::HandStart:
        case FlowState::DealHoleCards:
        case FlowState::Betting:
        case FlowState::DealStreet:
        case FlowState::Showdown:
        case FlowState::RevealHands:
        case FlowState::AnnounceResults:
        case FlowState::HandEnd:
            return human.out != 0 || human.folded != 0 || human.chips <= 0;
        case FlowState::DealPressed:
            // The next hand is set up: only a human out of the match sits it out.
            return human.out != 0 || (human.chips <= 0 && spectating != 0);
        default:
            return false;
    }
}

int32_t Match::StepPeriod() const {
    return QuickStep() ? kQuickFoldPeriod : StepTimerPeriod(flow.state, gameSpeed, soundOn);
}

bool Match::SaveSettingsStore() const {
    return storage_ == Storage::Files && settingsUnreadable_.empty() &&
           SaveSettings(Settings(), session_.data);
}

void Match::Notice(const std::string& text) {
    SayOnStandardError(text);
    if (!startNotice_.empty()) startNotice_ += '\n';
    startNotice_ += text;
}

std::filesystem::path Match::SaveFilePath(const DataFolder& folder) {
    return ProgramFilePath(folder, "Quendal.sav");
}

bool Match::LoadSavedGame() {
    const std::filesystem::path path = SaveFilePath(session_.data);
    if (path.empty()) return false;
    std::string why;
    if (LoadGame(*this, path, &why)) return true;
    std::error_code ec;
    // Nothing there (a dangling link included) is simply no game yet; what is not a file (a
    // folder, a named pipe) is no game either, and saving says why it cannot replace it.
    if (storage_ != Storage::Files || !std::filesystem::is_regular_file(path, ec)) return false;
    std::string error;
    const std::filesystem::path kept = SetAside(path, std::time(nullptr), error);
    if (kept.empty()) {
        saveBlocked_ = "the saved game there could not be loaded (" + why + ") nor moved aside (" +
                       error + ")";
        Notice("The saved game '" + path.string() + "' could not be loaded (" + why +
               ") nor moved aside (" + error + "); it is left as it is, and nothing is saved " +
               "over it.");
    } else {
        Notice("The saved game '" + path.string() + "' could not be loaded (" + why +
               "); it was kept as '" + kept.string() + "', and a new game will be saved in " +
               "its place.");
    }
    return false;
}

bool Match::SaveSavedGame() const {
    const std::filesystem::path path = SaveFilePath(session_.data);
    if (path.empty()) return false;
    return SaveGame(*this, path);
}

SaveReport Match::SaveAll() {
    SaveReport report;
    if (storage_ != Storage::Files) return report;
    savedAll_ = true;
    const auto add = [&report](const std::string& sentence) {
        if (!report.problem.empty()) report.problem += '\n';
        report.problem += sentence;
    };
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };

    // The game is written first (see StoreGameAndRecords); the report keeps the settings'
    // sentence first.
    std::string gameSentence;
    const std::filesystem::path game = SaveFilePath(session_.data);
    std::string why;
    if (!saveBlocked_.empty()) {
        report.gameSaved = false;
        gameSentence = "The game was not saved in " + quoted(game) + ": " + saveBlocked_ + ".";
    } else if (game.empty()) {
        report.gameSaved = false;
        gameSentence = "The game could not be saved: no home folder was found to keep it in.";
    } else if (!SaveGame(*this, game, &why)) {
        report.gameSaved = false;
        gameSentence = "The game could not be saved in " + quoted(game) + ": " + why + ".";
    }

    const std::filesystem::path settings = SettingsFilePath(session_.data);
    why.clear();
    if (!settingsUnreadable_.empty()) {
        report.settingsSaved = false;
        add("The settings were not saved: the settings file could not be read when the game "
            "started (" +
            settingsUnreadable_ + "), so it was left as it is.");
    } else if (settings.empty()) {
        report.settingsSaved = false;
        add("The settings could not be saved: no home folder was found to keep them in.");
    } else if (!SaveSettings(Settings(), settings, &why)) {
        report.settingsSaved = false;
        add("The settings could not be saved in " + quoted(settings) + ": " + why + ".");
    }

    if (!gameSentence.empty()) add(gameSentence);
    return report;
}

bool Match::Autosave() {
    if (storage_ != Storage::Files) return true;
    const std::filesystem::path game = SaveFilePath(session_.data);
    std::string why =
        saveBlocked_.empty() ? "no home folder was found to keep it in" : saveBlocked_;
    if (saveBlocked_.empty() && !game.empty() && SaveGame(*this, game, &why)) {
        autosaveProblem_.clear();
        autosaveMessage_.clear();
        return true;
    }
    if (why != autosaveProblem_) {
        autosaveMessage_ = "The game could not be saved in '" + game.string() + "': " + why + ".";
        SayOnStandardError(autosaveMessage_);
        autosaveProblem_ = why;
    }
    return false;
}

uint32_t Match::Step() {
    const int32_t before = flow.state;
    const uint32_t flags = flow.Step();
    const int32_t after = flow.state;
    if (after != before && (after == FlowState::AwaitDeal || after == FlowState::Idle)) Autosave();
    return flags;
}

// ---------------------------------------------------------------------------------------------
// What the hand flow asks of the match

bool Match::DecideForOpponent(Table& target, Action& action) {
    return ChooseAction(SeatProfile(target, target.currentSeat), target, action);
}

std::wstring_view Match::NameOfSeat(int32_t seat) const {
    return SeatName(table, seat);
}

void Match::Count(FlowCounter counter) {
    AddClamped(counters[static_cast<size_t>(counter)], 1);
}

bool Match::TakeFirstBlindsMessage() {
    return std::exchange(firstBlindsMessage, 0) != 0;
}

}  // namespace quendal
