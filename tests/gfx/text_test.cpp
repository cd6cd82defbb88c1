#include "gfx/text.h"

#include <gtest/gtest.h>

#include "platform/draw_context.h"
#include "platform/image.h"

namespace quendal {
namespace {

TEST(LabelFonts, OneTypefaceAtCellHeightTwelveRegularAndBold) {
    EXPECT_EQ(LabelFont(false), nullptr);
    ASSERT_TRUE(CreateLabelFonts());
    const platform::Font* regular = LabelFont(false);
    const platform::Font* bold = LabelFont(true);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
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
    DeleteLabelFonts();
    EXPECT_EQ(LabelFont(false), nullptr);
    EXPECT_EQ(LabelFont(true), nullptr);
}

TEST(TextStyle, SelectsTransparentTextAndPutsEverythingBack) {
    ASSERT_TRUE(CreateLabelFonts());
    platform::Image image(20, 20);
    platform::DrawContext dc = platform::DrawContext::ForImage(image);
    dc.SetTextColour(0x010203);
    {
        TextStyle style(dc, LabelFont(true), 0x808080);
        EXPECT_EQ(dc.SelectedFont(), LabelFont(true));
        EXPECT_EQ(dc.TextColour(), 0x808080u);
        EXPECT_EQ(dc.GetBackgroundMode(), platform::BackgroundMode::Transparent);
    }
    EXPECT_EQ(dc.SelectedFont(), nullptr);
    EXPECT_EQ(dc.TextColour(), 0x010203u);
    EXPECT_EQ(dc.GetBackgroundMode(), platform::BackgroundMode::Opaque);
    DeleteLabelFonts();
}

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
