// The About box's picture: the felt-and-gold panel of the game with the icon and the version line
// written on it, over the screen that was showing, with the real pictures and with stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/shell_texts.h"
#include "platform/headless.h"
#include "platform/png_writer.h"
#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/support/window_harness.h"

namespace quendal::app::test {
namespace {

using namespace platform;

constexpr Colour kScreen = Rgb(0x30, 0x60, 0x90);

// Keeps every frame presented, to look at the box while it is open.
struct FrameRecorder : HeadlessBackend {
    std::vector<Image> frames;
    void Present(const Image& framebuffer) override {
        HeadlessBackend::Present(framebuffer);
        frames.push_back(framebuffer);
    }
};

// Opens the box over a plain screen (key A), then closes it with Enter; answers the frame shown
// while it was open.
Image ShownBox() {
    auto backend = std::make_unique<FrameRecorder>();
    FrameRecorder* recorder = backend.get();
    Platform platform(std::move(backend));
    size_t framesBefore = 0;
    platform.CreateMainWindow({L"QUENDAL", L"test", {}},
                              [&](Window& w, uint32_t m, WParam wp, LParam lp) -> LResult {
                                  if (m == WM_PAINT) {
                                      DrawContext dc = w.BeginPaint();
                                      dc.FillRect({0, 0, 240, 320}, kScreen);
                                      w.EndPaint(dc);
                                      return 0;
                                  }
                                  if (m == WM_KEYUP && wp == WParam('A')) {
                                      framesBefore = recorder->frames.size();
                                      ShowAbout(w);
                                      return 0;
                                  }
                                  return DefWindowProc(w, m, wp, lp);
                              });
    std::string error;
    EXPECT_TRUE(recorder->AddScript("key 65\nkey 13\n", error)) << error;
    platform.RunMessageLoop(&ProgramAccelerators());
    EXPECT_GT(recorder->frames.size(), framesBefore);
    return recorder->frames.size() > framesBefore ? recorder->frames[framesBefore] : Image(1, 1);
}

void WriteShots(const Image& image, const std::string& name) {
    const char* dir = std::getenv("QUENDAL_PANEL_SHOTS");
    if (!dir) return;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    EXPECT_TRUE(WritePng(image, std::string(dir) + "/" + name + ".png"));
    Image big(image.Width() * 3, image.Height() * 3);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, image.GetPixel(x / 3, y / 3));
    EXPECT_TRUE(WritePng(big, std::string(dir) + "/" + name + "-3x.png"));
}

// White and black ink of the version line inside its place: the cores of the anti-aliased
// strokes, every channel within 48 of white or of black (the felt there is far from both).
void ExpectVersionLine(const Image& f, const AboutLayout& l) {
    int white = 0, black = 0;
    for (int y = l.text.top - 1; y < l.text.bottom; ++y) {
        for (int x = l.text.left - 1; x < l.text.right; ++x) {
            const Colour p = f.GetPixel(x, y);
            int lowest = 255, highest = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                lowest = std::min(lowest, int((p >> shift) & 255));
                highest = std::max(highest, int((p >> shift) & 255));
            }
            white += lowest >= 255 - 48;
            black += highest <= 48;
        }
    }
    EXPECT_GT(white, 60);
    EXPECT_GT(black, 60);
}

class AboutPicture : public ::testing::Test {
  protected:
    void TearDown() override { RegisterResources(nullptr, 0); }
    const AboutLayout l_ = AboutBoxLayout({240, 320});
};

TEST_F(AboutPicture, IsThePanelsFeltAndGoldWithTheIconAndTheVersionLine) {
    RegisterQuendalResources();
    const Image f = ShownBox();
    WriteShots(f, "about-box");
    const std::unique_ptr<Image> picture = LoadBitmapResource(kAboutPicture);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), l_.panel.Width());
    ASSERT_EQ(picture->Height(), l_.panel.Height());
    int differing = 0;
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            const Point at{l_.panel.left + x, l_.panel.top + y};
            const Colour p = picture->GetPixel(x, y);
            // The rounded corners let the screen show; the rest is the picture, except where the
            // icon and the version line are written.
            if (p == kAboutKeyColour) {
                EXPECT_EQ(f.GetPixel(at.x, at.y), kScreen) << x << ", " << y;
            } else if (!l_.icon.Contains(at.x, at.y) &&
                       !Rect{l_.text.left - 1, l_.text.top - 1, l_.text.right, l_.text.bottom}
                            .Contains(at.x, at.y)) {
                differing += f.GetPixel(at.x, at.y) != p;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(f.GetPixel(l_.panel.left, l_.panel.top), kScreen);
    EXPECT_EQ(f.GetPixel(l_.panel.left - 1, l_.panel.top + 20), kScreen);
    ExpectVersionLine(f, l_);
    // The icon is drawn: its area is not the felt it lies on.
    int iconPixels = 0;
    for (int y = l_.icon.top; y < l_.icon.bottom; ++y)
        for (int x = l_.icon.left; x < l_.icon.right; ++x)
            iconPixels +=
                f.GetPixel(x, y) != picture->GetPixel(x - l_.panel.left, y - l_.panel.top);
    EXPECT_GT(iconPixels, 200);
}

TEST_F(AboutPicture, WithoutItsPictureThePlainPanelInTheSameColoursShows) {
    // No resources at all, then a picture of another size (which would not fit the layout).
    testsupport::SyntheticResources wrongSize;
    wrongSize.Add(kAboutPicture, testsupport::Solid(100, 50, Rgb(255, 0, 255)));
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "wrong size" : "missing");
        if (registered) wrongSize.Register();
        const Image f = ShownBox();
        EXPECT_EQ(f.GetPixel(l_.panel.left + 1, l_.panel.top + 10), kAboutRimColour);
        EXPECT_EQ(f.GetPixel(l_.panel.left + 6, l_.panel.bottom - 6), kAboutFeltColour);
        EXPECT_EQ(f.GetPixel(l_.panel.left, l_.panel.top), kScreen);
        int stray = 0;
        for (int y = l_.panel.top; y < l_.panel.bottom; ++y)
            for (int x = l_.panel.left; x < l_.panel.right; ++x)
                stray += f.GetPixel(x, y) == Rgb(255, 0, 255);
        EXPECT_EQ(stray, 0);
        ExpectVersionLine(f, l_);
    }
}

}  // namespace
}  // namespace quendal::app::test
