// Escape on every panel, with the real pictures: once the panel has unrolled, its release answers
// the panel's Cancel, No, Close or Back (on the end-of-match panels, the one answer that loses
// nothing), wherever the keys were; before that, and on a press, it does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/popup.h"
#include "platform/resources.h"
#include "progress/match.h"
#include "resources/resources.h"
#include "tests/support/window_harness.h"
#include "ui/amount_picker.h"
#include "ui/end_panels.h"
#include "ui/main_menu.h"
#include "ui/new_game_confirmation.h"
#include "ui/options_panel.h"
#include "ui/stats_panels.h"
#include "ui/venue_select.h"

namespace quendal {
namespace {

using platform::Image;
using platform::LParam;
using platform::Window;
using platform::WParam;
using testsupport::FirstDifference;

// A key-up carries both the previous-state and transition bits with a repeat count of 1, which is
// how a real release looks in the message's LParam.
constexpr LParam kRelease = platform::kKeyPreviousStateBit | platform::kKeyTransitionBit | 1;
// A first key-down has neither bit set, only the repeat count of 1, so a panel can tell it from a
// release or an auto-repeat.
constexpr LParam kPress = 1;

// What the panels of one case are opened over and with.
struct Owner {
    // These are references, so the window, picture and match must outlive the panel opened with
    // them; the test declares them before it for that reason.
    Window& window;
    const Bitmap& picture;
    Match& match;
};

// One row of the table: how to open a panel, how to drive it until it has unrolled, which keys to
// send first, and what Escape must then give.
struct EscapeCase {
    const char* name;
    std::function<std::unique_ptr<Screen>(Owner&)> open;  // nullptr when Create fails
    // Passed as the WParam of the WM_TIMER messages the test sends itself, so no real time has to
    // pass.
    uint32_t timer;                                       // the roll-down timer's id
    std::function<bool(const Screen&)> ready;
    // Sent in order as releases; none of them may answer the panel, or the row fails before Escape
    // is tried.
    std::vector<int> keys;  // sent once unrolled, before Escape: the keys somewhere else
    ScreenCode answer;
    // When false, the screen is not compared after the answer.
    bool erases;  // the panel puts back what lay under it as it answers
};

// Builds the readiness check for a popup type that has IsOpened(). The cast is unchecked, so P
// must be the very type the row's open function creates.
template <typename P>
std::function<bool(const Screen&)> Opened() {
    return [](const Screen& s) { return static_cast<const P&>(s).IsOpened(); };
}

// Takes ownership of the popup. If Create fails, the popup is destroyed on return and the caller
// gets nullptr, which the test reports through its ASSERT_NE.
std::unique_ptr<Screen> Created(std::unique_ptr<Popup> popup, Window& window) {
    if (!popup->Create(window)) return nullptr;
    return popup;
}

// A match whose last hand leaves the human with every chip, the first stage of a tournament
// when `stage` is set (its game-over panel then answers Continue).
void FinishMatch(Match& m, bool stage) {
    m.StartMatch(stage ? 3 : 0);
    // The whole stake of six starting stacks: with 500 starting chips, for instance, it would be
    // 3000.
    const int32_t all = 6 * VenueParametersOf(m.GameLevel()).startingChips;
    // Every seat is emptied first, so that seat 0 alone holds chips once the total is given to it.
    for (int32_t seat = 0; seat < kSeatCount; ++seat)
        m.SavedFields().table.SavedFields().seats[size_t(seat)].chips = 0;
    m.SavedFields().table.SavedFields().seats[0].chips = all;
    m.SavedFields().flow.order = {0, 0, 0, 0, 0, 0};
    // Set by hand because no hand is played here; it has to match the chips just given to seat 0
    // before MatchEnd runs.
    m.SavedFields().flow.winnerStack = all;
    m.MatchEnd();
}

std::vector<EscapeCase> Cases() {
    using K = std::vector<int>;
    // The return type is spelled out because the lambda returns both nullptr and a unique_ptr to
    // the panel, which would not deduce to one type.
    const auto picker = [](Owner& o) -> std::unique_ptr<Screen> {
        auto p = std::make_unique<AmountPicker>(100, 1000);
        if (!p->Create(o.window)) return nullptr;
        return p;
    };
    // The picker is ready in any mode other than unrolling, so this does not depend on which row
    // has the focus.
    const auto pickerReady = [](const Screen& s) {
        return static_cast<const AmountPicker&>(s).Mode() != AmountPicker::kUnrolling;
    };
    // Unlike the popups passed to Created, this panel's Create also takes the picture it lies
    // over, hence its own factory.
    const auto options = [](Owner& o) -> std::unique_ptr<Screen> {
        auto p = std::make_unique<OptionsPanel>(1, 1);
        if (!p->Create(o.window, &o.picture)) return nullptr;
        return p;
    };
    const auto optionsReady = [](const Screen& s) {
        return static_cast<const OptionsPanel&>(s).IsReady();
    };
    const auto venues = [](Owner& o) -> std::unique_ptr<Screen> {
        auto p = std::make_unique<VenueSelectPanel>();
        if (!p->Create(o.window, &o.picture)) return nullptr;
        return p;
    };
    const auto venuesReady = [](const Screen& s) {
        return static_cast<const VenueSelectPanel&>(s).IsReady();
    };
    const auto gameStats = [](Owner& o) {
        return Created(std::make_unique<GameStatsPanel>(o.match, 0), o.window);
    };
    const auto venueStats = [](Owner& o) {
        return Created(std::make_unique<VenueStatsPanel>(o.match), o.window);
    };
    // Returns a factory for the wanted ending. The match is finished when the row is opened,
    // before the panel is constructed from it, and `stage` is captured by value because the
    // factory outlives this call.
    const auto gameOver = [](bool stage) {
        return [stage](Owner& o) {
            FinishMatch(o.match, stage);
            return Created(std::make_unique<GameOverPanel>(o.match), o.window);
        };
    };
    // Wraps a maker of a popup that needs nothing from the owner. The maker runs at each opening,
    // so rows sharing one still get a fresh panel.
    const auto popup = [](auto make) {
        return [make](Owner& o) { return Created(make(), o.window); };
    };
    constexpr int kUp = platform::VK_UP, kDown = platform::VK_DOWN, kLeft = platform::VK_LEFT,
                  kRight = platform::VK_RIGHT;
    // The roll-down timers use the panel's picture id as their timer id, so the same constant
    // serves for both.
    const uint32_t pickerTimer = uint32_t(AmountPicker::kPanel);
    const uint32_t optionsTimer = uint32_t(OptionsPanel::kPanel);
    const uint32_t venuesTimer = uint32_t(VenueSelectPanel::kPanel);
    const auto question = popup([] { return std::make_unique<NewGameConfirmation>(); });
    const auto eliminated = popup([] { return std::make_unique<EliminatedPanel>(); });
    const auto stage = popup([] { return std::make_unique<StagePanel>(1); });
    return {
        {"picker, step row", picker, pickerTimer, pickerReady, K{}, AmountPicker::kCancel, true},
        {"picker, OK focused", picker, pickerTimer, pickerReady, K{kDown}, AmountPicker::kCancel,
         true},
        {"options, sound row", options, optionsTimer, optionsReady, K{kRight},
         OptionsPanel::kCancel, false},
        {"options, OK focused", options, optionsTimer, optionsReady, K{kDown, kDown},
         OptionsPanel::kCancel, false},
        {"venues, Local Bar focused", venues, venuesTimer, venuesReady, K{},
         VenueSelectPanel::kBack, false},
        {"venues, Card Room focused", venues, venuesTimer, venuesReady, K{kDown},
         VenueSelectPanel::kBack, false},
        {"new game, No focused", question, uint32_t(NewGameConfirmation::kPanel),
         Opened<NewGameConfirmation>(), K{}, NewGameConfirmation::kNo, true},
        {"new game, Yes focused", question, uint32_t(NewGameConfirmation::kPanel),
         Opened<NewGameConfirmation>(), K{kLeft}, NewGameConfirmation::kNo, true},
        {"game stats", gameStats, uint32_t(GameStatsPanel::kBitmap), Opened<GameStatsPanel>(), K{},
         GameStatsPanel::kClose, true},
        {"venue stats, Close focused", venueStats, uint32_t(VenueStatsPanel::kBitmap),
         Opened<VenueStatsPanel>(), K{}, VenueStatsPanel::kClose, true},
        {"venue stats, Reset focused", venueStats, uint32_t(VenueStatsPanel::kBitmap),
         Opened<VenueStatsPanel>(), K{kLeft}, VenueStatsPanel::kClose, true},
        {"venue stats, keys on the arrows", venueStats, uint32_t(VenueStatsPanel::kBitmap),
         Opened<VenueStatsPanel>(), K{kUp}, VenueStatsPanel::kClose, true},
        // Yes keeps the match going as it was; No would end it for good.
        {"eliminated, Yes focused", eliminated, uint32_t(EliminatedPanel::kBitmap),
         Opened<EliminatedPanel>(), K{}, EliminatedPanel::kYes, true},
        {"eliminated, No focused", eliminated, uint32_t(EliminatedPanel::kBitmap),
         Opened<EliminatedPanel>(), K{kRight}, EliminatedPanel::kYes, true},
        // The panels with one button: it is the only way on.
        {"game over", gameOver(false), uint32_t(GameOverPanel::kBitmap), Opened<GameOverPanel>(),
         K{}, GameOverPanel::kClose, true},
        {"game over, stage won", gameOver(true), uint32_t(GameOverPanel::kBitmap),
         Opened<GameOverPanel>(), K{}, GameOverPanel::kContinue, true},
        {"stage", stage, uint32_t(StagePanel::kBitmap), Opened<StagePanel>(), K{},
         StagePanel::kPlay, true},
    };
}

TEST(Escape, AnswersEachPanelsWayOutOnceUnrolled) {
    RegisterQuendalResources();
    for (const EscapeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh window, picture and match for each row keep one panel's drawing and chips from
        // reaching the next. Locals are destroyed in reverse order, so the panel goes before
        // everything it refers to.
        testsupport::WindowHarness h;
        Bitmap picture;
        ASSERT_TRUE(picture.LoadFromResource(MainMenuScreen::kBackground));
        // Puts a real picture under the panel, so that a failure to restore it shows up as
        // differing pixels.
        h.Draw([&](platform::DrawContext& dc) { picture.Draw(dc, 0, 0); });
        Match match(nullptr, Match::Storage::NoFiles);
        Owner owner{*h.window, picture, match};
        std::unique_ptr<Screen> panel = c.open(owner);
        ASSERT_NE(panel, nullptr);
        // Taken after the panel is created but before its first timer tick; the erasing panels
        // must bring the screen back to exactly this.
        const Image before = h.Screen();
        // Returns the panel's own code: positive is an answer, while zero or less means none was
        // given, which is why the checks below use EXPECT_LE against 0.
        auto send = [&](uint32_t message, WParam wp, LParam lp) {
            platform::LResult result = 0;
            return panel->HandleMessage(*h.window, message, wp, lp, result);
        };
        const auto escape = WParam(platform::VK_ESCAPE);

        // Before the first tick and halfway down, Escape is swallowed.
        EXPECT_LE(send(platform::WM_KEYUP, escape, kRelease), 0);
        send(platform::WM_TIMER, c.timer, 0);
        EXPECT_LE(send(platform::WM_KEYUP, escape, kRelease), 0);
        // Readiness is tested before each tick, so ticking stops as soon as the panel is open. The
        // limit of 40 keeps a panel that never unrolls from hanging the test; the assertion after
        // it fails instead.
        for (int i = 0; i < 40 && !c.ready(*panel); ++i) send(platform::WM_TIMER, c.timer, 0);
        ASSERT_TRUE(c.ready(*panel));
        for (const int key : c.keys) EXPECT_LE(send(platform::WM_KEYUP, WParam(key), kRelease), 0);

        // Only the release answers.
        EXPECT_LE(send(platform::WM_KEYDOWN, escape, kPress), 0);
        // Checks the exact code, so answering with the focused button instead, such as Yes on the
        // new-game question, would fail.
        EXPECT_EQ(send(platform::WM_KEYUP, escape, kRelease), c.answer);
        if (c.erases) {
            EXPECT_EQ(FirstDifference(h.Screen(), before), "");
        }
    }
    // Clears the process-wide registration made at the start, so later tests don't depend on it.
    platform::RegisterResources(nullptr, 0);
}

}  // namespace
}  // namespace quendal
