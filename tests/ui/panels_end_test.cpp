// The end-of-match panels over the table, with the real pictures: the elimination question, the
// game-over panel for the ways a match ends, the tournament stages and the trophy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ai/seats.h"
#include "gfx/text.h"
#include "tests/support/recording_player.h"
#include "tests/support/scripted_random.h"
#include "tests/ui/panels_harness.h"
#include "ui/end_panels.h"

namespace quendal {
namespace {

using platform::Image;
using platform::Rect;
using testing::PlayedSound;
using testing::RecordingPlayer;
using testsupport::BoundsOfColour;
using testsupport::CountColour;
using testsupport::Crop;
using testsupport::FirstDifference;
using testsupport::PanelHost;

constexpr platform::Colour kWhite = 0xFFFFFF;
constexpr platform::Colour kBlack = 0x000000;

Image Resource(int32_t id) {
    return *platform::LoadBitmapResource(id);
}

// A match as it stands when its last hand leaves one player with every chip: `winner` holds six
// starting stacks, the flow names it first, and the result is booked.
void FinishMatch(Match& m, int32_t winner) {
    const int32_t all = 6 * VenueParametersOf(m.GameLevel()).startingChips;
    for (int32_t seat = 0; seat < kSeatCount; ++seat)
        m.SavedFields().table.SavedFields().seats[size_t(seat)].chips = 0;
    m.SavedFields().table.SavedFields().seats[size_t(winner)].chips = all;
    m.SavedFields().flow.order = {winner, 0, 0, 0, 0, 0};
    if (winner != 0) m.SavedFields().flow.order[1] = 0;
    m.SavedFields().flow.winnerStack = all;
    m.MatchEnd();
}

struct GameOverCase {
    const char* name;
    std::vector<int32_t> starts;  // StartMatch kinds, in turn
    int32_t winner;
    std::wstring line1;  // empty: the opponent's name with " has won the"
    const wchar_t* line2;
    const wchar_t* line3;
    int32_t button;
    std::vector<PlayedSound> sounds;
};

TEST(GameOver, NamesTheWinnerTheVenueOrStageAndTheWinnings) {
    const GameOverCase cases[] = {
        {"an opponent wins a single Vegas game",
         {2},
         3,
         L"",
         L"Vegas",
         L"Their winnings: $60000",
         GameOverPanel::kClose,
         {}},
        {"an opponent wins a Card Room game",
         {1},
         5,
         L"",
         L"Card Room",
         L"Their winnings: $6000",
         GameOverPanel::kClose,
         {}},
        {"the human wins a Local Bar game",
         {0},
         0,
         L"You have won the",
         L"Local Bar",
         L"Your winnings: $3000",
         GameOverPanel::kClose,
         // Event 13 is silent at the Local Bar.
         {{171, true}, {157, true}, {158, false}}},
        {"the human wins stage 1",
         {3},
         0,
         L"You have won the",
         L"Tournament: Local Bar",
         L"Your winnings: $3000",
         GameOverPanel::kContinue,
         {{171, true}, {157, true}, {158, false}}},
        {"the human wins stage 2",
         {3, 4},
         0,
         L"You have won the",
         L"Tournament: Card Room",
         L"Your winnings: $6000",
         GameOverPanel::kContinue,
         {{172, true}, {157, true}, {158, false}}},
        {"the human wins stage 3",
         {3, 4, 4},
         0,
         L"You have won the",
         L"Full Tournament",
         L"Your winnings: $60000",
         GameOverPanel::kClose,
         {{173, true}, {174, true}, {157, true}, {158, false}}},
        {"an opponent wins stage 3",
         {3, 4, 4},
         2,
         L"",
         L"Full Tournament",
         L"Their winnings: $60000",
         GameOverPanel::kClose,
         {}},
    };
    const std::string shots[] = {"game-over-opponent-vegas",  "game-over-opponent-card-room",
                                 "game-over-human-local-bar", "game-over-stage-1-won",
                                 "game-over-stage-2-won",     "game-over-stage-3-won",
                                 "game-over-stage-3-lost"};
    int shot = 0;
    const std::unique_ptr<platform::Font> font = platform::Font::Create(TextFontDesc(false));
    ASSERT_NE(font, nullptr);
    for (const GameOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same opponents every run, so the shots are the same pictures byte for byte.
        testing::FixedClock clock(99);
        RecordingPlayer player;
        Match match(&player, Match::Storage::NoFiles);
        match.SavedFields().soundOn = 1;
        for (const int32_t kind : c.starts) match.StartMatch(kind);
        FinishMatch(match, c.winner);
        player.played.clear();

        PanelHost host;
        GameOverPanel* panel = host.Open(std::make_unique<GameOverPanel>(match));
        ASSERT_NE(panel, nullptr);
        const std::wstring line1 =
            c.line1.empty() ? std::wstring(SeatName(match.GetTable(), c.winner)) + L" has won the"
                            : c.line1;
        EXPECT_EQ(panel->Lines()[0], line1);
        EXPECT_EQ(panel->Lines()[1], c.line2);
        EXPECT_EQ(panel->Lines()[2], c.line3);
        EXPECT_EQ(player.played, c.sounds);
        EXPECT_EQ(panel->Buttons()->Count(), 1);
        EXPECT_EQ(panel->Buttons()->FocusedId(), c.button);

        // The words are in the picture itself, so they roll down with it.
        const Image& picture = *panel->Panel()->GetImage();
        const Rect words{48, 48, 194, 114};
        // The passes' strokes: pixels the text changed to near white or near black (the text is
        // anti-aliased, and the panel has dark pixels of its own).
        const Image blank = Resource(237);
        auto written = [&](platform::Colour colour, int& count) {
            Rect bounds{words.right, words.bottom, words.left, words.top};
            count = 0;
            for (int y = words.top; y < words.bottom; ++y) {
                for (int x = words.left; x < words.right; ++x) {
                    const platform::Colour p = picture.GetPixel(x, y);
                    bool near = p != blank.GetPixel(x, y);
                    for (int shift = 0; shift < 24 && near; shift += 8)
                        near =
                            std::abs(int((p >> shift) & 255) - int((colour >> shift) & 255)) <= 64;
                    if (!near) continue;
                    ++count;
                    bounds = {std::min(bounds.left, x), std::min(bounds.top, y),
                              std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
                }
            }
            return bounds;
        };
        int whiteCount = 0, blackCount = 0;
        const Rect ink = written(kWhite, whiteCount);
        const Rect shadow = written(kBlack, blackCount);
        EXPECT_GT(whiteCount, 100);
        EXPECT_GT(blackCount, 100);
        EXPECT_EQ(CountColour(blank, words, kWhite), 0);
        // The block of the widest line centred on x 116 (the white pass one pixel right), from
        // y 52 (53 for the white).
        int widest = 0;
        for (const std::wstring& line : panel->Lines())
            widest = std::max(widest, font->TextWidth(line));
        const int left = 116 - widest / 2;
        EXPECT_GE(ink.left, left + 1);
        EXPECT_LE(ink.left, left + 4);  // a slanted first letter inks fully a little later
        EXPECT_LE(ink.right, left + 1 + widest);
        EXPECT_GE(ink.top, 53);
        EXPECT_LE(ink.bottom, 114);
        EXPECT_GE(shadow.top, 52);
        EXPECT_EQ(shadow.top, ink.top - 1);
        // Over the dark panel a faint edge pixel of the black pass counts, of the white one not.
        EXPECT_NEAR(shadow.left, ink.left - 1, 1);
        // A stage won puts Level Complete over Game Over and Continue over Close.
        const bool stageWon = c.button == GameOverPanel::kContinue;
        EXPECT_EQ(FirstDifference(Crop(picture, 0, 6, 200, 30),
                                  stageWon ? Resource(240) : Crop(Resource(237), 0, 6, 200, 30)),
                  "");
        EXPECT_EQ(FirstDifference(Crop(picture, 0, 142, 200, 33),
                                  stageWon ? Resource(239) : Crop(Resource(237), 0, 142, 200, 33)),
                  "");

        host.OpenFully();
        host.Shoot(shots[shot++]);
        // Left and right have nowhere to go; Enter answers the one button and puts the table back.
        EXPECT_EQ(host.Key(platform::VK_LEFT), 0);
        EXPECT_EQ(host.Key(platform::VK_RETURN), c.button);
        EXPECT_EQ(FirstDifference(host.Screen(), host.OwnerPicture()), "");
    }
}

TEST(GameOver, WithSoundOffTheHumansWinIsSilent) {
    RecordingPlayer player;
    Match match(&player, Match::Storage::NoFiles);
    match.SavedFields().soundOn = 0;
    match.StartMatch(2);
    FinishMatch(match, 0);
    PanelHost host;
    GameOverPanel* panel = host.Open(std::make_unique<GameOverPanel>(match));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(player.played.empty());
    EXPECT_EQ(panel->Lines()[2], L"Your winnings: $60000");
}

TEST(Eliminated, AsksYesFirstAndAnswersEitherByKeysOrPen) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // then Enter
        int tapX;               // or a tap, relative to the panel (0: keys)
        int code;
    } cases[] = {
        {"Enter on Yes", {}, 0, EliminatedPanel::kYes},
        {"Right then Enter", {platform::VK_RIGHT}, 0, EliminatedPanel::kNo},
        {"Right, Right wraps to Yes",
         {platform::VK_RIGHT, platform::VK_RIGHT},
         0,
         EliminatedPanel::kYes},
        {"Left wraps to No", {platform::VK_LEFT}, 0, EliminatedPanel::kNo},
        {"Yes tapped", {}, 30, EliminatedPanel::kYes},
        {"No tapped", {}, 110, EliminatedPanel::kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelHost host;
        EliminatedPanel* panel = host.Open(std::make_unique<EliminatedPanel>());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->X(), 45);
        EXPECT_EQ(panel->Y(), 75);
        EXPECT_EQ(panel->Buttons()->FocusedId(), EliminatedPanel::kYes);
        host.OpenFully();
        if (c.code == EliminatedPanel::kYes && c.keys.empty() && c.tapX == 0) {
            host.Shoot("eliminated");
        }
        for (const int key : c.keys) EXPECT_EQ(host.Key(key), 0);
        const int code = c.tapX ? host.Tap(panel->X() + c.tapX, panel->Y() + 140)
                                : host.Key(platform::VK_RETURN);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(FirstDifference(host.Screen(), host.OwnerPicture()), "");
    }
}

TEST(Stage, ShowsTheStagesDigitAndVenueAndPlays) {
    for (const int32_t level : {0, 1, 2}) {
        SCOPED_TRACE("stage " + std::to_string(level + 1));
        PanelHost host;
        StagePanel* panel = host.Open(std::make_unique<StagePanel>(level));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Buttons()->FocusedId(), StagePanel::kPlay);
        const Image& picture = *panel->Panel()->GetImage();
        if (level == 0) {
            EXPECT_EQ(FirstDifference(picture, Resource(242)), "");
        } else {
            const Image digit = Resource(level == 1 ? 244 : 246);
            const Image venue = Resource(level == 1 ? 245 : 247);
            EXPECT_EQ(FirstDifference(Crop(picture, 95, 43, digit.Width(), digit.Height()), digit),
                      "");
            EXPECT_EQ(FirstDifference(Crop(picture, 8, 73, venue.Width(), venue.Height()), venue),
                      "");
            // Nothing else of the picture changed.
            Image rest = picture;
            Image original = Resource(242);
            for (Image* image : {&rest, &original}) {
                platform::DrawContext dc = platform::DrawContext::ForImage(*image);
                dc.FillRect(Rect::FromSize(95, 43, digit.Width(), digit.Height()), 0);
                dc.FillRect(Rect::FromSize(8, 73, venue.Width(), venue.Height()), 0);
            }
            EXPECT_EQ(FirstDifference(rest, original), "");
        }
        host.OpenFully();
        host.Shoot("stage-" + std::to_string(level + 1));
        EXPECT_EQ(host.Key(platform::VK_RIGHT), 0);
        EXPECT_EQ(host.Key(platform::VK_RETURN), StagePanel::kPlay);
        EXPECT_EQ(FirstDifference(host.Screen(), host.OwnerPicture()), "");
    }
}

// -------------------------------------------------------------------------------------------
// The trophy

class Trophy : public ::testing::Test {
  protected:
    TournamentWinnerPanel* Open(bool rollDown) {
        host_ = std::make_unique<PanelHost>();
        TournamentWinnerPanel* p = host_->Open(std::make_unique<TournamentWinnerPanel>());
        EXPECT_NE(p, nullptr);
        if (p && rollDown) host_->OpenFully();
        if (p) p->GetRect(rect_);
        return p;
    }
    std::unique_ptr<PanelHost> host_;
    Rect rect_;
};

TEST_F(Trophy, IgnoresTheHardwareKeysAndClosesOnEnterAndTheArrowsEvenWhileRolling) {
    for (const bool rollDown : {true, false}) {
        for (const int key : {platform::VK_RETURN, platform::VK_LEFT, platform::VK_UP,
                              platform::VK_RIGHT, platform::VK_DOWN, 65, 130}) {
            SCOPED_TRACE(std::to_string(key) + (rollDown ? " opened" : " rolling"));
            ASSERT_NE(Open(rollDown), nullptr);
            EXPECT_EQ(rect_, Rect::FromSize(45, 55, 150, 210));
            if (rollDown && key == platform::VK_RETURN) host_->Shoot("tournament-winner");
            for (const int hardware : {131, platform::VK_APP1, platform::VK_APP2, platform::VK_APP3,
                                       platform::VK_APP4}) {
                EXPECT_EQ(host_->Key(hardware), -1);
            }
            ASSERT_NE(host_->Panel(), nullptr);
            EXPECT_EQ(host_->Key(key), TournamentWinnerPanel::kBitmap);
            EXPECT_EQ(host_->Panel(), nullptr);
            EXPECT_EQ(FirstDifference(host_->Screen(), host_->OwnerPicture()), "");
            EXPECT_FALSE(host_->Window().HasTimer(TournamentWinnerPanel::kBitmap));
        }
    }
}

TEST_F(Trophy, ATapInsideItEdgesIncludedClosesIt) {
    struct Case {
        int downX, downY, upX, upY;  // relative to the panel's corner
        bool closes;
    } cases[] = {
        {75, 100, 75, 100, true},    // the middle
        {0, 0, 0, 0, true},          // top left corner
        {150, 210, 150, 210, true},  // bottom right edge, included
        {150, 0, 0, 210, true},      // down and up at different places, both inside
        {-1, 100, -1, 100, false},   // just left of it
        {75, 211, 75, 211, false},   // just below it
        {151, 5, 149, 5, false},     // down outside, up inside
        {75, 100, 75, -1, false},    // down inside, up outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.downX) + "," + std::to_string(c.downY) + " to " +
                     std::to_string(c.upX) + "," + std::to_string(c.upY));
        ASSERT_NE(Open(true), nullptr);
        EXPECT_EQ(host_->Down(rect_.left + c.downX, rect_.top + c.downY), 0);
        const int code = host_->Up(rect_.left + c.upX, rect_.top + c.upY);
        EXPECT_EQ(code, c.closes ? TournamentWinnerPanel::kBitmap : 0);
        EXPECT_EQ(host_->Panel() == nullptr, c.closes);
        // A lift alone never closes it.
        if (!c.closes) {
            EXPECT_EQ(host_->Up(rect_.left + 75, rect_.top + 100), 0);
        }
    }
    // While it rolls down, a tap closes it too.
    ASSERT_NE(Open(false), nullptr);
    host_->Tick();
    EXPECT_EQ(host_->Tap(rect_.left + 75, rect_.top + 5), TournamentWinnerPanel::kBitmap);
    EXPECT_EQ(FirstDifference(host_->Screen(), host_->OwnerPicture()), "");
}

}  // namespace
}  // namespace quendal
