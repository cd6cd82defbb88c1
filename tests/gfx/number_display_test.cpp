/*
 * Pins down how an amount is shown in the 130 x 26 field of a panel: centred, over the panel's own
 * pixels, with nothing changed outside. The fixture draws the panel on a window, NumberDisplay
 * draws on top, and the field read back is compared with one built here glyph by glyph. The last
 * test works without the fixture, on a few made-up bitmaps.
 */
#include "gfx/number_display.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/text.h"
#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/gfx/gfx_harness.h"

namespace quendal {
namespace {

using gfxtest::Crop;
using gfxtest::FirstDifference;
using platform::DrawContext;
using platform::Image;

constexpr int32_t kPickerPanel = 223;
constexpr int kPanelX = 45, kPanelY = 86;  // where the picker's panel lies on the window
// Glyph widths of "0" to "9", then "$".
constexpr int kWidths[11] = {11, 7, 11, 11, 10, 11, 10, 10, 11, 10, 11};

class NumberDisplayTest : public ::testing::Test {
  protected:
    // Registration has to come first, since the panel is loaded from it; if that load fails, the
    // test body does not run.
    void SetUp() override {
        RegisterQuendalResources();
        ASSERT_TRUE(panel_.LoadFromResource(kPickerPanel));
        h_.Draw([&](DrawContext& dc) {
            dc.FillRect({0, 0, 240, 320}, 0x102030);
            panel_.Draw(dc, kPanelX, kPanelY);
        });
    }
    void TearDown() override { platform::RegisterResources(nullptr, 0); }

    // The field as it must look: the panel's own pixels, the glyphs of "$amount" side by side
    // from `left`, 3 pixels down.
    Image ExpectedField(const std::wstring& text, int left) const {
        Image field = Crop(*panel_.GetImage(), 8, 10, 130, 26);
        DrawContext dc = DrawContext::ForImage(field);
        for (const wchar_t ch : text) {
            // Takes digits and the dollar sign only: '7' gives index 7 and bitmap 209, and the
            // sign gives 10 and 212.
            const int index = ch == L'$' ? 10 : ch - L'0';
            const auto glyph = platform::LoadBitmapResource(ch == L'$' ? 212 : 202 + index);
            EXPECT_EQ(glyph->Width(), kWidths[index]);
            dc.Copy(left, 3, *glyph);
            left += kWidths[index];
        }
        return field;
    }

    Image Field() const { return Crop(h_.Screen(), kPanelX + 8, kPanelY + 10, 130, 26); }

    gfxtest::Harness h_;
    Bitmap panel_;
};

TEST_F(NumberDisplayTest, AmountsAreCentredInTheField) {
    // The left edge is (130 - width) / 2, rounded down: "$1111" is 11 + 4 * 7 = 39 wide and starts
    // at 91 / 2 = 45.
    struct Case {
        int32_t amount;
        int width;
        int left;
    } cases[] = {
        {0, 22, 54},                                           // "$0"
        {1111, 39, 45}, {2222, 55, 37}, {2147483647, 111, 9},  // the largest amount still fits
        {20, 33, 48},
    };
    // One display serves all the cases, so each Show also has to clear the amount before it.
    NumberDisplay display(&panel_, kPanelX, kPanelY);
    for (const Case& c : cases) {
        EXPECT_EQ(display.TextWidth(c.amount), c.width) << c.amount;
        DrawContext dc = h_.window->GetDC();
        display.Show(dc, c.amount);
        h_.window->ReleaseDC(dc);
        EXPECT_EQ(FirstDifference(Field(), ExpectedField(FormatAmount(c.amount), c.left)), "")
            << c.amount;
    }
}

TEST_F(NumberDisplayTest, ShorterNumberLeavesNoTraceAndNothingOutsideTheFieldChanges) {
    gfxtest::Harness clean;
    clean.Draw([&](DrawContext& dc) {
        dc.FillRect({0, 0, 240, 320}, 0x102030);
        panel_.Draw(dc, kPanelX, kPanelY);
    });
    NumberDisplay display(&panel_, kPanelX, kPanelY);
    DrawContext dc = h_.window->GetDC();
    // A wide amount and then a short one: glyphs fill columns 9 to 119 of the field at first, and
    // only 54 to 75 at the end.
    display.Show(dc, 2147483647);
    display.Show(dc, 5);
    h_.window->ReleaseDC(dc);
    DrawContext cdc = clean.window->GetDC();
    display.Show(cdc, 5);
    clean.window->ReleaseDC(cdc);
    EXPECT_EQ(FirstDifference(h_.Screen(), clean.Screen()), "");

    // Only the 130 x 26 field at (8, 10) of the panel was touched.
    gfxtest::Harness untouched;
    untouched.Draw([&](DrawContext& udc) {
        udc.FillRect({0, 0, 240, 320}, 0x102030);
        panel_.Draw(udc, kPanelX, kPanelY);
        // Built without NumberDisplay, so that the two windows are not merely compared with each
        // other.
        udc.Copy(kPanelX + 8, kPanelY + 10, ExpectedField(L"$5", 54));
    });
    EXPECT_EQ(FirstDifference(h_.Screen(), untouched.Screen()), "");
}

TEST(NumberDisplayMissingGlyph, GlyphThatCannotLoadTakesNoRoom) {
    // Only the dollar sign and the zero exist.
    gfxtest::SyntheticResources res;
    res.Add(212, gfxtest::Solid(11, 20, 0x0000AA));
    res.Add(202, gfxtest::Solid(11, 20, 0x00AA00));
    res.Add(300, gfxtest::Pattern(150, 147, 0x20));
    res.Register();
    Bitmap panel;
    ASSERT_TRUE(panel.LoadFromResource(300));
    NumberDisplay display(&panel, 0, 0);
    EXPECT_EQ(display.TextWidth(101), 22);  // "$", "0"; the ones have no glyph
    Image target(240, 320);
    DrawContext dc = DrawContext::ForImage(target);
    display.Show(dc, 101);
    Image expected = Crop(*panel.GetImage(), 8, 10, 130, 26);
    DrawContext e = DrawContext::ForImage(expected);
    // A width of 22 is centred at (130 - 22) / 2 = 54, and the zero follows at 54 + 11 = 65, as
    // the one between them takes no columns.
    e.FillRect(platform::Rect::FromSize(54, 3, 11, 20), 0x0000AA);
    e.FillRect(platform::Rect::FromSize(65, 3, 11, 20), 0x00AA00);
    EXPECT_EQ(FirstDifference(Crop(target, 8, 10, 130, 26), expected), "");
    // No fixture clears the registration for this test, so it has to do so itself.
    platform::RegisterResources(nullptr, 0);
}

}  // namespace
}  // namespace quendal
