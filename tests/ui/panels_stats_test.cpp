// The statistics panels over the table, with the real pictures: the game's counters and the
// records by venue, through the keys and the pen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/paths.h"
#include "progress/settings_store.h"
#include "tests/progress/temp_dir.h"
#include "tests/ui/panels_harness.h"
#include "ui/stats_panels.h"

namespace quendal {
namespace {

using platform::Image;
using platform::Rect;
using testsupport::BoundsOfColour;
using testsupport::Crop;
using testsupport::FirstDifference;
using testsupport::PanelHost;

constexpr platform::Colour kWhite = 0xFFFFFF;

// Pen spots on the by-venue panel, relative to its corner.
constexpr int kLeftArrowX = 22, kRightArrowX = 127, kArrowY = 63;
constexpr int kResetX = 37, kCloseX = 112, kBottomY = 189;

void FillRecords(Match& m) {
    for (int v = 0; v < kRecordCount; ++v) {
        m.SavedFields().records.Entered[size_t(v)] = 10 + v;
        m.SavedFields().records.Won[size_t(v)] = v;
        m.SavedFields().records.Placement[size_t(v)] = 1.5f + float(v);
    }
}

// What the header area shows for a record: its header picture, or the panel's own for record 0.
Image ExpectedHeader(int record) {
    static const int32_t headers[] = {0, 234, 236, 235};
    if (record == 0) return Crop(*platform::LoadBitmapResource(229), 3, 26, 143, 22);
    return *platform::LoadBitmapResource(headers[record]);
}

class VenueStats : public ::testing::Test {
  protected:
    void SetUp() override {
        FillRecords(match_);
        panel_ = host_.Open(std::make_unique<VenueStatsPanel>(match_));
        ASSERT_NE(panel_, nullptr);
        host_.OpenFully();
    }
    Image HeaderShown() const {
        return Crop(host_.Screen(), panel_->X() + 3, panel_->Y() + 26, 143, 22);
    }
    Image RowsShown() const {
        return Crop(host_.Screen(), panel_->X() + 3, panel_->Y() + 76, 143, 92);
    }
    int TapAt(int x, int y) { return host_.Tap(panel_->X() + x, panel_->Y() + y); }

    Match match_{nullptr, Match::Storage::NoFiles};
    PanelHost host_;
    VenueStatsPanel* panel_ = nullptr;
};

TEST_F(VenueStats, StepsRoundTheFourRecordsBothWaysByPenAndKeys) {
    EXPECT_EQ(panel_->Venue(), 0);
    EXPECT_TRUE(panel_->BottomFocus());
    EXPECT_EQ(panel_->Bottom()->FocusedId(), VenueStatsPanel::kClose);
    const Image firstRows = RowsShown();
    EXPECT_EQ(FirstDifference(HeaderShown(), ExpectedHeader(0)), "");
    testsupport::PanelHost::WritePair(host_.Screen(), "venue-stats-local-bar");

    enum Way { kTapLeft, kTapRight, kKeyLeft, kKeyRight, kKeyEnter };
    struct Step {
        Way way;
        int venue;
    } steps[] = {
        // The right arrow round from Local Bar, then the left arrow back round.
        {kTapRight, 1},
        {kTapRight, 2},
        {kTapRight, 3},
        {kTapRight, 0},
        {kTapLeft, 3},
        {kTapLeft, 2},
        {kTapLeft, 1},
        {kTapLeft, 0},
        // The keys on the arrows (the taps moved the keyboard there): Left wraps to the
        // tournament, Right and Enter step forward.
        {kKeyLeft, 3},
        {kKeyRight, 0},
        {kKeyEnter, 1},
        {kKeyRight, 2},
        {kKeyRight, 3},
        {kKeyEnter, 0},
        {kKeyLeft, 3},
        {kKeyLeft, 2},
    };
    for (const Step& s : steps) {
        int code = -2;
        switch (s.way) {
            case kTapLeft:
                code = TapAt(kLeftArrowX, kArrowY);
                break;
            case kTapRight:
                code = TapAt(kRightArrowX, kArrowY);
                break;
            case kKeyLeft:
                code = host_.Key(platform::VK_LEFT);
                break;
            case kKeyRight:
                code = host_.Key(platform::VK_RIGHT);
                break;
            case kKeyEnter:
                code = host_.Key(platform::VK_RETURN);
                break;
        }
        SCOPED_TRACE("to record " + std::to_string(s.venue));
        EXPECT_EQ(code, 0);
        ASSERT_EQ(panel_->Venue(), s.venue);
        EXPECT_FALSE(panel_->BottomFocus());
        EXPECT_EQ(FirstDifference(HeaderShown(), ExpectedHeader(s.venue)), "");
        EXPECT_EQ(panel_->ValueTexts()[0], std::to_wstring(10 + s.venue));
        EXPECT_EQ(panel_->ValueTexts()[1], std::to_wstring(s.venue));
        // The old numbers are gone: the rows equal those of a record shown afresh.
        if (s.venue == 0) {
            EXPECT_EQ(FirstDifference(RowsShown(), firstRows), "");
        } else {
            EXPECT_NE(RowsShown(), firstRows);
        }
    }
    EXPECT_EQ(panel_->ValueTexts()[2], L"16.6");  // 2 of 12
    EXPECT_EQ(panel_->ValueTexts()[3], L"3.5");
    testsupport::PanelHost::WritePair(host_.Screen(), "venue-stats-vegas-arrows");
    EXPECT_TRUE(host_.Codes().empty());
}

TEST_F(VenueStats, UpAndDownMoveTheKeysBetweenTheArrowsAndTheBottomRow) {
    const Image opened = host_.Screen();
    const Rect arrowArea = Rect::FromSize(panel_->X() + 3, panel_->Y() + 51, 144, 24);
    for (const int key : {platform::VK_UP, platform::VK_DOWN}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(host_.Key(key), 0);  // to the arrows, both shown selected
        EXPECT_FALSE(panel_->BottomFocus());
        EXPECT_EQ(panel_->Bottom()->FocusedId(), 0);
        EXPECT_EQ(panel_->Arrows()->At(0)->State(), ButtonState::Selected);
        EXPECT_EQ(panel_->Arrows()->At(1)->State(), ButtonState::Selected);
        EXPECT_NE(Crop(host_.Screen(), arrowArea.left, arrowArea.top, 144, 24),
                  Crop(opened, arrowArea.left, arrowArea.top, 144, 24));
        EXPECT_EQ(host_.Key(key), 0);  // back to the bottom row, on Close
        EXPECT_TRUE(panel_->BottomFocus());
        EXPECT_EQ(panel_->Bottom()->FocusedId(), VenueStatsPanel::kClose);
        EXPECT_EQ(FirstDifference(host_.Screen(), opened), "");
    }
    // In the bottom row Left and Right move between Reset and Close, without stepping.
    EXPECT_EQ(host_.Key(platform::VK_LEFT), 0);
    EXPECT_EQ(panel_->Bottom()->FocusedId(), VenueStatsPanel::kReset);
    EXPECT_EQ(host_.Key(platform::VK_RIGHT), 0);
    EXPECT_EQ(panel_->Bottom()->FocusedId(), VenueStatsPanel::kClose);
    EXPECT_EQ(panel_->Venue(), 0);
    EXPECT_EQ(host_.Key('A'), -1);
    EXPECT_EQ(host_.Key(platform::VK_APP2), -1);
    // Enter on Close answers 230 and puts the table back.
    EXPECT_EQ(host_.Key(platform::VK_RETURN), VenueStatsPanel::kClose);
    EXPECT_EQ(host_.Panel(), nullptr);
    EXPECT_EQ(FirstDifference(host_.Screen(), host_.OwnerPicture()), "");
}

// The panel on a match that keeps its files (in a folder of the test's own).
class VenueStatsStored : public VenueStats {
  protected:
    void SetUp() override {
        stored_ = std::make_unique<Match>(nullptr, Match::Storage::Files, session_);
        FillRecords(*stored_);
        panel_ = host_.Open(std::make_unique<VenueStatsPanel>(*stored_));
        ASSERT_NE(panel_, nullptr);
        host_.OpenFully();
    }
    void TearDown() override {
        // Stored now, in the test's folder: the match's end then stores nothing more. (The
        // panel, which goes after the match, never looks at it again.)
        stored_->SaveAll();
    }
    testing::TempDir dir_;
    Session session_ = SessionIn(dir_.path());
    std::unique_ptr<Match> stored_;
};

TEST_F(VenueStatsStored, ResetClearsAllFourRecordsAndStoresThemAtOnce) {
    Match& match_ = *stored_;
    // The store and the saved game hold the old records, as the last exit left them.
    ASSERT_TRUE(match_.SaveAll().Ok());
    enum Way { kTapReset, kKeysFromArrows };
    for (const Way way : {kTapReset, kKeysFromArrows}) {
        SCOPED_TRACE(way == kTapReset ? "Reset tapped" : "Reset by keys");
        FillRecords(match_);
        // Show Vegas, which leaves the keyboard on the arrows.
        do {
            ASSERT_EQ(TapAt(kRightArrowX, kArrowY), 0);
        } while (panel_->Venue() != 2);
        ASSERT_FALSE(panel_->BottomFocus());
        if (way == kTapReset) {
            EXPECT_EQ(TapAt(kResetX, kBottomY), 0);
        } else {
            EXPECT_EQ(host_.Key(platform::VK_DOWN), 0);
            EXPECT_EQ(host_.Key(platform::VK_LEFT), 0);
            EXPECT_EQ(host_.Key(platform::VK_RETURN), 0);
        }
        // The keyboard is on Reset in the bottom row, the arrows back to normal.
        EXPECT_TRUE(panel_->BottomFocus());
        EXPECT_EQ(panel_->Bottom()->FocusedId(), VenueStatsPanel::kReset);
        EXPECT_EQ(panel_->Arrows()->At(0)->State(), ButtonState::Normal);
        // All four records, not only the one shown, are cleared, and shown so.
        for (int v = 0; v < kRecordCount; ++v) {
            EXPECT_EQ(match_.Records().Entered[size_t(v)], 0);
            EXPECT_EQ(match_.Records().Won[size_t(v)], 0);
            EXPECT_EQ(match_.Records().Placement[size_t(v)], 0.0f);
        }
        EXPECT_EQ(panel_->Venue(), 2);
        EXPECT_EQ(FirstDifference(HeaderShown(), ExpectedHeader(2)), "");
        const std::array<std::wstring, 4> zeros = {L"0", L"0", L"0.0", L"0.0"};
        EXPECT_EQ(panel_->ValueTexts(), zeros);
        // ... and already in the settings store and in the saved game (whose records win at the
        // next start), while the panel is still open.
        StoredSettings stored;
        stored.records.Entered.fill(-1);
        LoadSettings(stored, session_.data);
        EXPECT_EQ(stored.records.Entered, (std::array<int32_t, 4>{}));
        EXPECT_EQ(stored.records.Won, (std::array<int32_t, 4>{}));
        EXPECT_EQ(stored.records.Placement, (std::array<float, 4>{}));
        {
            Match next(nullptr, Match::Storage::Files, session_);
            EXPECT_EQ(next.Records().Entered, (std::array<int32_t, 4>{}));
            EXPECT_EQ(next.Records().Won, (std::array<int32_t, 4>{}));
        }
        EXPECT_TRUE(host_.Codes().empty());
        testsupport::PanelHost::WritePair(host_.Screen(), "venue-stats-after-reset");
        // The old records again, in the match and in the store, for the next way.
        FillRecords(match_);
        ASSERT_TRUE(match_.SaveAll().Ok());
    }
}

TEST_F(VenueStats, ATapIsTheButtonUnderBothPenDownAndPenUp) {
    // Down on the right arrow, up on the left: nothing steps.
    EXPECT_EQ(host_.Down(panel_->X() + kRightArrowX, panel_->Y() + kArrowY), 0);
    EXPECT_EQ(host_.Up(panel_->X() + kLeftArrowX, panel_->Y() + kArrowY), 0);
    EXPECT_EQ(panel_->Venue(), 0);
    EXPECT_TRUE(panel_->BottomFocus());
    // Down on Reset, up on Close: neither.
    EXPECT_EQ(host_.Down(panel_->X() + kResetX, panel_->Y() + kBottomY), 0);
    EXPECT_EQ(host_.Up(panel_->X() + kCloseX, panel_->Y() + kBottomY), 0);
    EXPECT_EQ(match_.Records().Entered[0], 10);
    // The lift forgot the press: a lift alone on Close does nothing either.
    EXPECT_EQ(host_.Up(panel_->X() + kCloseX, panel_->Y() + kBottomY), 0);
    ASSERT_NE(host_.Panel(), nullptr);
    // A whole tap on Close answers 230 and puts the table back.
    EXPECT_EQ(TapAt(kCloseX, kBottomY), VenueStatsPanel::kClose);
    EXPECT_EQ(FirstDifference(host_.Screen(), host_.OwnerPicture()), "");
}

// ---------------------------------------------------------------------------------------------

// Where the white ink of the rows lies, and the block's margins in the panel.
struct Block {
    Rect ink;
    StatsColumns columns;
};

template <typename P>
Block ShownBlock(Match& match, int rowsTop, int rowsHeight, const std::string& shot) {
    PanelHost host;
    P* panel = host.Open(std::make_unique<P>(match));
    EXPECT_NE(panel, nullptr);
    if (!panel) return {};
    host.OpenFully();
    PanelHost::WritePair(host.Screen(), shot);
    const Rect rows = Rect::FromSize(panel->X() + 3, panel->Y() + rowsTop, 144, rowsHeight);
    Block b{BoundsOfColour(host.Screen(), rows, kWhite), panel->Columns()};
    b.ink = b.ink.Offset(-panel->X(), -panel->Y());
    b.columns.values = b.columns.values.Offset(-panel->X(), -panel->Y());
    b.columns.labels = b.columns.labels.Offset(-panel->X(), -panel->Y());
    return b;
}

struct GameStatsOf : GameStatsPanel {
    explicit GameStatsOf(Match& m) : GameStatsPanel(m, 0) {}
};

TEST(StatsPanels, AValueWiderThanTheOthersMovesBothColumnsAndTheBlockStaysCentred) {
    Match narrow(nullptr, Match::Storage::NoFiles);
    narrow.SavedFields().counters = {3, 2, 1, 1, 2, 1, 0};
    Match wide(nullptr, Match::Storage::NoFiles);
    wide.SavedFields().counters = {123456, 2, 1, 1, 2, 1, 0};
    Match venueNarrow(nullptr, Match::Storage::NoFiles);
    FillRecords(venueNarrow);
    Match venueWide(nullptr, Match::Storage::NoFiles);
    FillRecords(venueWide);
    venueWide.SavedFields().records.Entered[0] = 1000;

    const std::pair<Block, Block> cases[] = {
        {ShownBlock<GameStatsOf>(narrow, 28, 100, "game-stats"),
         ShownBlock<GameStatsOf>(wide, 28, 100, "game-stats-wide-value")},
        {ShownBlock<VenueStatsPanel>(venueNarrow, 76, 92, "venue-stats-narrow"),
         ShownBlock<VenueStatsPanel>(venueWide, 76, 92, "venue-stats-wide-value")},
    };
    for (const auto& [n, w] : cases) {
        const int widen = w.columns.values.Width() - n.columns.values.Width();
        ASSERT_GE(widen, 8);
        // The values start half the widening further left, the labels the other half further
        // right; the labels keep their width.
        EXPECT_NEAR(n.columns.values.left - w.columns.values.left, widen / 2.0, 0.5);
        EXPECT_EQ(w.columns.labels.left - n.columns.labels.left,
                  widen - (n.columns.values.left - w.columns.values.left));
        EXPECT_EQ(w.columns.labels.Width(), n.columns.labels.Width());
        for (const Block& b : {n, w}) {
            // The block is centred in the 150-pixel panel, and the ink stays in it.
            EXPECT_LE(std::abs(b.columns.values.left - (150 - b.columns.labels.right)), 1);
            EXPECT_GE(b.ink.left, b.columns.values.left);
            EXPECT_LE(b.ink.right, b.columns.labels.right);
            EXPECT_LE(std::abs(b.ink.left - (150 - b.ink.right)), 3);
        }
    }
}

TEST(GameStats, ShowsTheCountersAsTheyWereWhenItOpenedAndClosesWith228) {
    Match match(nullptr, Match::Storage::NoFiles);
    match.SavedFields().counters = {3, 2, 1, 1, 2, 1, 0};
    for (const bool byPen : {false, true}) {
        SCOPED_TRACE(byPen ? "Close tapped" : "Enter");
        PanelHost host;
        GameStatsPanel* panel = host.Open(std::make_unique<GameStatsPanel>(match, 1));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->EndOfMatch(), 1);
        EXPECT_EQ(panel->Buttons()->FocusedId(), GameStatsPanel::kClose);
        host.OpenFully();
        const std::array<std::wstring, 8> texts = {L"3", L"2", L"1", L"1",
                                                   L"2", L"1", L"0", L"33.33"};
        EXPECT_EQ(panel->ValueTexts(), texts);
        EXPECT_EQ(panel->Columns().values.top, panel->Y() + 32);
        // Eight rows, each a cell high, starting at y 32: all the ink within.
        const Rect ink =
            BoundsOfColour(host.Screen(), Rect::FromSize(panel->X(), panel->Y(), 150, 170), kWhite);
        EXPECT_GE(ink.top, panel->Y() + 32);
        EXPECT_LE(ink.bottom, panel->Y() + 32 + 8 * panel->Columns().values.Height());
        EXPECT_GT(ink.bottom, panel->Y() + 32 + 7 * panel->Columns().values.Height());
        // Left and right have only Close to go to; Down is not the panel's.
        EXPECT_EQ(host.Key(platform::VK_RIGHT), 0);
        EXPECT_EQ(host.Key(platform::VK_DOWN), -1);
        // The counters move on under the panel; a repaint still shows the texts of the opening.
        match.SavedFields().counters[kHandsPlayed] = 99;
        const Image before = host.Screen();
        host.Window().Invalidate(Rect{0, 0, 240, 320});
        host.Send(platform::WM_PAINT, 0, 0);
        EXPECT_EQ(FirstDifference(host.Screen(), before), "");
        EXPECT_EQ(panel->ValueTexts()[0], L"3");
        match.SavedFields().counters[kHandsPlayed] = 3;

        const int code =
            byPen ? host.Tap(panel->X() + 100, panel->Y() + 190) : host.Key(platform::VK_RETURN);
        EXPECT_EQ(code, GameStatsPanel::kClose);
        EXPECT_EQ(host.Panel(), nullptr);
        EXPECT_EQ(FirstDifference(host.Screen(), host.OwnerPicture()), "");
    }
}

TEST(GameStats, AFreshMatchShowsZerosAndWinPercentZero) {
    Match match(nullptr, Match::Storage::NoFiles);
    PanelHost host;
    GameStatsPanel* panel = host.Open(std::make_unique<GameStatsPanel>(match, 0));
    ASSERT_NE(panel, nullptr);
    host.OpenFully();
    EXPECT_EQ(panel->ValueTexts()[0], L"0");
    EXPECT_EQ(panel->ValueTexts()[7], L"0.00");
    EXPECT_EQ(panel->EndOfMatch(), 0);
}

}  // namespace
}  // namespace quendal
