// Fast-forward on the whole game: a hand played out with Space held after the player's fold ends
// in the very same state as without it, in an eighth of the time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "engine/seam.h"
#include "platform/headless.h"
#include "platform/types.h"
#include "progress/match.h"
#include "progress/paths.h"
#include "resources/resources.h"
#include "ui/main_menu.h"
#include "ui/table_screen.h"

namespace quendal::app {
namespace {

namespace fs = std::filesystem;

// Remembers when the last frame was shown: after the hand's last step nothing is drawn again.
class TimedBackend : public platform::HeadlessBackend {
  public:
    void Present(const platform::Image& framebuffer) override {
        HeadlessBackend::Present(framebuffer);
        lastPresent = Now();
    }
    uint64_t lastPresent = 0;
};

struct Played {
    std::string save;
    uint64_t handEnd = 0;  // the last frame's time
};

constexpr uint64_t kFoldAt = 60100;  // New Game, Local Bar, a minute to the player's turn

Played Play(bool fastForward) {
    std::string pattern = (fs::temp_directory_path() / "quendal-ff-XXXXXX").string();
    EXPECT_TRUE(mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    const Session session = SessionIn(dir);
    // The same deck and draws in both runs, whatever the clock says.
    SetTickSource([](void*) { return uint32_t(12345); }, nullptr);
    RegisterQuendalResources();
    auto owned = std::make_unique<TimedBackend>();
    TimedBackend* backend = owned.get();
    Played out;
    {
        platform::Platform platform(std::move(owned));
        AddFastForward(platform);
        // F1 folds at the player's turn; the rest of the hand needs well under two minutes.
        const std::string script =
            "key 13\nwait 100\nkey 13\nwait 60000\nkey " + std::to_string(platform::VK_APP1) +
            "\n" + (fastForward ? "keydown 32\nwait 15000\nkeyup 32\n" : "wait 120000\n") +
            "close\n";
        std::string error;
        EXPECT_TRUE(backend->AddScript(script, error)) << error;
        ScreenFactory screens;
        screens.table = [&session](platform::Platform&) {
            return MakeTableScreen(nullptr, Match::Storage::Files, session);
        };
        screens.menu = MakeMainMenu;
        App app(platform, screens, {});
        EXPECT_EQ(app.Run(), 0);
        out.handEnd = backend->lastPresent;
    }
    std::ifstream in(dir / "Quendal.sav", std::ios::binary);
    out.save.assign(std::istreambuf_iterator<char>(in), {});
    SetTickSource(nullptr, nullptr);
    fs::remove_all(dir);
    return out;
}

TEST(FastForward, AHandPlayedOutWithSpaceHeldEndsTheSameInAnEighthOfTheTime) {
    const Played normal = Play(false);
    const Played fast = Play(true);
    ASSERT_FALSE(normal.save.empty());
    EXPECT_EQ(fast.save, normal.save);
    // The hand went on for a good while after the fold, and ended before the script did.
    ASSERT_GT(normal.handEnd, kFoldAt + 10000);
    ASSERT_LT(normal.handEnd, kFoldAt + 120000);
    const double ratio = double(normal.handEnd - kFoldAt) / double(fast.handEnd - kFoldAt);
    EXPECT_NEAR(ratio, 8.0, 0.1) << normal.handEnd - kFoldAt << " ms against "
                                 << fast.handEnd - kFoldAt << " ms";
}

}  // namespace
}  // namespace quendal::app
