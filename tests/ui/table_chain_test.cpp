// Whole matches played to their end at the table with the real panels: the elimination question
// answered either way, an opponent's win at Vegas, a tournament won stage by stage, and the
// program stopped with an end-of-match panel open. Every draw of the game (the shuffles and the
// opponents' decisions) comes from a generator seeded by the test through the core's random
// seam, so a match depends only on its seed and the human's keys. The seeds were picked by
// playing many seeded matches with the simulator; each test checks that its seed still gives
// the match it was picked for, and says so when it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "ai/seats.h"
#include "engine/seam.h"
#include "progress/paths.h"
#include "tests/progress/temp_dir.h"
#include "tests/ui/panels_harness.h"
#include "tests/ui/table_play_helpers.h"
#include "ui/end_panels.h"
#include "ui/stats_panels.h"

namespace quendal {
namespace {

using platform::Image;
using testing::RecordingPlayer;
using testsupport::Crop;
using testsupport::FirstDifference;
using testsupport::PanelHost;
using testsupport::TableDriver;

constexpr const char* kDrawsChanged =
    "the seeded draws no longer give the match this test was written for (did the shuffle or "
    "the opponents' decisions change?): pick a new seed";

// Every draw from a PCG32 stream of its own, started from the seed.
class SeededDraws {
  public:
    explicit SeededDraws(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {
        SetRandomHook(&SeededDraws::Next, this);
    }
    ~SeededDraws() { SetRandomHook(nullptr, nullptr); }
    SeededDraws(const SeededDraws&) = delete;
    SeededDraws& operator=(const SeededDraws&) = delete;

  private:
    static int32_t Next(void* self) { return NextDraw(static_cast<SeededDraws*>(self)->state_); }
    uint64_t state_;
};

// The table at the fastest speed, counting the hands dealt (booking a match deals once more, so
// the table's own hand number runs one ahead at the end).
struct CountingTable {
    TableDriver d;
    int32_t hands = 0;
    explicit CountingTable(int32_t soundOn = 0, Match::Storage storage = Match::Storage::NoFiles,
                           const Session& session = Session())
        : d(1, true, storage, session) {
        d.Game().SavedFields().gameSpeed = 3;
        d.Game().SavedFields().soundOn = soundOn;
        d.after = [this](uint32_t message, platform::WParam, int32_t stateBefore) {
            if (message == platform::WM_TIMER && stateBefore == FlowState::HandStart) ++hands;
        };
    }
};

// The human's way of playing: All In whenever it is offered (else a call, else Fold), or a
// call whenever it is offered (else All In, else Fold).
enum class Policy { AllIn, Call };

// Plays the human's part by the hardware keys until a panel opens: Deal between hands, else the
// policy's choice among the buttons the table offers. False when the table stopped with nothing
// offered and no panel open, or after `limit` moves.
bool PlayToPanel(TableDriver& d, Policy policy, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
        if (d.screen->Child()) return true;
        if (d.Offered()) {
            const ButtonGroup& row = d.screen->ActionButtons();
            int32_t button = TableScreen::kDeal;  // Deal between hands, Fold when nothing else
            if (d.Game().Flow().state != FlowState::AwaitDeal) {
                const bool allIn = policy == Policy::AllIn;
                for (const int32_t id : {allIn ? TableScreen::kAllIn : TableScreen::kCall,
                                         allIn ? TableScreen::kCall : TableScreen::kAllIn}) {
                    if (row.IsButtonActive(id)) {
                        button = id;
                        break;
                    }
                }
            }
            d.Key(testsupport::HardwareKeyOf(button));
        } else if (d.screen->StepPeriod() > 0) {
            d.Wait(d.screen->StepPeriod());
        } else {
            return false;
        }
    }
    return false;
}

// The panel over the table once it has rolled down, when it is of that kind; written to the
// panel screenshots' folder when one is named. The screen must show what a full repaint shows:
// nothing drawn before the panel opened is left stale around it.
template <typename P>
P* Unrolled(TableDriver& d, const std::string& shot, bool compareWithRepaint = true) {
    d.Wait(100);
    auto* panel = dynamic_cast<P*>(d.screen->Child());
    if (!panel) return nullptr;
    EXPECT_TRUE(panel->IsOpened());
    PanelHost::WritePair(d.Screen(), "chain-" + shot);
    if (compareWithRepaint) {
        const Image shown = d.Screen();
        d.Window().Invalidate();
        d.Run("");
        EXPECT_EQ(FirstDifference(d.Screen(), shown), "") << shot << ": stale drawing";
    }
    return panel;
}

int32_t OpponentsLeft(const Table& t) {
    int32_t n = 0;
    for (int32_t s = 1; s < kSeatCount; ++s) n += t.Seats()[size_t(s)].chips > 0 ? 1 : 0;
    return n;
}

int32_t SoundOf(const Match& m, int32_t venue, int32_t event) {
    return m.Sounds().Table()[size_t(venue)][size_t(event)];
}

// How a match ended, to compare two runs of it.
struct Ending {
    int32_t hands = 0;
    int32_t winner = -1;
    std::array<int32_t, kSeatCount> chips{};
    GameCounters counters{};
    friend bool operator==(const Ending&, const Ending&) = default;
};

Ending EndingOf(const CountingTable& s, int32_t handsBefore = 0) {
    const Match& m = s.d.screen->GetMatch();
    Ending e;
    e.hands = handsBefore + s.hands;
    e.winner = m.Flow().order[0];
    for (int32_t seat = 0; seat < kSeatCount; ++seat)
        e.chips[size_t(seat)] = m.GetTable().Seats()[size_t(seat)].chips;
    e.counters = m.Counters();
    return e;
}

// -------------------------------------------------------------------------------------------
// Eliminated with opponents left: All In at the Local Bar from this seed loses everything in
// the first hand with two opponents left, who play on to hand 5.

constexpr uint64_t kOutEarly = 122;
constexpr int32_t kOutEarlyHands = 5;

// Plays the first hand to the question; the human has no chips and two or more opponents do.
void PlayToTheQuestion(CountingTable& s) {
    TableDriver& d = s.d;
    d.NewGame(0);
    ASSERT_TRUE(PlayToPanel(d, Policy::AllIn));
    const Table& t = d.Game().GetTable();
    ASSERT_NE(dynamic_cast<EliminatedPanel*>(d.screen->Child()), nullptr)
        << kDrawsChanged << " (" << s.hands << " hands)";
    ASSERT_EQ(s.hands, 1) << kDrawsChanged;
    ASSERT_EQ(t.Seats()[0].chips, 0);
    ASSERT_GE(OpponentsLeft(t), 2);
    EXPECT_EQ(d.Game().SpectatingFlag(), 1);
}

// After Yes: the human deals every hand and takes no part in them, to the game-over panel. The
// hands and showdowns watched count in the statistics; the streets do not.
void WatchToTheEnd(CountingTable& s, int32_t handsBefore) {
    TableDriver& d = s.d;
    const GameCounters before = d.Game().Counters();
    int32_t dealt = 0;
    for (int i = 0; i < 20000 && !d.screen->Child(); ++i) {
        if (d.Offered()) {
            const ButtonGroup& row = d.screen->ActionButtons();
            ASSERT_EQ(d.Game().Flow().state, FlowState::AwaitDeal) << "the human was asked to act";
            ASSERT_EQ(row.FocusedId(), TableScreen::kDeal);
            for (const int32_t id : {TableScreen::kCall, TableScreen::kRaise, TableScreen::kAllIn})
                ASSERT_FALSE(row.IsButtonActive(id));
            d.Key(platform::VK_APP1);
            ASSERT_EQ(d.Game().Flow().state, FlowState::DealPressed);
            ++dealt;
        } else {
            ASSERT_GT(d.screen->StepPeriod(), 0) << "the table stopped with nothing offered";
            d.Wait(d.screen->StepPeriod());
        }
    }
    EXPECT_EQ(dealt, kOutEarlyHands - 1);
    EXPECT_EQ(handsBefore + s.hands, kOutEarlyHands) << kDrawsChanged;
    const GameCounters& after = d.Game().Counters();
    EXPECT_EQ(after[kHandsPlayed], kOutEarlyHands);
    EXPECT_GE(after[kShowdowns], before[kShowdowns]);
    for (const int counter : {kFlopsSeen, kTurnsSeen, kRiversSeen, kWonAtShowdowns})
        EXPECT_EQ(after[size_t(counter)], before[size_t(counter)]) << GameCounterLabel(counter);
    EXPECT_EQ(d.Game().GetTable().Seats()[0].chips, 0);
}

// The game-over panel for an opponent's Local Bar win, then the statistics, then the menu.
void CloseTheLostMatch(TableDriver& d, const std::string& shots) {
    auto* over = Unrolled<GameOverPanel>(d, shots + "-game-over");
    ASSERT_NE(over, nullptr);
    const int32_t winner = d.Game().Flow().order[0];
    ASSERT_NE(winner, 0);
    EXPECT_EQ(over->Lines()[0],
              std::wstring(SeatName(d.Game().GetTable(), winner)) + L" has won the");
    EXPECT_EQ(over->Lines()[1], L"Local Bar");
    EXPECT_EQ(over->Lines()[2], L"Their winnings: $3000");
    d.Key(platform::VK_RETURN);
    auto* stats = Unrolled<GameStatsPanel>(d, shots + "-statistics");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->EndOfMatch(), 1);
    EXPECT_TRUE(d.codes.empty());
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(d.Game().Active(), 0);
    EXPECT_EQ(d.Game().LastPlace(), 6);
}

TEST(TableChain, EliminatedYesWatchesAndDealsEveryHandToTheEnd) {
    SeededDraws draws(kOutEarly);
    CountingTable s;
    TableDriver& d = s.d;
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuestion(s));
    auto* question = Unrolled<EliminatedPanel>(d, "1-eliminated");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Buttons()->FocusedId(), EliminatedPanel::kYes);
    d.Key(platform::VK_RETURN);  // Yes
    ASSERT_EQ(d.screen->Child(), nullptr);
    EXPECT_EQ(d.screen->ActionButtons().FocusedId(), TableScreen::kDeal);
    ASSERT_NO_FATAL_FAILURE(WatchToTheEnd(s, 0));
    ASSERT_NO_FATAL_FAILURE(CloseTheLostMatch(d, "2-watched"));
}

TEST(TableChain, EliminatedNoShowsTheStatisticsThenTheMenu) {
    SeededDraws draws(kOutEarly);
    CountingTable s;
    TableDriver& d = s.d;
    ASSERT_NO_FATAL_FAILURE(PlayToTheQuestion(s));
    d.Run("wait 100\nkey 39\nkey 13");  // No
    auto* stats = Unrolled<GameStatsPanel>(d, "3-declined-statistics");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->EndOfMatch(), 1);
    EXPECT_EQ(d.Game().Active(), 1) << "booked before the statistics were closed";
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(d.screen->Child(), nullptr);
    EXPECT_EQ(d.Game().Active(), 0) << "leaving the table did not book the match";
    EXPECT_EQ(d.Game().LastPlace(), 6);
    EXPECT_EQ(s.hands, 1) << "the match went on without the human";
}

// -------------------------------------------------------------------------------------------
// An opponent wins a single Vegas game: calling everything from this seed, the first hand
// leaves one opponent with every chip, the human out with the others (so nothing is asked).

TEST(TableChain, AnOpponentWinsVegasWithoutASound) {
    SeededDraws draws(1885);
    CountingTable s(1);
    TableDriver& d = s.d;
    d.NewGame(2);
    ASSERT_TRUE(PlayToPanel(d, Policy::Call));
    auto* over = Unrolled<GameOverPanel>(d, "4-vegas-game-over");
    ASSERT_NE(over, nullptr) << kDrawsChanged;
    const Match& m = d.Game();
    ASSERT_EQ(s.hands, 1) << kDrawsChanged;
    const int32_t winner = m.Flow().order[0];
    ASSERT_NE(winner, 0) << kDrawsChanged;
    EXPECT_EQ(m.GetTable().Seats()[size_t(winner)].chips, 60000);
    EXPECT_EQ(over->Lines()[0], std::wstring(SeatName(m.GetTable(), winner)) + L" has won the");
    EXPECT_EQ(over->Lines()[1], L"Vegas");
    EXPECT_EQ(over->Lines()[2], L"Their winnings: $60000");
    EXPECT_EQ(over->Buttons()->FocusedId(), GameOverPanel::kClose);

    // The hand was heard; the victory sounds never were, and nothing more plays to the menu.
    ASSERT_FALSE(d.player.played.empty());
    const size_t heard = d.player.played.size();
    for (const int32_t event : {SoundEvent::HumanWonGame, SoundEvent::HumanWonGameAfter,
                                SoundEvent::HumanWinsMatch, SoundEvent::HumanWinsMatchAfter}) {
        const int32_t sound = SoundOf(m, 2, event);
        for (const testing::PlayedSound& p : d.player.played)
            EXPECT_NE(p.resource, sound) << "event " << event;
    }
    d.Key(platform::VK_RETURN);
    auto* stats = Unrolled<GameStatsPanel>(d, "5-vegas-statistics");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->EndOfMatch(), 1);
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(d.player.played.size(), heard);
    EXPECT_EQ(m.LastPlace(), 6) << "out in the same hand as three others, with the fewest chips";
}

// -------------------------------------------------------------------------------------------
// The tournament: All In from this seed wins stage 1 in 5 hands, stage 2 in 6 and stage 3 in 11.

constexpr uint64_t kTournamentWon = 18536;
constexpr std::array<int32_t, 3> kStageHands = {5, 6, 11};

// Plays a stage from its panel to the game-over panel, which the human has won.
void WinStage(CountingTable& s, int32_t stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    TableDriver& d = s.d;
    s.hands = 0;
    ASSERT_NE(dynamic_cast<StagePanel*>(d.screen->Child()), nullptr);
    EXPECT_EQ(d.Game().GameLevel(), stage - 1);
    d.Key(platform::VK_RETURN);  // Play
    ASSERT_TRUE(PlayToPanel(d, Policy::AllIn));
    ASSERT_NE(dynamic_cast<GameOverPanel*>(d.screen->Child()), nullptr) << kDrawsChanged;
    ASSERT_EQ(d.Game().Flow().order[0], 0) << kDrawsChanged;
    EXPECT_EQ(s.hands, kStageHands[size_t(stage - 1)]) << kDrawsChanged;
}

// A stage panel opened over a freshly set table (a tournament's first stage, or any stage
// continued) is opened over rows that already show where the keys act.
constexpr bool kRowDrawnBeforeStage = true;

// The stage panel shows the stage's digit and venue over the first stage's picture.
void ExpectStagePicture(const StagePanel& panel, int32_t digit, int32_t venue) {
    const Image& picture = *panel.Panel()->GetImage();
    for (const auto& [id, x, y] : {std::tuple{digit, 95, 43}, std::tuple{venue, 8, 73}}) {
        const Image part = *platform::LoadBitmapResource(id);
        EXPECT_EQ(FirstDifference(Crop(picture, x, y, part.Width(), part.Height()), part), "")
            << "bitmap " << id;
    }
}

TEST(TableChain, ATournamentWonStageByStage) {
    SeededDraws draws(kTournamentWon);
    CountingTable s(1);
    TableDriver& d = s.d;
    RecordingPlayer& player = d.player;
    const Match& m = d.Game();
    d.NewGame(3);
    ASSERT_NE(Unrolled<StagePanel>(d, "6-stage-1", kRowDrawnBeforeStage), nullptr);

    // Stage 1: Level Complete, Continue, the statistics, then stage 2 at the Card Room.
    ASSERT_NO_FATAL_FAILURE(WinStage(s, 1));
    player.played.clear();
    auto* over = Unrolled<GameOverPanel>(d, "7-stage-1-won");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->Lines()[0], L"You have won the");
    EXPECT_EQ(over->Lines()[1], L"Tournament: Local Bar");
    EXPECT_EQ(over->Lines()[2], L"Your winnings: $3000");
    EXPECT_EQ(over->Buttons()->FocusedId(), GameOverPanel::kContinue);
    EXPECT_EQ(FirstDifference(Crop(*over->Panel()->GetImage(), 0, 6, 200, 30),
                              *platform::LoadBitmapResource(GameOverPanel::kLevelComplete)),
              "");
    d.Key(platform::VK_RETURN);
    auto* stats = Unrolled<GameStatsPanel>(d, "8-stage-1-statistics");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->EndOfMatch(), 1);
    d.Key(platform::VK_RETURN);
    EXPECT_TRUE(d.codes.empty()) << "the table was left after a stage won";
    auto* stage2 = Unrolled<StagePanel>(d, "9-stage-2");
    ASSERT_NE(stage2, nullptr);
    ExpectStagePicture(*stage2, 244, 245);
    EXPECT_EQ(m.Tournament(), 1);
    EXPECT_EQ(m.GetTable().StartingChips(), 1000);
    EXPECT_EQ(m.Records().Entered[kTournamentRecord], 1);

    // Stage 2 goes the same way.
    ASSERT_NO_FATAL_FAILURE(WinStage(s, 2));
    d.Run("wait 100\nkey 13\nwait 100\nkey 13");
    auto* stage3 = Unrolled<StagePanel>(d, "10-stage-3");
    ASSERT_NE(stage3, nullptr);
    ExpectStagePicture(*stage3, 246, 247);

    // Stage 3: Full Tournament with its victory sounds, Close, the trophy with its own, the
    // statistics, the menu.
    player.played.clear();
    ASSERT_NO_FATAL_FAILURE(WinStage(s, 3));
    const std::vector<testing::PlayedSound> victory = {
        {SoundOf(m, 2, SoundEvent::HumanWonGame), true},
        {SoundOf(m, 2, SoundEvent::HumanWonGameAfter), true},
        {SoundOf(m, 2, SoundEvent::HumanWinsMatch), true},
        {SoundOf(m, 2, SoundEvent::HumanWinsMatchAfter), false}};
    EXPECT_NE(
        std::search(player.played.begin(), player.played.end(), victory.begin(), victory.end()),
        player.played.end());
    over = Unrolled<GameOverPanel>(d, "11-stage-3-won");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->Lines()[0], L"You have won the");
    EXPECT_EQ(over->Lines()[1], L"Full Tournament");
    EXPECT_EQ(over->Lines()[2], L"Your winnings: $60000");
    EXPECT_EQ(over->Buttons()->FocusedId(), GameOverPanel::kClose);
    player.played.clear();
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(player.played, (std::vector<testing::PlayedSound>{
                                 {SoundOf(m, 2, SoundEvent::HumanWinsMatch), true},
                                 {SoundOf(m, 2, SoundEvent::HumanWinsMatchAfter), false}}));
    ASSERT_NE(Unrolled<TournamentWinnerPanel>(d, "12-trophy"), nullptr);
    d.Key(platform::VK_RETURN);
    stats = Unrolled<GameStatsPanel>(d, "13-tournament-statistics");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->EndOfMatch(), 1);
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_EQ(m.Active(), 0);
    EXPECT_EQ(m.LastPlace(), 1);
    EXPECT_EQ(m.Records().Won[kTournamentRecord], 1);
}

// -------------------------------------------------------------------------------------------
// The program stopped with an end-of-match panel open: the next start takes the player back to
// it, and the match then ends exactly as it would have without the stop (the draws go on from
// the same stream).

struct StoredChain : ::testing::Test {
    testing::TempDir dir;
    Session session = SessionIn(dir.path());
};

TEST_F(StoredChain, TheQuestionLeftOpenIsAskedAgainAndTheMatchEndsTheSame) {
    Ending uninterrupted;
    {
        SeededDraws draws(kOutEarly);
        CountingTable s;
        ASSERT_NO_FATAL_FAILURE(PlayToTheQuestion(s));
        s.d.Run("wait 100\nkey 13");
        ASSERT_NO_FATAL_FAILURE(WatchToTheEnd(s, 0));
        uninterrupted = EndingOf(s);
    }
    SeededDraws draws(kOutEarly);
    {
        CountingTable s(0, Match::Storage::Files, session);
        ASSERT_NO_FATAL_FAILURE(PlayToTheQuestion(s));
        ASSERT_TRUE(s.d.screen->StoreGame().Ok());
    }
    CountingTable s(0, Match::Storage::Files, session);
    TableDriver& d = s.d;
    ASSERT_EQ(d.Game().Active(), 1);
    d.screen->Resume(d.Window());
    auto* question = Unrolled<EliminatedPanel>(d, "14-eliminated-again");
    ASSERT_NE(question, nullptr) << "the question was not asked again";
    EXPECT_EQ(question->Buttons()->FocusedId(), EliminatedPanel::kYes);
    d.Key(platform::VK_RETURN);  // Yes
    ASSERT_NO_FATAL_FAILURE(WatchToTheEnd(s, 1));
    EXPECT_EQ(EndingOf(s, 1), uninterrupted);
    ASSERT_NO_FATAL_FAILURE(CloseTheLostMatch(d, "15-continued"));
}

TEST_F(StoredChain, AStageWonWithItsPanelsOpenGoesOnToTheSameNextStage) {
    Ending uninterrupted;
    {
        SeededDraws draws(kTournamentWon);
        CountingTable s;
        s.d.NewGame(3);
        s.d.Wait(100);
        ASSERT_NO_FATAL_FAILURE(WinStage(s, 1));
        s.d.Run("wait 100\nkey 13\nwait 100\nkey 13\nwait 100");
        ASSERT_NO_FATAL_FAILURE(WinStage(s, 2));
        uninterrupted = EndingOf(s);
    }
    for (const bool statisticsOpen : {false, true}) {
        SCOPED_TRACE(statisticsOpen ? "statistics open" : "game-over panel open");
        SeededDraws draws(kTournamentWon);
        {
            CountingTable s(0, Match::Storage::Files, session);
            s.d.NewGame(3);
            s.d.Wait(100);
            ASSERT_NO_FATAL_FAILURE(WinStage(s, 1));
            if (statisticsOpen) {
                s.d.Run("wait 100\nkey 13");  // Continue
                ASSERT_NE(dynamic_cast<GameStatsPanel*>(s.d.screen->Child()), nullptr);
            }
            ASSERT_TRUE(s.d.screen->StoreGame().Ok());
        }
        CountingTable s(0, Match::Storage::Files, session);
        TableDriver& d = s.d;
        ASSERT_EQ(d.Game().Active(), 1) << "the tournament was lost";
        d.screen->Resume(d.Window());
        auto* stage2 = Unrolled<StagePanel>(
            d, statisticsOpen ? "17-stage-2-again" : "16-stage-2-again", kRowDrawnBeforeStage);
        ASSERT_NE(stage2, nullptr);
        ExpectStagePicture(*stage2, 244, 245);
        ASSERT_NO_FATAL_FAILURE(WinStage(s, 2));
        EXPECT_EQ(EndingOf(s), uninterrupted);
        std::filesystem::remove(dir / "Quendal.sav");
    }
}

}  // namespace
}  // namespace quendal
