/*
 * Tests loading, drawing and capturing of bitmaps by comparing pixels with images built in memory.
 * The fixture registers two synthetic resources, and the tests draw onto a plain image or, through
 * a harness, onto a window. Failure differs by operation: a failed load leaves the bitmap empty,
 * while a failed capture or cut leaves the earlier image in place.
 */
#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include "tests/gfx/gfx_harness.h"

namespace quendal {
namespace {

using gfxtest::Crop;
using gfxtest::FirstDifference;
using gfxtest::Pattern;
using gfxtest::Solid;
using platform::DrawContext;
using platform::Image;
using platform::Rect;

constexpr int32_t kSprite = 500;  // 6 x 4, pattern, with key-coloured pixels
constexpr int32_t kOther = 501;   // 3 x 2, solid
constexpr platform::Colour kKey = 0x143910;
constexpr platform::Colour kGround = 0x202020;

// The key colour sits at three corners and at one inner pixel, so both the edges and the interior
// of a keyed copy are exercised.
Image Sprite() {
    Image image = Pattern(6, 4, 0x40);
    image.SetPixel(0, 0, kKey);
    image.SetPixel(5, 0, kKey);
    image.SetPixel(2, 2, kKey);
    image.SetPixel(5, 3, kKey);
    return image;
}

class BitmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources_.Add(kSprite, Sprite());
        resources_.Add(kOther, Solid(3, 2, 0x0000AA));
        resources_.Register();
    }
    // The registration lives outside the fixture, so it is withdrawn here and the next test cannot
    // find resources belonging to this one.
    void TearDown() override { platform::RegisterResources(nullptr, 0); }

    gfxtest::SyntheticResources resources_;
};

TEST_F(BitmapTest, LoadsAtStoredSizeAndReplacesTheImageHeld) {
    Bitmap b;
    EXPECT_FALSE(b.IsLoaded());
    ASSERT_TRUE(b.LoadFromResource(kSprite));
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(*b.GetImage(), Sprite());
    ASSERT_TRUE(b.LoadFromResource(kOther));
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.GetImage()->GetPixel(2, 1), 0x0000AAu);
}

TEST_F(BitmapTest, MissingResourceLeavesItEmptyReportsAndDrawsNothing) {
    Bitmap b;
    // A good image is loaded first to show that the failed load drops it instead of keeping it.
    ASSERT_TRUE(b.LoadFromResource(kSprite));
    EXPECT_FALSE(b.LoadFromResource(999));  // not a resource: reported
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_FALSE(IsLoaded(&b));
    EXPECT_FALSE(IsLoaded(nullptr));

    Image target = Solid(10, 10, kGround);
    // The drawing calls below must be harmless on an empty bitmap, so the target is compared with
    // this copy afterwards.
    const Image before = target;
    DrawContext dc = DrawContext::ForImage(target);
    b.Draw(dc, 0, 0);
    b.DrawPart(dc, 0, 0, 0, 0, 5, 5);
    b.DrawStretched(dc, 0, 0, 10, 10);
    b.DrawTransparent(dc, 0, 0, kKey);
    EXPECT_EQ(target, before);
}

TEST_F(BitmapTest, TransparentDrawingLeavesKeyPixelsUntouched) {
    Bitmap b;
    ASSERT_TRUE(b.LoadFromResource(kSprite));
    Image target = Pattern(12, 8, 0x90);
    const Image before = target;
    DrawContext dc = DrawContext::ForImage(target);
    b.DrawTransparent(dc, 3, 2, kKey);
    const Image sprite = Sprite();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The 6 x 4 sprite drawn at (3, 2) covers x 3 to 8 and y 2 to 5. Its key pixel (0, 0)
            // lands on (3, 2), where the background must show through.
            const bool inside = x >= 3 && x < 9 && y >= 2 && y < 6;
            const bool key = inside && sprite.GetPixel(x - 3, y - 2) == kKey;
            const platform::Colour expected =
                inside && !key ? sprite.GetPixel(x - 3, y - 2) : before.GetPixel(x, y);
            ASSERT_EQ(target.GetPixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

TEST_F(BitmapTest, TransparentDrawingWithAbsentKeyEqualsPlainCopy) {
    Bitmap b;
    ASSERT_TRUE(b.LoadFromResource(kSprite));
    // Colours near the key but not equal to it, and one that occurs nowhere.
    for (const platform::Colour key : {0x143911u, 0x153910u, 0x0000FFu, 0xFFFFFFu}) {
        Image plain = Pattern(12, 8, 0x90);
        // Both targets start as the same pattern, so a difference at the end can only come from
        // the way the sprite was drawn.
        Image keyed = plain;
        DrawContext p = DrawContext::ForImage(plain);
        DrawContext k = DrawContext::ForImage(keyed);
        b.Draw(p, 4, 3);
        b.DrawTransparent(k, 4, 3, key);
        EXPECT_EQ(FirstDifference(keyed, plain), "") << std::hex << key;
    }
}

TEST_F(BitmapTest, PartialAndStretchedCopies) {
    Bitmap b;
    ASSERT_TRUE(b.LoadFromResource(kSprite));
    Image target = Solid(20, 20, kGround);
    DrawContext dc = DrawContext::ForImage(target);
    // Takes 3 x 2 pixels from (2, 1) in the sprite, including the key pixel at (2, 2), which a
    // plain copy must carry over. The two checks after it look just past the right and bottom
    // edges.
    b.DrawPart(dc, 10, 10, 2, 1, 3, 2);
    EXPECT_EQ(FirstDifference(Crop(target, 10, 10, 3, 2), Crop(Sprite(), 2, 1, 3, 2)), "");
    EXPECT_EQ(target.GetPixel(13, 10), kGround);
    EXPECT_EQ(target.GetPixel(10, 12), kGround);

    // Doubled in both directions: every source pixel becomes a 2 x 2 block, key colour included.
    b.DrawStretched(dc, 0, 0, 12, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Halving the target position gives the source pixel: (11, 7) comes from (5, 3), the
            // last one in the sprite.
            ASSERT_EQ(target.GetPixel(x, y), Sprite().GetPixel(x / 2, y / 2)) << x << "," << y;
        }
    }
}

TEST_F(BitmapTest, CaptureFromContextCopiesOrOnlySizes) {
    Image source = Pattern(30, 20, 0x55);
    DrawContext dc = DrawContext::ForImage(source);
    Bitmap b;
    ASSERT_TRUE(b.CaptureFromContext(dc, Rect::FromSize(5, 4, 7, 3), true));
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(FirstDifference(*b.GetImage(), Crop(source, 5, 4, 7, 3)), "");

    Bitmap blank;
    // With false the bitmap gets its size but no pixels from the context, so it reads as 0.
    ASSERT_TRUE(blank.CaptureFromContext(dc, Rect::FromSize(5, 4, 7, 3), false));
    EXPECT_EQ(blank.Width(), 7);
    EXPECT_EQ(blank.GetImage()->GetPixel(0, 0), 0u);

    // No image can be made for an empty rectangle: reported, the old image kept.
    EXPECT_FALSE(b.CaptureFromContext(dc, Rect::FromSize(0, 0, 0, 5), true));
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(FirstDifference(*b.GetImage(), Crop(source, 5, 4, 7, 3)), "");
}

TEST_F(BitmapTest, CaptureFromWindowTakesWhatTheWindowShows) {
    gfxtest::Harness h;
    const Image picture = Pattern(240, 320, 0x33);
    h.Draw([&](DrawContext& dc) { dc.Copy(0, 0, picture); });
    Bitmap b;
    // The rectangle is in window coordinates and ends at (195, 245), inside the 240 x 320 picture,
    // so the whole capture has known pixels.
    ASSERT_TRUE(b.CaptureFromWindow(*h.window, Rect::FromSize(45, 75, 150, 170)));
    EXPECT_EQ(FirstDifference(*b.GetImage(), Crop(picture, 45, 75, 150, 170)), "");
}

TEST_F(BitmapTest, CutFromResourceTakesOnePieceOrLeavesTheTargetAlone) {
    Bitmap piece;
    ASSERT_TRUE(Bitmap::CutFromResource(kSprite, Rect::FromSize(1, 1, 4, 2), piece));
    EXPECT_EQ(piece.Width(), 4);
    EXPECT_EQ(piece.Height(), 2);
    EXPECT_EQ(FirstDifference(*piece.GetImage(), Crop(Sprite(), 1, 1, 4, 2)), "");

    // The piece from the first cut is still held, and a resource that cannot be loaded must not
    // disturb it.
    EXPECT_FALSE(Bitmap::CutFromResource(999, Rect::FromSize(0, 0, 2, 2), piece));
    EXPECT_EQ(piece.Width(), 4);
    EXPECT_EQ(FirstDifference(*piece.GetImage(), Crop(Sprite(), 1, 1, 4, 2)), "");
}

TEST_F(BitmapTest, InvalidateAtMarksTheBitmapsRectangle) {
    gfxtest::Harness h;
    // Clears whatever the new window still had to repaint; otherwise the bounds checked below
    // could include more than the bitmap's rectangle.
    h.window->Validate();
    Bitmap b;
    ASSERT_TRUE(b.LoadFromResource(kSprite));
    b.InvalidateAt(*h.window, 100, 50);
    EXPECT_EQ(h.window->InvalidRegion().Bounds(), Rect::FromSize(100, 50, 6, 4));
}

TEST_F(BitmapTest, ComposeOnWindowCopiesTheFinishedAreaOnly) {
    gfxtest::Harness h;
    const Image picture = Pattern(240, 320, 0x33);
    h.Draw([&](DrawContext& dc) { dc.Copy(0, 0, picture); });
    const Rect area = Rect::FromSize(20, 30, 40, 10);
    ASSERT_TRUE(ComposeOnWindow(*h.window, area, [](DrawContext& memory) {
        // The callback draws in coordinates local to the area, with (0, 0) standing for (20, 30)
        // in the window. The extra parentheses keep the macro from splitting the braces at the
        // comma.
        EXPECT_EQ(memory.TargetSize(), (platform::Size{40, 10}));
        memory.FillRect({0, 0, 40, 10}, 0x00FF00);
    }));
    // The expected screen is the old picture with only the area filled, so a copy that is
    // misplaced or too large shows up as a difference.
    Image expected = picture;
    DrawContext e = DrawContext::ForImage(expected);
    e.FillRect(area, 0x00FF00);
    EXPECT_EQ(FirstDifference(h.Screen(), expected), "");
}

}  // namespace
}  // namespace quendal
