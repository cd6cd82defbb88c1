// The main menu on a headless window with the program's own pictures, played through scripts of
// pen taps and keys in virtual time. The window's procedure stands in for the shell: it hands
// every message to the menu and records the positive codes the menu passes up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/support/window_harness.h"
#include "ui/main_menu.h"

namespace quendal::menutest {

using platform::DrawContext;
using platform::Image;
using testsupport::FirstDifference;

// Places on the 240 x 320 window.
constexpr int kItemY[] = {0, 83, 118, 154, 189, 226, 262};  // by item id, 1 to 6
constexpr int kVenueX = 20, kVenueY = 60;                   // the venue panel's corner
constexpr int kOptionsX = 45, kOptionsY = 65;               // the options panel's corner
constexpr int kQuestionX = 45, kQuestionY = 75;             // the new-game question's corner

// A point well inside item `id` of the menu.
inline std::string TapItem(int id) {
    return "tap 120 " + std::to_string(kItemY[id] + 20) + "\n";
}

// The picture of resource `id`.
inline Image Picture(int32_t id) {
    const auto image = platform::LoadBitmapResource(id);
    EXPECT_TRUE(image) << "no picture " << id;
    return image ? *image : Image(1, 1);
}

// Draws resource `id` onto `image` at (x, y), plainly or leaving `key` pixels alone.
inline void Put(Image& image, int32_t id, int x, int y) {
    DrawContext dc = DrawContext::ForImage(image);
    dc.Copy(x, y, Picture(id));
}
inline void PutTransparent(Image& image, int32_t id, int x, int y, platform::Colour key) {
    const Image look = Picture(id);
    for (int j = 0; j < look.Height(); ++j) {
        for (int i = 0; i < look.Width(); ++i) {
            if (look.GetPixel(i, j) != key) image.SetPixel(x + i, y + j, look.GetPixel(i, j));
        }
    }
}

// The idle menu: its picture, Continue Game dimmed or not, and the focused item.
inline Image MenuPicture(bool continueEnabled, int focused) {
    Image image = Picture(MainMenuScreen::kBackground);
    if (!continueEnabled) Put(image, 106, 0, kItemY[1]);
    constexpr int32_t kFocusedLook[] = {0, 105, 107, 108, 109, 110, 111};  // by item id
    Put(image, kFocusedLook[focused], 0, kItemY[focused]);
    return image;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterQuendalResources();
        menu_ = std::make_unique<MainMenuScreen>();
        ASSERT_TRUE(menu_->Init());
        h_.handler = [this](platform::Window& w, uint32_t m, platform::WParam wp,
                            platform::LParam lp) -> platform::LResult {
            platform::LResult result = 0;
            const int code = menu_->HandleMessage(w, m, wp, lp, result);
            if (code < 0) return -1;
            if (code > 0) codes_.push_back(code);
            return result;
        };
    }

    // The menu as the shell makes it current: told about the game, then painted whole.
    void Show(bool gameInProgress) {
        menu_->SetGameInProgress(gameInProgress);
        h_.window->Invalidate();
        Run("");
    }
    void Run(const std::string& script) { EXPECT_EQ(h_.Run(script), 0); }

    const Image& Screen() const { return h_.backend->Screen(); }
    int Focused() const { return menu_->Items()->FocusedId(); }
    template <typename Panel>
    Panel* ChildAs() const {
        return dynamic_cast<Panel*>(menu_->Child());
    }

    testsupport::WindowHarness h_;
    std::unique_ptr<MainMenuScreen> menu_;
    std::vector<int> codes_;
};

}  // namespace quendal::menutest
