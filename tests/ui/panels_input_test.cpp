// What every panel with buttons shares: while it unrolls, keys and taps do nothing at all (the
// trophy, which closes at once, has its own test).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/ui/panels_harness.h"
#include "ui/end_panels.h"
#include "ui/stats_panels.h"

namespace quendal {
namespace {

using platform::Image;
using testsupport::FirstDifference;
using testsupport::PanelHost;

struct PanelCase {
    const char* name;
    std::function<std::unique_ptr<Popup>(Match&)> make;
};

std::vector<PanelCase> AllPanels() {
    return {
        {"game statistics", [](Match& m) { return std::make_unique<GameStatsPanel>(m, 0); }},
        {"statistics by venue", [](Match& m) { return std::make_unique<VenueStatsPanel>(m); }},
        {"eliminated", [](Match&) { return std::make_unique<EliminatedPanel>(); }},
        {"game over", [](Match& m) { return std::make_unique<GameOverPanel>(m); }},
        {"stage 2", [](Match&) { return std::make_unique<StagePanel>(1); }},
    };
}

TEST(Panels, KeysAndTapsWhileAPanelUnrollsDoNothing) {
    for (const PanelCase& c : AllPanels()) {
        SCOPED_TRACE(c.name);
        Match match(nullptr, Match::Storage::NoFiles);
        match.SavedFields().records.Entered = {1, 2, 3, 4};
        PanelHost host;
        Popup* panel = host.Open(c.make(match));
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 3; ++i) host.Tick();
        ASSERT_FALSE(panel->IsOpened());
        const Image during = host.Screen();
        platform::Rect r;
        panel->GetRect(r);
        // Every key the panels know, and a tap everywhere a button will be.
        for (const int key : {platform::VK_RETURN, platform::VK_LEFT, platform::VK_UP,
                              platform::VK_RIGHT, platform::VK_DOWN, 65, platform::VK_APP1})
            EXPECT_EQ(host.Key(key), 0) << key;
        for (int y = r.top; y < r.bottom; y += 7) {
            for (int x = r.left; x <= r.right; x += 7) EXPECT_EQ(host.Tap(x, y), 0);
        }
        // A press now and a lift once it opened: the press was never recorded.
        EXPECT_EQ(host.Down(r.left + 100, r.bottom - 15), 0);
        EXPECT_EQ(FirstDifference(host.Screen(), during), "");
        ASSERT_EQ(host.Panel(), panel);
        EXPECT_EQ(match.Records().Entered[0], 1);
        host.OpenFully();
        EXPECT_EQ(host.Up(r.left + 100, r.bottom - 15), 0);
        EXPECT_TRUE(host.Codes().empty());
        // Opened, Enter answers the focused button.
        EXPECT_GT(host.Key(platform::VK_RETURN), 0);
        EXPECT_EQ(host.Panel(), nullptr);
    }
}

}  // namespace
}  // namespace quendal
