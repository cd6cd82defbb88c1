/*
 * Checks drawing pixel by pixel: painting clipped to the invalid region, copies between images,
 * bitmap resources and refused image sizes. The copy tests draw through a DrawContext over an
 * in-memory image and compare the result with values worked out from the source. Where the
 * position of a pixel matters, the source comes from Pattern, so a shift by one pixel shows up.
 * The paint test needs a window from Harness, where invalid areas are only collected until Run
 * works through the queue.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/draw_context.h"
#include "platform/image.h"
#include "platform/region.h"
#include "platform/resource_entry.h"
#include "platform/resources.h"
#include "test_waves.h"

namespace quendal::platform::test {
namespace {

// An image whose every pixel is different: pixel (x, y) = x + 256 * y + base.
Image Pattern(int w, int h, Colour base = 0x010000) {
    // The pixels differ only up to 256 columns: at x = 256, y = 0 the value would equal that of x
    // = 0, y = 1. The default base keeps them apart from the zeros of a new image.
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, base + Colour(x) + Colour(y) * 256);
    }
    return img;
}

TEST(Paint, PaintAfterInvalidationIsClippedToWhatWasInvalid) {
    Harness h([](Window& w, uint32_t m, WParam, LParam) -> LResult {
        // The harness takes -1 as a request for default processing, so only painting is handled
        // here.
        if (m != WM_PAINT) return -1;
        DrawContext dc = w.BeginPaint();
        dc.FillRect({0, 0, 240, 320}, 0x00FF00);  // tries to paint everything
        w.EndPaint(dc);
        return 0;
    });
    // Start from a known picture, drawn outside painting.
    DrawContext dc = h.window->GetDC();
    // Creating the window already painted it green, so it is blackened again; green found later
    // must come from the run.
    dc.FillRect({0, 0, 240, 320}, 0x000000);
    h.window->ReleaseDC(dc);
    // Two overlapping requests and one apart; none erases anything by itself.
    h.window->Invalidate({10, 10, 50, 30});
    h.window->Invalidate({40, 20, 60, 40});
    h.window->Invalidate({200, 300, 300, 400});  // partly outside: cut to the window
    // Still black, since invalidating records the area and paints nothing.
    EXPECT_EQ(h.window->Framebuffer().GetPixel(10, 10), 0x000000u);
    // An empty script still lets the waiting paint through before the loop ends.
    EXPECT_EQ(h.Run(""), 0);
    Region expected;
    expected.Add({10, 10, 50, 30});
    expected.Add({40, 20, 60, 40});
    expected.Add({200, 300, 240, 320});
    const Image& fb = h.window->Framebuffer();
    int painted = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            const Colour want = expected.Contains(x, y) ? 0x00FF00 : 0x000000;
            ASSERT_EQ(fb.GetPixel(x, y), want) << x << "," << y;
            painted += want != 0;
        }
    }
    // The first two rectangles share the 10 by 10 square from (40, 20) to (50, 30), which counts
    // once; the third is cut to 40 by 20. That makes 800 + 400 - 100 + 800 = 1900 pixels.
    EXPECT_EQ(painted, 40 * 20 + 20 * 20 - 10 * 10 + 40 * 20);
    EXPECT_EQ(h.backend->Screen(), fb);
    EXPECT_EQ(h.Messages(WM_PAINT).size(), 2u);  // the first paint, and one for all three
}

TEST(Paint, OverlappingInvalidationsAreKeptAsDisjointPieces) {
    // Overlapping requests are kept as disjoint pieces: each pixel is drawn once.
    Region r;
    r.Add({0, 0, 20, 20});
    r.Add({10, 10, 30, 30});
    // Lies wholly inside the first rectangle, so it must add no area: the total stays at 700.
    r.Add({5, 5, 15, 15});
    int covered = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            int hits = 0;
            for (const Rect& piece : r.Rects()) hits += piece.Contains(x, y);
            ASSERT_LE(hits, 1);
            covered += hits;
        }
    }
    EXPECT_EQ(covered, 400 + 400 - 100);
}

TEST(Copies, PlainPartialAndClippedAtTheEdges) {
    const Image src = Pattern(8, 6);
    Image dst(10, 10);
    DrawContext dc = DrawContext::ForImage(dst);
    dc.Copy(-2, 7, src);  // hangs off the left and the bottom
    dc.Copy(5, 0, 3, 2, src, 4, 3);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            Colour want = 0;
            // Starting at -2 hides the first two source columns, and starting at 7 leaves room for
            // three of the six rows. So (0, 7) shows source pixel (2, 0).
            if (x < 6 && y >= 7) want = src.GetPixel(x + 2, y - 7);
            // Checked second because this copy was drawn second; pixels outside both copies must
            // keep their zero.
            if (x >= 5 && x < 8 && y < 2) want = src.GetPixel(x - 5 + 4, y + 3);
            ASSERT_EQ(dst.GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(Copies, MovableOriginShiftsEveryOperation) {
    const Image src = Pattern(4, 4);
    Image dst(20, 20);
    DrawContext dc = DrawContext::ForImage(dst);
    // SetOrigin answers with the origin it replaces, which lets a caller put it back later.
    EXPECT_EQ(dc.SetOrigin(-10, -5), (Point{0, 0}));
    dc.Copy(12, 7, src);  // window coordinates (12, 7) land at (2, 2) of the image
    dc.FillRect({10, 5, 11, 6}, 0x123456);
    EXPECT_EQ(dst.GetPixel(2, 2), src.GetPixel(0, 0));
    EXPECT_EQ(dst.GetPixel(5, 5), src.GetPixel(3, 3));
    EXPECT_EQ(dst.GetPixel(0, 0), 0x123456u);
    // Reading is shifted like drawing, so the same window coordinates find the pixel again.
    EXPECT_EQ(dc.GetPixel(12, 7), src.GetPixel(0, 0));
    EXPECT_EQ(dc.SetOrigin(0, 0), (Point{-10, -5}));
}

TEST(Copies, TransparentWithAbsentKeyEqualsPlainCopy) {
    const Image src = Pattern(16, 12);
    // The source colours run from 0x010000 to 0x010B0F, so none of these keys occurs in it.
    const Colour keys[] = {0x143910, 0x2E571A, 0x6699CC, 0x0000FF, 0x000000};
    for (const Colour key : keys) {
        Image plain = Pattern(30, 30, 0x800000);
        // Both targets start out equal, so any difference at the end comes from the way of
        // copying.
        Image keyed = plain;
        DrawContext a = DrawContext::ForImage(plain);
        DrawContext b = DrawContext::ForImage(keyed);
        a.Copy(7, 9, 16, 12, src, 0, 0);
        b.CopyTransparent(7, 9, 16, 12, src, 0, 0, key);
        EXPECT_EQ(plain, keyed) << std::hex << key;
    }
}

TEST(Copies, TransparentLeavesKeyPixelsExactlyAndOnlyExactMatches) {
    Image src(3, 1);
    src.SetPixel(0, 0, 0x143910);  // the key
    src.SetPixel(1, 0, 0x143911);  // one step away: shown
    // This one differs in the highest byte and the one before it in the lowest, so a comparison
    // that ignored either would fail.
    src.SetPixel(2, 0, 0x153910);
    Image dst(3, 1);
    dst.Fill(0xABCDEF);
    DrawContext dc = DrawContext::ForImage(dst);
    dc.CopyTransparent(0, 0, 3, 1, src, 0, 0, 0x143910);
    // The key pixel is skipped, so the fill colour stays.
    EXPECT_EQ(dst.GetPixel(0, 0), 0xABCDEFu);
    EXPECT_EQ(dst.GetPixel(1, 0), 0x143911u);
    EXPECT_EQ(dst.GetPixel(2, 0), 0x153910u);
}

TEST(Copies, XorAndAndComposeLikeAMaskedCopy) {
    // image ^ dst, then & mask, then ^ image: the old way of drawing with a key colour.
    Image src(2, 1);
    src.SetPixel(0, 0, 0x0000FF);  // key
    src.SetPixel(1, 0, 0x336699);
    Image mask(2, 1);
    mask.SetPixel(0, 0, 0xFFFFFF);
    mask.SetPixel(1, 0, 0x000000);
    Image dst(2, 1);
    dst.Fill(0x102030);
    DrawContext dc = DrawContext::ForImage(dst);
    // For the key pixel, 0x0000FF ^ 0x102030 = 0x1020CF; the white mask keeps it, and the second
    // Xor returns 0x102030. For the other, the black mask clears 0x2346A9 to 0, and the second Xor
    // leaves the plain source colour 0x336699.
    dc.Copy(0, 0, 2, 1, src, 0, 0, RasterOp::Xor);
    dc.Copy(0, 0, 2, 1, mask, 0, 0, RasterOp::And);
    dc.Copy(0, 0, 2, 1, src, 0, 0, RasterOp::Xor);
    EXPECT_EQ(dst.GetPixel(0, 0), 0x102030u);
    EXPECT_EQ(dst.GetPixel(1, 0), 0x336699u);
}

TEST(Copies, StretchedIsNearestNeighbour) {
    const Image src = Pattern(4, 4);
    Image dst(8, 2);
    DrawContext dc = DrawContext::ForImage(dst);
    dc.CopyStretched(0, 0, 8, 2, src, 0, 0, 4, 4);  // twice as wide, half as high
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Each target pixel takes one source pixel, with no blending: x = 5 reads column 2,
            // and y = 1 reads row 2.
            ASSERT_EQ(dst.GetPixel(x, y), src.GetPixel(x / 2, y * 2)) << x << "," << y;
        }
    }
    // A panel squeezed to 15 of its 170 rows, as a roll-down draws it.
    Image panel = Pattern(2, 170);
    Image out(2, 15);
    DrawContext oc = DrawContext::ForImage(out);
    oc.CopyStretched(0, 0, 2, 15, panel, 0, 0, 2, 170);
    // The source row is rounded down: row 1 reads 170 / 15 = 11, and row 14 reads 2380 / 15 = 158.
    for (int y = 0; y < 15; ++y) EXPECT_EQ(out.GetPixel(0, y), panel.GetPixel(0, y * 170 / 15));
}

TEST(Copies, CopyWithinOneImageOverlappingDownwards) {
    Image img = Pattern(4, 6);
    const Image before = img;
    DrawContext dc = DrawContext::ForImage(img);
    // Rows 0 to 3 go to rows 2 to 5 of the same image. Copying from the top down would overwrite
    // row 2 before it is read, and row 4 would end up with row 0.
    dc.CopyFrom(0, 2, 4, 4, dc, 0, 0);
    for (int y = 2; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) ASSERT_EQ(img.GetPixel(x, y), before.GetPixel(x, y - 2));
    }
}

TEST(Resources, BitmapsLoadAtTheirSizeWithTheirColoursAndMissingOnesAreMissing) {
    // Two pixels stored R, G, B, 0: red and (16, 57, 20).
    static const unsigned char pixels[] = {255, 0, 0, 0, 16, 57, 20, 0};
    const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 80);
    ScopedResources resources({{149, ResourceKind::Bitmap, 2, 1, pixels, sizeof pixels},
                               {150, ResourceKind::Bitmap, 2, 2, pixels, sizeof pixels},
                               {151, ResourceKind::Wave, 0, 0, wave.data(), wave.size()}});
    const std::unique_ptr<Image> img = LoadBitmapResource(149);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width(), 2);
    EXPECT_EQ(img->Height(), 1);
    // A Colour keeps red in its lowest byte, so the stored bytes 16, 57, 20 become 0x143910.
    EXPECT_EQ(img->GetPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(img->GetPixel(1, 0), 0x143910u);
    // Two by two pixels at 4 bytes each need 16 bytes, and only 8 are given.
    EXPECT_EQ(LoadBitmapResource(150), nullptr);  // data shorter than its size
    EXPECT_EQ(LoadBitmapResource(151), nullptr);  // a wave, not a bitmap
    EXPECT_EQ(LoadBitmapResource(104), nullptr);  // no such resource
    WaveInfo info;
    EXPECT_TRUE(LoadWaveResource(151, info));
    // The kind is checked in both directions: a bitmap is not accepted as a wave either.
    EXPECT_FALSE(LoadWaveResource(149, info));
}

TEST(Images, SizesThatCannotBeMadeAreRefused) {
    EXPECT_EQ(Image::Create(0, 10), nullptr);
    EXPECT_EQ(Image::Create(10, -1), nullptr);
    // Each side is positive, but together they ask for 67108864 pixels, which is over the limit.
    EXPECT_EQ(Image::Create(1 << 13, 1 << 13), nullptr);
    EXPECT_NE(Image::Create(240, 320), nullptr);
}

}  // namespace
}  // namespace quendal::platform::test
