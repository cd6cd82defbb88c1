/*
 * Checks the pair of label fonts, the scope object that prepares a draw context for text, and the
 * formatter for money amounts. A LabelFonts gives null from its getters until Create has
 * succeeded, so the style test creates the fonts first. The style is tried on a context over a
 * small in-memory image, with no window involved.
 */
#include "gfx/text.h"

#include <gtest/gtest.h>

#include "platform/draw_context.h"
#include "platform/image.h"

namespace quendal {
namespace {

TEST(LabelFonts, OneTypefaceAtCellHeightTwelveRegularAndBold) {
    LabelFonts fonts;
    EXPECT_EQ(fonts.Regular(), nullptr);
    EXPECT_EQ(fonts.Bold(), nullptr);
    ASSERT_TRUE(fonts.Create());
    const platform::Font* regular = fonts.Regular();
    const platform::Font* bold = fonts.Bold();
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(fonts.Get(false), regular);
    EXPECT_EQ(fonts.Get(true), bold);
    for (const platform::Font* font : {regular, bold}) {
        EXPECT_EQ(font->Desc().face, L"Verdana");
        EXPECT_EQ(font->Desc().height, 12);
        EXPECT_EQ(font->Desc().charset, 0);
        EXPECT_EQ(font->Desc().pitchAndFamily, 0x20);
        EXPECT_EQ(font->CellHeight(), 12);
    }
    EXPECT_EQ(regular->Desc().weight, 400);
    EXPECT_EQ(bold->Desc().weight, 700);
    EXPECT_FALSE(regular->IsBold());
    EXPECT_TRUE(bold->IsBold());
    // Each owner has a pair of its own: nothing is shared behind the owners' backs.
    LabelFonts other;
    // The first owner has its fonts by now, so a null here shows that creating one pair does not
    // fill another.
    EXPECT_EQ(other.Get(true), nullptr);
    ASSERT_TRUE(other.Create());
    EXPECT_NE(other.Bold(), bold);
    EXPECT_NE(other.Regular(), regular);
}

TEST(TextStyle, SelectsTransparentTextAndPutsEverythingBack) {
    LabelFonts fonts;
    ASSERT_TRUE(fonts.Create());
    platform::Image image(20, 20);
    platform::DrawContext dc = platform::DrawContext::ForImage(image);
    // A colour set beforehand, so the check after the scope can tell a true restore from a reset
    // to some default.
    dc.SetTextColour(0x010203);
    {
        TextStyle style(dc, fonts.Bold(), 0x808080);
        EXPECT_EQ(dc.SelectedFont(), fonts.Bold());
        EXPECT_EQ(dc.TextColour(), 0x808080u);
        EXPECT_EQ(dc.GetBackgroundMode(), platform::BackgroundMode::Transparent);
    }
    EXPECT_EQ(dc.SelectedFont(), nullptr);
    EXPECT_EQ(dc.TextColour(), 0x010203u);
    EXPECT_EQ(dc.GetBackgroundMode(), platform::BackgroundMode::Opaque);
}

// Digits are not grouped, even at the largest int32_t, and the minus sign follows the dollar sign:
// -5 gives $-5.
TEST(FormatAmount, DollarSignAndPlainDecimal) {
    struct Case {
        int32_t amount;
        const wchar_t* text;
    } cases[] = {{0, L"$0"},
                 {20, L"$20"},
                 {1234567, L"$1234567"},
                 {2147483647, L"$2147483647"},
                 {-5, L"$-5"}};
    for (const Case& c : cases) EXPECT_EQ(FormatAmount(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace quendal
