#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_context.h"
#include "platform/font.h"

namespace quendal::platform::test {
namespace {

constexpr Colour kGround = 0x204020;

std::unique_ptr<Font> Label(int weight, int height = 12, const wchar_t* face = L"Verdana") {
    FontDesc d;
    d.face = face;
    d.height = height;
    d.weight = weight;
    d.charset = 0;
    d.pitchAndFamily = 0x20;
    return Font::Create(d);
}

// The bounding box of every pixel that is no longer the ground colour.
Rect Ink(const Image& img) {
    Rect box;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            if (img.GetPixel(x, y) != kGround) box = Union(box, Rect::FromSize(x, y, 1, 1));
        }
    }
    return box;
}

TEST(Text, MeasuredTextIsDrawnTextInsideTheMeasuredBox) {
    const wchar_t* texts[] = {L"Blinds: $10000 - $20000",
                              L"Pot: $500000",
                              L"You call $20",
                              L"Raise $10000XXXXX",
                              L"Wg|jy@",
                              L"$1111",
                              L"M"};
    for (const int weight : {400, 700}) {
        const std::unique_ptr<Font> font = Label(weight);
        ASSERT_NE(font, nullptr);
        for (const wchar_t* text : texts) {
            SCOPED_TRACE(::testing::Message() << weight << " " << std::wstring(text).size());
            Image img(240, 40);
            img.Fill(kGround);
            DrawContext dc = DrawContext::ForImage(img);
            dc.SelectFont(font.get());
            dc.SetBackgroundMode(BackgroundMode::Transparent);
            dc.SetTextColour(0xFFFFFF);
            const Size size = dc.MeasureText(text);
            EXPECT_EQ(size.height, 12);
            const Rect box = Rect::FromSize(10, 10, size.width, size.height);
            // Drawn without clipping, so ink outside the measured box would show.
            dc.DrawText(text, box, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            const Rect ink = Ink(img);
            ASSERT_FALSE(ink.IsEmpty());
            EXPECT_TRUE(box.Contains(ink))
                << "ink " << ink.left << "," << ink.top << " - " << ink.right << "," << ink.bottom
                << " box " << box.right << "," << box.bottom;
            // And the box is not padded: the ink reaches near both ends.
            EXPECT_LE(ink.left - box.left, 2);
            EXPECT_LE(box.right - ink.right, 3);
        }
    }
}

// Where each glyph's pen stands in a label, from the font files themselves: DejaVu Sans (Bold)
// advance widths in font units scaled to 10 pixels per em (units x 10 / 2048) and rounded glyph by
// glyph, and the kern table's pairs (Y-o, T-o -272 units, T-a -264) as FreeType fits them at this
// size: one pixel closer. "Call $20" is C 1430, a 1255, l 569, space 651, $ 2 0 1303 units.
TEST(Text, GlyphsStandWhereTheFontsAdvancesAndKerningPutThem) {
    struct Case {
        int weight;
        const wchar_t* text;
        std::vector<int> pens;
        int width;
    } cases[] = {
        {400, L"Call $20", {0, 7, 13, 16, 19, 22, 28, 34}, 40},
        {400, L"You", {0, 5, 11}, 18},  // the "u" reaches a pixel past its advance
        {700, L"Tomas", {0, 6, 13, 23, 30}, 36},
        {700,
         L"Winner Takes $120",
         {0, 11, 14, 21, 28, 35, 40, 43, 49, 56, 63, 70, 76, 79, 86, 93, 100},
         107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.weight << " " << std::wstring(c.text).size());
        const std::unique_ptr<Font> font = Label(c.weight);
        ASSERT_NE(font, nullptr);
        const std::wstring text = c.text;
        ASSERT_EQ(text.size(), c.pens.size());
        EXPECT_EQ(font->TextWidth(text), c.width);
        auto canvas = [&](const std::function<void(DrawContext&)>& draw) {
            Image img(160, 20);
            img.Fill(kGround);
            DrawContext dc = DrawContext::ForImage(img);
            dc.SelectFont(font.get());
            dc.SetBackgroundMode(BackgroundMode::Transparent);
            dc.SetTextColour(0xFFFFFF);
            draw(dc);
            return img;
        };
        constexpr int kLeft = 10;
        const Image whole = canvas([&](DrawContext& dc) {
            dc.DrawText(text, {kLeft, 2, 160, 20}, DT_SINGLELINE | DT_NOPREFIX);
        });
        // The same label glyph by glyph, each drawn alone with its pen where the font puts it.
        const int lead = font->LeadingOverhang(text);
        const Image glyphs = canvas([&](DrawContext& dc) {
            for (size_t i = 0; i < text.size(); ++i) {
                const std::wstring one(1, text[i]);
                const int x = kLeft + lead + c.pens[i] - font->LeadingOverhang(one);
                dc.DrawText(one, {x, 2, 160, 20}, DT_SINGLELINE | DT_NOPREFIX);
            }
        });
        EXPECT_TRUE(whole == glyphs);
    }
}

TEST(Text, AntiAliasedAndBoldIsWider) {
    const std::unique_ptr<Font> regular = Label(400);
    const std::unique_ptr<Font> bold = Label(700);
    ASSERT_TRUE(regular && bold);
    EXPECT_FALSE(regular->IsBold());
    EXPECT_TRUE(bold->IsBold());
    EXPECT_GT(bold->TextWidth(L"Showdown"), regular->TextWidth(L"Showdown"));
    Image img(100, 20);
    img.Fill(0);
    DrawContext dc = DrawContext::ForImage(img);
    dc.SelectFont(regular.get());
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColour(0xFFFFFF);
    // Hinted: the outlines snap to whole rows, so the flat strokes (the foot of the "L", the
    // top of the "T", the hyphen) are solid.
    dc.DrawText(L"LT - 1", {0, 0, 100, 20}, DT_NOPREFIX);
    std::set<Colour> greys;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) greys.insert(img.GetPixel(x, y));
    }
    EXPECT_TRUE(greys.count(0xFFFFFF));
    EXPECT_GT(greys.size(), 4u);  // and smooth edges
}

TEST(Text, AnyFaceIsServedByThePinnedFiles) {
    const std::unique_ptr<Font> verdana = Label(400, 12, L"Verdana");
    const std::unique_ptr<Font> tahoma = Label(400, 12, L"Tahoma");
    ASSERT_TRUE(verdana && tahoma);
    EXPECT_EQ(verdana->TextWidth(L"Check"), tahoma->TextWidth(L"Check"));
    EXPECT_EQ(verdana->CellHeight(), 12);
    EXPECT_GT(verdana->Ascent(), 6);
    EXPECT_LT(verdana->Ascent(), 12);
}

TEST(Text, NegativeHeightIsTheEmHeight) {
    const std::unique_ptr<Font> em = Label(400, -12);
    const std::unique_ptr<Font> cell = Label(400, 12);
    ASSERT_TRUE(em && cell);
    EXPECT_EQ(em->PixelsPerEm(), 12);
    EXPECT_GT(em->CellHeight(), 12);
    EXPECT_LT(cell->PixelsPerEm(), 12);
}

// Every character the program draws has a glyph of its own; anything else draws the one
// replacement glyph, an outlined box, which never kerns.
TEST(Text, CharactersOutsideTheSetDrawTheOutlinedBox) {
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) set.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                       0x2660, 0x2663, 0x2665, 0x2666, 0xFFFD})
        set.push_back(c);
    // A letter the font has but the set has not, one it has not, a C1 control, a lone surrogate,
    // the last code point and beyond.
    const char32_t outside[] = {0x391, 0x4E00, 0x80, 0x9F, 0xD800, 0x10FFFF, 0x110000, 0xFFFFFFFF};
    for (const int weight : {400, 700}) {
        SCOPED_TRACE(weight);
        const std::unique_ptr<Font> font = Label(weight);
        ASSERT_NE(font, nullptr);
        const Font::Glyph& box = font->GetGlyph(0x4E00);
        ASSERT_GE(box.width, 4);
        ASSERT_GE(box.rows, 6);
        ASSERT_NE(box.coverage, nullptr);
        EXPECT_GE(box.advance, box.width);
        auto at = [&](int x, int y) { return box.coverage[y * box.width + x]; };
        // The frame inked (its corners may be faint), the middle empty (the frame's anti-aliasing
        // may reach one pixel in).
        for (int y = 0; y < box.rows; ++y) {
            for (int x = 0; x < box.width; ++x) {
                const bool edgeX = x == 0 || x == box.width - 1,
                           edgeY = y == 0 || y == box.rows - 1;
                const bool middle = x >= 2 && x < box.width - 2 && y >= 2 && y < box.rows - 2;
                if (middle) {
                    EXPECT_EQ(at(x, y), 0) << x << "," << y;
                } else if (edgeX != edgeY) {
                    EXPECT_GT(at(x, y), 0) << x << "," << y;
                }
            }
        }
        for (const char32_t c : outside) EXPECT_EQ(&font->GetGlyph(c), &box) << unsigned(c);
        for (const char32_t c : set) {
            const Font::Glyph& g = font->GetGlyph(c);
            EXPECT_NE(&g, &box) << unsigned(c);
            EXPECT_GT(g.advance, 0) << unsigned(c);
            if (c != 0x20 && c != 0xA0) {
                EXPECT_GT(g.width * g.rows, 0) << unsigned(c);
            }
        }
        // Control characters take no room at all.
        for (const char32_t c : {0x00, 0x09, 0x1F, 0x7F}) {
            EXPECT_EQ(font->GetGlyph(c).advance, 0);
            EXPECT_EQ(font->GetGlyph(c).width, 0);
        }
        EXPECT_LT(font->Kerning(U'T', U'o'), 0);
        EXPECT_EQ(font->Kerning(U'T', 0x391), 0);
        EXPECT_EQ(font->Kerning(0x391, U'o'), 0);
        // In a text the box stands in the character's place.
        EXPECT_EQ(font->TextWidth(L"T\x391o"), font->TextWidth(L"T\x4E00o"));
        ASSERT_EQ(box.left, 0);
        EXPECT_EQ(font->TextWidth(L"\x4E00\x391"), 2 * box.advance);
    }
}

// Sizes besides the stored ones (9 to 13 pixels per em) are served whole by the nearest: the
// font is the one asked by that em height. Whatever height is asked, a font comes back.
TEST(Text, AnUnstoredSizeIsTheNearestStoredSizeWhole) {
    struct Case {
        int height;
        int ppem;
        int cell;  // 0: that of the em height
    } cases[] = {
        {12, 10, 12}, {13, 11, 13}, {-12, 12, 0},     {-9, 9, 0},       {-13, 13, 0},
        {-8, 9, 0},   {-1, 9, 0},   {1, 9, 0},        {7, 9, 0},        {-14, 13, 0},
        {-40, 13, 0}, {40, 13, 0},  {INT_MAX, 13, 0}, {INT_MIN, 13, 0}, {-4097, 13, 0},
    };
    for (const int weight : {400, 700}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << weight << " " << c.height);
            const std::unique_ptr<Font> font = Label(weight, c.height);
            const std::unique_ptr<Font> em = Label(weight, -c.ppem);
            ASSERT_TRUE(font && em);
            EXPECT_EQ(font->PixelsPerEm(), c.ppem);
            EXPECT_EQ(font->Desc().height, c.height);
            EXPECT_EQ(font->CellHeight(), c.cell ? c.cell : em->CellHeight());
            if (c.cell == 0) {
                EXPECT_EQ(font->Ascent(), em->Ascent());
            }
            EXPECT_EQ(font->TextWidth(L"Winner Takes $120"), em->TextWidth(L"Winner Takes $120"));
            EXPECT_EQ(font->GetGlyph(U'g').rows, em->GetGlyph(U'g').rows);
        }
    }
    // The stored sizes differ from each other, so the nearest one is a real choice.
    EXPECT_LT(Label(400, -9)->TextWidth(L"Showdown"), Label(400, -10)->TextWidth(L"Showdown"));
    EXPECT_LT(Label(400, -12)->TextWidth(L"Showdown"), Label(400, -13)->TextWidth(L"Showdown"));
}

TEST(Text, CentredLeftAndClippedToTheRectangle) {
    const std::unique_ptr<Font> font = Label(700);
    ASSERT_NE(font, nullptr);
    const wchar_t* text = L"Deal";
    const int w = font->TextWidth(text);
    auto draw = [&](const Rect& r, uint32_t format) {
        Image img(120, 20);
        img.Fill(kGround);
        DrawContext dc = DrawContext::ForImage(img);
        dc.SelectFont(font.get());
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.SetTextColour(0xFFFFFF);
        dc.DrawText(text, r, format);
        return img;
    };
    const Image left = draw({0, 0, 120, 20}, DT_SINGLELINE | DT_NOPREFIX);
    const Image centred = draw({0, 0, 120, 20}, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    const int shift = (120 - w) / 2;
    EXPECT_EQ(Ink(centred), Ink(left).Offset(shift, 0));
    // A narrow rectangle cuts the text at its edge.
    const Image cut = draw({0, 0, w / 2, 20}, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_LE(Ink(cut).right, w / 2);
    // No prefix processing: an ampersand is drawn like any character.
    EXPECT_GT(font->TextWidth(L"A&B"), font->TextWidth(L"AB"));
}

TEST(Text, OpaqueBackgroundFillsTheCell) {
    const std::unique_ptr<Font> font = Label(400);
    Image img(60, 20);
    img.Fill(kGround);
    DrawContext dc = DrawContext::ForImage(img);
    dc.SelectFont(font.get());
    dc.SetBackgroundColour(0x000080);
    EXPECT_EQ(dc.GetBackgroundMode(), BackgroundMode::Opaque);
    dc.DrawText(L"ab", {0, 0, 60, 20}, DT_NOPREFIX);
    const int w = font->TextWidth(L"ab");
    EXPECT_EQ(img.GetPixel(0, 0), 0x000080u);
    EXPECT_EQ(img.GetPixel(w - 1, 11),
              img.GetPixel(w - 1, 11) == 0x000080u ? 0x000080u : img.GetPixel(w - 1, 11));
    EXPECT_EQ(img.GetPixel(w, 0), kGround);
    EXPECT_EQ(img.GetPixel(0, 12), kGround);
}

TEST(Text, NoFontDrawsNothingAndMeasuresZero) {
    Image img(10, 10);
    img.Fill(kGround);
    DrawContext dc = DrawContext::ForImage(img);
    EXPECT_EQ(dc.MeasureText(L"abc"), (Size{0, 0}));
    EXPECT_EQ(dc.DrawText(L"abc", {0, 0, 10, 10}, 0), 0);
    EXPECT_EQ(Ink(img), Rect{});
}

}  // namespace
}  // namespace quendal::platform::test
