// A headless window with the real pictures, an owner picture (the table) and one panel over it,
// acting as the panel's owner does: every message but paints goes to the panel, a positive code
// is recorded and the panel deleted; a paint draws the owner, then the panel on top.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/popup.h"
#include "platform/png_writer.h"
#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/support/window_harness.h"

namespace quendal::testsupport {

// Where the panel tests write screenshots for a person to look at: the folder named by
// QUENDAL_PANEL_SHOTS (e.g. build/shots-panels), or nowhere when it is not set.
inline std::string ShotsDir() {
    const char* dir = std::getenv("QUENDAL_PANEL_SHOTS");
    return dir ? dir : "";
}

class PanelHost {
  public:
    PanelHost()
        : h_([this](platform::Window& w, uint32_t m, platform::WParam wp, platform::LParam lp) {
              return Handle(w, m, wp, lp);
          }) {
        RegisterQuendalResources();
        owner_.LoadFromResource(112);
        h_.Draw([&](platform::DrawContext& dc) { owner_.Draw(dc, 0, 0); });
        ownerPicture_ = h_.Screen();
    }

    // Creates the panel over the owner; false (and no panel) when its Create fails.
    template <typename P>
    P* Open(std::unique_ptr<P> panel) {
        if (!panel->Create(*h_.window)) return nullptr;
        P* p = panel.get();
        panel_ = std::move(panel);
        return p;
    }

    // Roll-down ticks until the panel is open.
    void OpenFully() {
        for (int i = 0; i < 40 && panel_ && !panel_->IsOpened(); ++i) Tick();
        ASSERT_TRUE(panel_ && panel_->IsOpened());
    }
    int Tick() { return Send(platform::WM_TIMER, platform::WParam(panel_->BitmapId()), 0); }
    int Key(int key) {
        return Send(platform::WM_KEYUP, platform::WParam(key),
                    platform::kKeyPreviousStateBit | platform::kKeyTransitionBit | 1);
    }
    int Down(int x, int y) {
        return Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(x, y));
    }
    int Up(int x, int y) { return Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y)); }
    int Tap(int x, int y) {
        const int down = Down(x, y);
        EXPECT_EQ(down, 0);
        return Up(x, y);
    }
    // What the owner answers for one message to the panel (the panel's code, or -1).
    int Send(uint32_t message, platform::WParam wp, platform::LParam lp) {
        lastCode_ = -1;
        h_.window->SendMessage(message, wp, lp);
        return lastCode_;
    }

    // Runs a headless script through the message loop (waits move virtual time).
    int Run(const std::string& script) { return h_.Run(script); }

    platform::Window& Window() { return *h_.window; }
    WindowHarness& Harness() { return h_; }
    const platform::Image& Screen() const { return h_.Screen(); }
    const platform::Image& OwnerPicture() const { return ownerPicture_; }
    Popup* Panel() const { return panel_.get(); }
    const std::vector<int>& Codes() const { return codes_; }

    // The screen now, once and three times larger, as dir/name.png and dir/name-3x.png.
    void Shoot(const std::string& name) const { WritePair(Screen(), name); }
    // Written only when a shots folder is named (see ShotsDir).
    static void WritePair(const platform::Image& image, const std::string& name) {
        const std::string dir = ShotsDir();
        if (dir.empty()) return;
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        EXPECT_TRUE(platform::WritePng(image, dir + "/" + name + ".png"));
        platform::Image big(image.Width() * 3, image.Height() * 3);
        for (int y = 0; y < big.Height(); ++y) {
            for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, image.GetPixel(x / 3, y / 3));
        }
        EXPECT_TRUE(platform::WritePng(big, dir + "/" + name + "-3x.png"));
    }

  private:
    platform::LResult Handle(platform::Window& w, uint32_t m, platform::WParam wp,
                             platform::LParam lp) {
        if (m == platform::WM_PAINT) {
            platform::DrawContext dc = w.BeginPaint();
            owner_.Draw(dc, 0, 0);
            if (panel_) panel_->Paint(dc);
            w.EndPaint(dc);
            return 0;
        }
        if (!panel_) return -1;
        platform::LResult result = 0;
        const int code = panel_->HandleMessage(w, m, wp, lp, result);
        lastCode_ = code;
        if (code > 0) {
            codes_.push_back(code);
            panel_.reset();
        }
        return code < 0 ? -1 : result;
    }

    Bitmap owner_;
    platform::Image ownerPicture_{1, 1};
    std::unique_ptr<Popup> panel_;
    std::vector<int> codes_;
    int lastCode_ = -1;
    WindowHarness h_;
};

// How many pixels of `image` inside `area` have exactly the colour.
inline int CountColour(const platform::Image& image, const platform::Rect& area,
                       platform::Colour c) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += image.GetPixel(x, y) == c;
    return n;
}

// The smallest rectangle holding every pixel of that colour inside `area` (empty when none).
inline platform::Rect BoundsOfColour(const platform::Image& image, const platform::Rect& area,
                                     platform::Colour c) {
    platform::Rect r{area.right, area.bottom, area.left, area.top};
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (image.GetPixel(x, y) != c) continue;
            any = true;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1);
            r.bottom = std::max(r.bottom, y + 1);
        }
    }
    return any ? r : platform::Rect{};
}

}  // namespace quendal::testsupport
