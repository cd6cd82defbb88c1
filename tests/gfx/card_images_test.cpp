/*
 * Holds card drawing to an independent pixel model: the expected face, strip or back is put
 * together from written-out sheet positions and compared with what CardImageSet draws. The first
 * tests register made-up sheets whose pixels encode their origin, so a piece cut one pixel off
 * shows a different colour. The later ones register the program's own sheets and check chosen
 * pieces and the transparent corners. Resources have to be registered before Load, and the fixture
 * clears the registration after each test.
 */
#include "gfx/card_images.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/gfx/gfx_harness.h"

namespace quendal {
namespace {

using gfxtest::Crop;
using gfxtest::FirstDifference;
using platform::Colour;
using platform::DrawContext;
using platform::Image;
using platform::Rect;

// The card sizes and where every piece lies in its sheet, written out class by class.
constexpr int kWidth[10] = {31, 25, 22, 19, 18, 15, 13, 12, 12, 11};
constexpr int kHeight[10] = {43, 35, 31, 26, 25, 21, 18, 17, 16, 15};
// A running sum of kWidth, as the cards stand side by side: 0 + 31 = 31, 31 + 25 = 56, and 167 +
// 11 = 178, the sheet's width. A changed width moves each later left edge.
constexpr int kFrontLeft[10] = {0, 31, 56, 78, 97, 115, 130, 143, 155, 167};
// Several classes share one size of glyph and pip; class 7 uses size 3 and class 8 jumps to 5, so
// size 4 has only a -1 filler in the tables below.
constexpr int kGlyphSize[10] = {0, 1, 1, 2, 2, 2, 3, 3, 5, 5};
constexpr int kPictureSize[10] = {0, 1, 2, 3, 3, 4, 5, 5, 6, 6};
// By glyph size (index 4 is never used).
constexpr int kGlyphTop[6] = {0, 14, 23, 30, -1, 39};
constexpr int kGlyphHeight[6] = {14, 9, 7, 5, -1, 4};
// Twice the cell width, because a cell can be half a pixel wider than a whole number: 37 stands
// for 18.5, and 13 such cells fill 240.5 of the 241 columns.
constexpr int kGlyphCellHalf[6] = {37, 22, 18, 13, -1, 8};
constexpr int kPipTop[6] = {0, 10, 18, 24, -1, 35};
constexpr int kPipWidth[6] = {10, 8, 6, 5, -1, 4};
constexpr int kPipHeight[6] = {10, 8, 6, 6, -1, 4};
// By picture size.
constexpr int kPictureLeft[7] = {0, 30, 54, 75, 92, 106, 117};
constexpr int kPictureWidth[7] = {30, 24, 21, 17, 14, 11, 10};
constexpr int kPictureHeight[7] = {21, 17, 15, 12, 10, 8, 7};
// Pip sheet columns: clubs, spades, diamonds, hearts; suits: hearts, diamonds, clubs, spades.
constexpr int kPipColumn[4] = {3, 2, 0, 1};

const char* const kRankNames[13] = {"A", "K", "Q", "J", "10", "9", "8",
                                    "7", "6", "5", "4", "3",  "2"};

// The three arrays run in parallel, and the tests use the position as well as the id: 0 fronts, 1
// backs, 2 red glyphs, 3 black glyphs, 4 pips, then jacks, queens and kings.
constexpr int32_t kSheets[8] = {124, 126, 128, 130, 132, 134, 136, 138};
constexpr int kSheetWidth[8] = {178, 178, 241, 241, 40, 127, 127, 127};
constexpr int kSheetHeight[8] = {43, 43, 43, 43, 42, 84, 84, 84};
constexpr Colour kTable = 0x0E5A1E;

// Made-up sheets in which every pixel tells where it came from: the sheet's number in the
// blue byte, its row in green, its column in red. Fronts and backs have key-coloured corners.
Colour Origin(int32_t sheet, int x, int y) {
    // The bytes cut nothing off: columns end at 240, rows at 83 and sheet - 100 at 38. Pixel (5,
    // 5) of sheet 126 becomes red 5, green 5, blue 26.
    return platform::Rgb(uint8_t(x), uint8_t(y), uint8_t(sheet - 100));
}

Image MadeUpSheet(int index) {
    const int32_t sheet = kSheets[index];
    Image image(kSheetWidth[index], kSheetHeight[index]);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, Origin(sheet, x, y));
    }
    if (sheet == 124 || sheet == 126) {
        for (int c = 0; c < 10; ++c) {
            const int l = kFrontLeft[c], r = l + kWidth[c] - 1, b = kHeight[c] - 1;
            // Naming std::pair once lets the list's type be deduced for the braces that follow.
            // The top corners get three key pixels each and the bottom ones two, running upwards
            // on the left and sideways on the right.
            for (const auto& [x, y] : {std::pair{l, 0},
                                       {l + 1, 0},
                                       {l, 1},
                                       {r, 0},
                                       {r - 1, 0},
                                       {r, 1},
                                       {l, b},
                                       {l, b - 1},
                                       {r, b},
                                       {r - 1, b}}) {
                image.SetPixel(x, y, kCardKey);
            }
        }
    }
    return image;
}

// Paints piece (sheet, rect) at (x, y) of the model, skipping key pixels when asked.
void ModelPiece(Image& model, const Image& sheet, const Rect& r, int x, int y, bool keyed) {
    for (int j = 0; j < r.Height(); ++j) {
        for (int i = 0; i < r.Width(); ++i) {
            const Colour p = sheet.GetPixel(r.left + i, r.top + j);
            // The model keeps what it had here, which is how the table shows through a corner.
            if (keyed && p == kCardKey) continue;
            model.SetPixel(x + i, y + j, p);
        }
    }
}

class CardImagesTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::RegisterResources(nullptr, 0); }
};

TEST_F(CardImagesTest, ClassesGiveTheirCardSizes) {
    for (int c = 0; c < 10; ++c) {
        const CardImageSet set(c);
        EXPECT_EQ(set.GetCardSize(), (platform::Size{kWidth[c], kHeight[c]})) << c;
    }
    // One past the last class: the object can still be built, but it has an empty size and refuses
    // to load.
    CardImageSet bad(10);
    EXPECT_EQ(bad.GetCardSize(), (platform::Size{0, 0}));
    EXPECT_FALSE(bad.Load());
}

TEST_F(CardImagesTest, GlyphIndexFollowsTheSheetOrder) {
    struct Case {
        int rank, glyph;
    } cases[] = {{0, 0}, {1, 12}, {2, 11}, {3, 10}, {4, 9}, {11, 2}, {12, 1}};
    for (const Case& c : cases) EXPECT_EQ(CardImageSet::GlyphIndex(c.rank), c.glyph) << c.rank;
}

TEST_F(CardImagesTest, EveryCardOfEveryClassIsComposedFromTheRightPieces) {
    gfxtest::SyntheticResources res;
    Image sheets[8] = {Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1),
                       Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1)};
    for (int i = 0; i < 8; ++i) {
        sheets[i] = MadeUpSheet(i);
        res.Add(kSheets[i], sheets[i]);
    }
    res.Register();
    // The largest card, 31 x 43, ends before column 38 and row 48, so some table is left on each
    // side to reveal stray drawing.
    const int x = 7, y = 5;  // where the card goes on a 50 x 60 table
    for (int c = 0; c < 10; ++c) {
        CardImageSet set(c);
        ASSERT_TRUE(set.Load()) << c;
        const int g = kGlyphSize[c], p = kPictureSize[c], w = kWidth[c], h = kHeight[c];
        const Rect front = Rect::FromSize(kFrontLeft[c], 0, w, h);
        const int pw = kPipWidth[g], ph = kPipHeight[g];
        for (int suit = 0; suit < 4; ++suit) {
            const Rect pip = Rect::FromSize(kPipColumn[suit] * pw, kPipTop[g], pw, ph);
            int picLeft = kPictureLeft[p], picWidth = kPictureWidth[p];
            // The two largest classes leave out the picture's first column: class 0 takes 29
            // columns from 1, not 30 from 0.
            if (c <= 1) {
                ++picLeft;
                --picWidth;
            }
            const Rect picture =
                Rect::FromSize(picLeft, suit * kPictureHeight[p], picWidth, kPictureHeight[p]);
            const Image& glyphSheet = sheets[suit < 2 ? 2 : 3];
            for (int rank = 0; rank < 13; ++rank) {
                const int column = rank == 0 ? 0 : 13 - rank;
                // Multiply before halving, or the half pixels get lost: the king at class 0 starts
                // at 12 * 37 / 2 = 222, while 12 * 18 would give 216.
                const Rect glyph = Rect::FromSize(column * kGlyphCellHalf[g] / 2, kGlyphTop[g],
                                                  kGlyphCellHalf[g] / 2, kGlyphHeight[g]);
                Image model = gfxtest::Solid(50, 60, kTable);
                ModelPiece(model, sheets[0], front, x, y, true);
                ModelPiece(model, glyphSheet, glyph, x + 1, y + 1, false);
                // The strip shares only the front and the rank glyph with the face, so the copy is
                // taken before a picture or pip is added.
                Image strip = model;
                // King, queen and jack have the pip at the top right and the picture at the bottom
                // left; the others have the pip at the bottom right. At class 0 the pip's left is
                // 31 - 10 - 2 = 19, and its top is 2 or 43 - 10 - 2 = 31.
                if (rank >= 1 && rank <= 3) {
                    ModelPiece(model, sheets[4], pip, x + w - pw - 2, y + 2, false);
                    const Image& pictures = sheets[rank == 1 ? 7 : rank == 2 ? 6 : 5];
                    ModelPiece(model, pictures, picture, x + 1, y + h - picture.Height() - 2,
                               false);
                } else {
                    ModelPiece(model, sheets[4], pip, x + w - pw - 2, y + h - ph - 2, false);
                }
                ModelPiece(strip, sheets[4], pip, x + 1, y + h - ph - 2, false);

                const Card card{suit, rank, 1};
                Image face = gfxtest::Solid(50, 60, kTable);
                DrawContext fdc = DrawContext::ForImage(face);
                set.DrawFace(fdc, x, y, card);
                // Asserting ends the test at the first wrong card, instead of reporting up to 10 *
                // 4 * 13 = 520 of them.
                ASSERT_EQ(FirstDifference(face, model), "")
                    << "class " << c << " " << kRankNames[rank] << " of suit " << suit;
                Image drawnStrip = gfxtest::Solid(50, 60, kTable);
                DrawContext sdc = DrawContext::ForImage(drawnStrip);
                set.DrawFaceStrip(sdc, x, y, card);
                ASSERT_EQ(FirstDifference(drawnStrip, strip), "")
                    << "strip, class " << c << " " << kRankNames[rank] << " of suit " << suit;
            }
        }
        Image back = gfxtest::Solid(50, 60, kTable);
        DrawContext bdc = DrawContext::ForImage(back);
        set.DrawBack(bdc, x, y);
        Image model = gfxtest::Solid(50, 60, kTable);
        ModelPiece(model, sheets[1], front, x, y, true);
        EXPECT_EQ(FirstDifference(back, model), "") << "back, class " << c;
    }
}

TEST_F(CardImagesTest, LoadStopsAtTheFirstMissingSheet) {
    gfxtest::SyntheticResources res;
    for (int i = 0; i < 8; ++i) {
        if (kSheets[i] != 132) res.Add(kSheets[i], MadeUpSheet(i));
    }
    res.Register();
    CardImageSet set(0);
    EXPECT_FALSE(set.Load());
    // The front and back cut before the missing pip sheet are kept.
    Image target = gfxtest::Solid(40, 50, kTable);
    DrawContext dc = DrawContext::ForImage(target);
    set.DrawBack(dc, 0, 0);
    EXPECT_EQ(target.GetPixel(5, 5), Origin(126, 5, 5));
}

// --- The program's own card sheets

class RealCardsTest : public CardImagesTest {
  protected:
    void SetUp() override { RegisterQuendalResources(); }

    // Asserts that the w x h part of sheet `id` at (sx, sy) lies at (x, y) of `image`.
    static void ExpectPiece(const Image& image, int x, int y, int32_t id, int sx, int sy, int w,
                            int h, const std::string& what) {
        const auto sheet = platform::LoadBitmapResource(id);
        ASSERT_NE(sheet, nullptr) << id;
        EXPECT_EQ(FirstDifference(Crop(image, x, y, w, h), Crop(*sheet, sx, sy, w, h)), "") << what;
    }
};

TEST_F(RealCardsTest, KingOfSpadesAtClassZero) {
    CardImageSet set(0);
    ASSERT_TRUE(set.Load());
    Image table = gfxtest::Solid(100, 100, kTable);
    DrawContext dc = DrawContext::ForImage(table);
    const int x = 20, y = 30;
    set.DrawFace(dc, x, y, Card{3, 1, 1});
    ExpectPiece(table, x + 1, y + 1, 130, 222, 0, 18, 14, "black K");
    ExpectPiece(table, x + 19, y + 2, 132, 10, 0, 10, 10, "spade pip");
    // Spades are the fourth row, 3 * 21 = 63, and the cut starts at column 1 because class 0 skips
    // the first.
    ExpectPiece(table, x + 1, y + 20, 138, 1, 63, 29, 21, "king of spades picture");
}

TEST_F(RealCardsTest, TwoOfHeartsAtClassZero) {
    CardImageSet set(0);
    ASSERT_TRUE(set.Load());
    Image table = gfxtest::Solid(100, 100, kTable);
    DrawContext dc = DrawContext::ForImage(table);
    const int x = 20, y = 30;
    set.DrawFace(dc, x, y, Card{0, 12, 1});
    // The two is in column 1, 37 / 2 = 18 rounded down; the heart pip is in column 3, 3 * 10 = 30.
    ExpectPiece(table, x + 1, y + 1, 128, 18, 0, 18, 14, "red 2");
    ExpectPiece(table, x + 19, y + 31, 132, 30, 0, 10, 10, "heart pip");
}

TEST_F(RealCardsTest, KeyColouredCornersLetTheTableShowThrough) {
    const auto fronts = platform::LoadBitmapResource(124);
    const auto backs = platform::LoadBitmapResource(126);
    ASSERT_NE(fronts, nullptr);
    ASSERT_NE(backs, nullptr);
    const Image table = gfxtest::Pattern(60, 70, 0x21);
    for (int c = 0; c < 10; ++c) {
        CardImageSet set(c);
        ASSERT_TRUE(set.Load()) << c;
        const int w = kWidth[c], h = kHeight[c], x = 9, y = 11;
        for (const bool faceUp : {true, false}) {
            const Image& sheet = faceUp ? *fronts : *backs;
            // The sheet's cards do have key-coloured corners.
            ASSERT_EQ(sheet.GetPixel(kFrontLeft[c], 0), kCardKey) << c;
            ASSERT_EQ(sheet.GetPixel(kFrontLeft[c] + w - 1, h - 1), kCardKey) << c;
            Image drawn = table;
            DrawContext dc = DrawContext::ForImage(drawn);
            if (faceUp) {
                set.DrawFace(dc, x, y, Card{2, 6, 1});
            } else {
                set.DrawBack(dc, x, y);
            }
            int shown = 0;
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    // Looks only where the sheet has the key colour; a glyph or pip laid over such
                    // a pixel would fail here too.
                    if (sheet.GetPixel(kFrontLeft[c] + i, j) != kCardKey) continue;
                    ++shown;
                    ASSERT_EQ(drawn.GetPixel(x + i, y + j), table.GetPixel(x + i, y + j))
                        << "class " << c << " at " << i << "," << j;
                }
            }
            // Guards against a loop that found no key pixels and so compared nothing.
            EXPECT_GE(shown, 4);
            // No key colour reaches the table, and nothing outside the card changes.
            for (int j = 0; j < 70; ++j) {
                for (int i = 0; i < 60; ++i) {
                    ASSERT_NE(drawn.GetPixel(i, j), kCardKey) << c;
                    if (i < x || i >= x + w || j < y || j >= y + h) {
                        ASSERT_EQ(drawn.GetPixel(i, j), table.GetPixel(i, j));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quendal
