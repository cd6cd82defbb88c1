/*
 * Checks how a sprite button and a group of buttons choose their state, rectangle, hit area and
 * focus, and what they put on the screen. The focus tests write a group's states as a string of
 * letters: Fill builds the group from one string, a single operation runs without a window, and
 * States turns the result back into letters to compare. The drawing tests paint into harness
 * windows and mostly compare the screen with a second window painted afresh or by hand. Both kinds
 * look up pictures by id, so they depend on the made-up bitmaps that the fixture registers before
 * the test body runs.
 */
#include "gfx/sprite_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/text.h"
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

// Looks: four 30 x 12 ones, a small focused and a big normal one, a narrow one for labels, a
// keyed one, and a full-screen background.
constexpr int32_t kFocused = 600, kDisabled = 601, kNormal = 602, kSelected = 603;
constexpr int32_t kSmall = 610, kBig = 611, kNarrow = 620, kWide = 621, kKeyed = 630;
constexpr int32_t kLow = 622;  // 10 x 9: lower than the label font's cell
constexpr int32_t kBackground = 640;
constexpr platform::Colour kKey = 0x0000FF;
// One flat colour for the label looks, so a test can tell text from look by comparing each pixel
// with this value.
constexpr platform::Colour kNarrowColour = 0x303030;

// The key colour appears as a full row and in the top left corner, so a transparent paint has
// holes both inside the look and at its edge.
Image Keyed() {
    Image image = Pattern(30, 12, 0x66);
    for (int x = 0; x < 30; ++x) image.SetPixel(x, 5, kKey);  // a key-coloured stripe
    image.SetPixel(0, 0, kKey);
    return image;
}

// Registers the looks before each test and takes them away after it. Id 999 is deliberately not
// among them, which lets a test ask for a look that cannot be loaded.
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        res_.Add(kFocused, Pattern(30, 12, 0x60));
        res_.Add(kDisabled, Pattern(30, 12, 0x61));
        res_.Add(kNormal, Pattern(30, 12, 0x62));
        res_.Add(kSelected, Pattern(30, 12, 0x63));
        res_.Add(kSmall, Pattern(20, 10, 0x70));
        res_.Add(kBig, Pattern(40, 16, 0x71));
        // 13 pixels high, one more than the label font's 12-pixel cell, so a label fits in height
        // while a long one overhangs the 10-pixel width.
        res_.Add(kNarrow, Solid(10, 13, kNarrowColour));
        res_.Add(kWide, Solid(80, 13, kNarrowColour));
        res_.Add(kLow, Solid(10, 9, kNarrowColour));
        res_.Add(kKeyed, Keyed());
        res_.Add(kBackground, Pattern(240, 320, 0x90));
        res_.Register();
    }
    // TearDown runs before res_ is destroyed, so the registration is dropped while the pictures
    // still exist.
    void TearDown() override { platform::RegisterResources(nullptr, 0); }

    gfxtest::SyntheticResources res_;
};

// States written as letters: H hidden, N normal, F focused, D disabled, S selected.
ButtonState StateOf(char c) {
    // Any letter not listed gives Hidden, so a mistyped letter in a table quietly becomes a hidden
    // button.
    switch (c) {
        case 'N':
            return ButtonState::Normal;
        case 'F':
            return ButtonState::Focused;
        case 'D':
            return ButtonState::Disabled;
        case 'S':
            return ButtonState::Selected;
        default:
            return ButtonState::Hidden;
    }
}

std::string States(const ButtonGroup& g) {
    // Indexed by the numeric value of ButtonState, so the letters must follow the order of the
    // enumerators: Hidden 0, Normal 1, Focused 2, Disabled 3, Selected 4. A change to that order
    // breaks the string comparisons here.
    static const char kLetters[] = "HNFDS";
    std::string s;
    for (int i = 0; i < g.Count(); ++i) s += kLetters[int(g.At(i)->State())];
    return s;
}

// Makes one button for each letter, in list order. "NDF" gives ids 1, 2 and 3 at x 0, 32 and 64;
// the step of 32 keeps the 30-pixel looks apart.
void Fill(ButtonGroup& g, const std::string& states) {
    for (size_t i = 0; i < states.size(); ++i) {
        // Ids start at 1 because the group's queries answer 0 for "no button".
        SpriteButton* b =
            g.AddButton(int32_t(i + 1), int(i) * 32, 0, kFocused, kDisabled, kNormal, kSelected);
        // A button with these looks starts Normal, so the wanted state is set afterwards; with no
        // window there is nothing to mark or redraw.
        b->SetState(StateOf(states[i]), nullptr);
    }
}

// What counts is a look that really loaded, not an id that was given: 999 names no picture and the
// button starts Hidden, although its normal look exists.
TEST_F(ButtonTest, StartsNormalOnlyWithAFocusedOrDisabledLook) {
    struct Case {
        int32_t focused, disabled, normal, selected;
        ButtonState state;
    } cases[] = {
        {kFocused, 0, 0, 0, ButtonState::Normal},
        {0, kDisabled, 0, 0, ButtonState::Normal},
        {kFocused, kDisabled, kNormal, kSelected, ButtonState::Normal},
        {0, 0, kNormal, kSelected, ButtonState::Hidden},
        {999, 0, kNormal, 0, ButtonState::Hidden},  // the focused look is missing
        {0, 0, 0, 0, ButtonState::Hidden},
    };
    for (const Case& c : cases) {
        SpriteButton b(7, 3, 4, c.focused, c.disabled, c.normal, c.selected, L"x");
        EXPECT_EQ(b.State(), c.state) << c.focused << " " << c.disabled;
    }
}

// The size is taken from the current state's look, else from the normal look, else from the
// focused one, and is empty if none exists. The corner stays at the button's position throughout.
TEST_F(ButtonTest, RectangleFollowsTheLookOrFallsBack) {
    // Focused look 20 x 10, normal 40 x 16, no disabled or selected look.
    SpriteButton b(1, 10, 20, kSmall, 0, kBig, 0);
    struct Case {
        ButtonState state;
        Rect rect;
    } cases[] = {
        {ButtonState::Focused, Rect::FromSize(10, 20, 20, 10)},
        {ButtonState::Normal, Rect::FromSize(10, 20, 40, 16)},
        {ButtonState::Disabled, Rect::FromSize(10, 20, 40, 16)},
        {ButtonState::Selected, Rect::FromSize(10, 20, 40, 16)},
        {ButtonState::Hidden, Rect::FromSize(10, 20, 40, 16)},
    };
    for (const Case& c : cases) {
        b.SetState(c.state, nullptr);
        EXPECT_EQ(b.GetRect(), c.rect) << int(c.state);
    }
    // Without a normal look the focused one gives the rectangle, in every state.
    SpriteButton menuItem(2, 0, 83, kSmall, 0, 0, 0);
    EXPECT_EQ(menuItem.GetRect(), Rect::FromSize(0, 83, 20, 10));
    SpriteButton bare(3, 5, 6, 0, 0, 0, 0);
    EXPECT_EQ(bare.GetRect(), (Rect{5, 6, 5, 6}));
    // LookSize, unlike GetRect, does not fall back: a state without a look of its own measures 0 x
    // 0.
    EXPECT_EQ(b.LookSize(ButtonState::Disabled), (platform::Size{0, 0}));
    EXPECT_EQ(b.LookSize(ButtonState::Hidden), (platform::Size{0, 0}));
    EXPECT_EQ(b.LookSize(ButtonState::Normal), (platform::Size{40, 16}));
}

// The right and bottom edges are outside. A 30 x 12 look at (10, 20) covers x 10 to 39 and y 20 to
// 31, so (39, 31) hits while (40, 20) and (10, 32) miss.
TEST_F(ButtonTest, PenHitsNormalFocusedAndSelectedButNeverDisabledOrHidden) {
    SpriteButton b(1, 10, 20, kFocused, kDisabled, kNormal, kSelected);
    struct Case {
        ButtonState state;
        int x, y;
        bool hit;
    } cases[] = {
        {ButtonState::Normal, 10, 20, true},   {ButtonState::Normal, 39, 31, true},
        {ButtonState::Normal, 40, 20, false},  {ButtonState::Normal, 10, 32, false},
        {ButtonState::Normal, 9, 25, false},   {ButtonState::Focused, 25, 25, true},
        {ButtonState::Selected, 25, 25, true}, {ButtonState::Disabled, 25, 25, false},
        {ButtonState::Hidden, 25, 25, false},
    };
    for (const Case& c : cases) {
        b.SetState(c.state, nullptr);
        EXPECT_EQ(b.HitTest(c.x, c.y), c.hit) << int(c.state) << " " << c.x << "," << c.y;
    }

    ButtonGroup g;
    // Button 5 spans x 0 to 29 and buttons 6 and 7 both span 10 to 39, so x 15 lies in all three
    // and x 5 only in the first.
    g.AddButton(5, 0, 0, kFocused, kDisabled, kNormal, kSelected)->SetEnabled(false);
    g.AddButton(6, 10, 0, kFocused, kDisabled, kNormal, kSelected);
    g.AddButton(7, 10, 0, kFocused, kDisabled, kNormal, kSelected);
    EXPECT_EQ(g.HitTest(15, 5), 6);  // overlapping: the first in list order
    EXPECT_EQ(g.HitTest(5, 5), 0);   // only the disabled one lies there
    // Selecting a button does not take it out of the hit test, so 6 still wins over 7, which lies
    // in the same place.
    g.SelectButton(6, nullptr, nullptr, 0, 0);
    EXPECT_EQ(g.HitTest(15, 5), 6);
    EXPECT_EQ(g.SelectedId(), 6);
}

// The search starts beside the focused button, goes round the list and stops at the first Normal
// one; the old holder then becomes Normal. In "NDFSHN" forward goes from index 2 past S and H to
// index 5, and back goes past D to index 0. If the search finds no other candidate, the focus
// stays where it was.
TEST_F(ButtonTest, FocusMovesWrapAndSkipWhatCannotTakeTheFocus) {
    struct Case {
        const char* start;
        const char* next;
        const char* previous;
    } cases[] = {
        {"FNNN", "NFNN", "NNNF"},        // the first focused: back wraps to the last
        {"NNNF", "FNNN", "NNFN"},        // the last focused: forward wraps to the first
        {"NNNN", "FNNN", "NNNF"},        // none focused
        {"NDFSHN", "NDNSHF", "FDNSHN"},  // Disabled, Selected and Hidden skipped
        {"DNFD", "DFND", "DFND"},
        {"SNFN", "SNNF", "SFNN"},
        {"FSNS", "NSFS", "NSFS"},
        {"NFS", "FNS", "FNS"},
        {"FDSH", "FDSH", "FDSH"},  // nothing else can take the focus
        {"DSHF", "DSHF", "DSHF"},
        {"HDS", "HDS", "HDS"},  // nothing can
        {"", "", ""},
    };
    // Each direction gets a group of its own, because a move changes the states that the other one
    // has to start from.
    for (const Case& c : cases) {
        ButtonGroup forward;
        Fill(forward, c.start);
        forward.FocusNext(nullptr, nullptr, 0, 0);
        EXPECT_EQ(States(forward), c.next) << "next from " << c.start;
        ButtonGroup back;
        Fill(back, c.start);
        back.FocusPrevious(nullptr, nullptr, 0, 0);
        EXPECT_EQ(States(back), c.previous) << "previous from " << c.start;
    }
}

// The result is a position in the list counted from 0, not an id, and -1 means that no other
// button lost the focus. In "NSF" with id 2 the button at index 1 takes the focus and the one at
// index 2 loses it, so 2 is returned. In "FFN" both focused buttons are released but only the
// first, index 0, is reported.
TEST_F(ButtonTest, FocusButtonTakesAnyStateAndReportsWhoLostTheFocus) {
    struct Case {
        const char* start;
        int32_t id;
        const char* end;
        int lost;
    } cases[] = {
        {"FDN", 2, "NFN", 0},                          // a Disabled button is focused all the same
        {"NSF", 2, "NFN", 2},                          // and a Selected one
        {"NFN", 99, "NNN", 1},                         // an id nobody has removes the focus
        {"NNN", 3, "NNF", -1}, {"NFN", 2, "NFN", -1},  // already focused: nobody lost it
        {"FFN", 3, "NNF", 0},                          // every other focused button is released
    };
    for (const Case& c : cases) {
        ButtonGroup g;
        Fill(g, c.start);
        EXPECT_EQ(g.FocusButton(c.id, nullptr, nullptr, 0, 0), c.lost) << c.start << " " << c.id;
        EXPECT_EQ(States(g), c.end) << c.start << " " << c.id;
    }
}

// Normal and Focused both count as selectable, and the search runs from one end of the list. From
// "NFD" the first selectable is index 0, which takes the focus; the last is index 1, which has it
// already, so nothing changes.
TEST_F(ButtonTest, FocusFirstAndLastSelectable) {
    struct Case {
        const char* start;
        const char* first;
        const char* last;
    } cases[] = {
        {"DSNN", "DSFN", "DSNF"},
        {"DFN", "DFN", "DNF"},  // first finds the focused one and stops; last moves the focus
        {"NFD", "FND", "NFD"},
        {"DSH", "DSH", "DSH"},
    };
    for (const Case& c : cases) {
        ButtonGroup a;
        Fill(a, c.start);
        a.FocusFirstSelectable(nullptr, nullptr, 0, 0);
        EXPECT_EQ(States(a), c.first) << c.start;
        ButtonGroup b;
        Fill(b, c.start);
        b.FocusLastSelectable(nullptr, nullptr);
        EXPECT_EQ(States(b), c.last) << c.start;
    }
}

// The steps build on each other: each expected string is also the starting point of the next call,
// so their order matters.
TEST_F(ButtonTest, GroupQueriesByIdAndEnabling) {
    ButtonGroup g;
    Fill(g, "NHN");
    EXPECT_EQ(g.Count(), 3);
    EXPECT_EQ(g.FocusedId(), 0);
    EXPECT_EQ(g.SelectedId(), 0);
    // A hidden button and an id that nobody has get the same answer.
    EXPECT_FALSE(g.IsButtonActive(2));
    EXPECT_FALSE(g.IsButtonActive(42));
    g.EnableAll(false);
    EXPECT_EQ(States(g), "DHD");  // Hidden stays Hidden
    EXPECT_FALSE(g.AnyActive());
    // Passing true as the last argument also enables the button: number 3 goes from Disabled back
    // to Normal along with its new text.
    g.SetButtonLabel(3, L"Call $20", true);
    EXPECT_EQ(States(g), "DHN");
    EXPECT_TRUE(g.AnyActive());
    // Fatal, because the next line dereferences the pointer, and GetButtonLabel returns null for
    // an unknown id.
    ASSERT_NE(g.GetButtonLabel(3), nullptr);
    EXPECT_EQ(*g.GetButtonLabel(3), L"Call $20");
    EXPECT_EQ(g.GetButtonLabel(42), nullptr);
    g.SetButtonLabel(1, L"Fold", false);
    EXPECT_EQ(States(g), "DHN");
    g.SetButtonLabel(1, L"", false);
    EXPECT_EQ(*g.GetButtonLabel(1), L"");
    g.EnableButton(1, true);
    // Without a focused button the call changes nothing; button 1 is back to Normal only because
    // of the line before.
    g.SetFocusedState(ButtonState::Selected, nullptr, nullptr, 0, 0);  // nobody focused
    EXPECT_EQ(States(g), "NHN");
    g.FocusButton(3, nullptr, nullptr, 0, 0);
    g.SetFocusedState(ButtonState::Selected, nullptr, nullptr, 0, 0);
    EXPECT_EQ(States(g), "NHS");
    // Deselecting leads to Normal, not back to the Focused state the button had before it was
    // selected.
    g.DeselectButton(3, nullptr, nullptr, 0, 0);
    EXPECT_EQ(States(g), "NHN");
}

// --- Drawing

class ButtonDrawingTest : public ButtonTest {
  protected:
    void SetUp() override {
        // The base class must come first: it registers the resources that background_ is loaded
        // from below.
        ButtonTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no drawing test goes on
        // without its fonts or background.
        ASSERT_TRUE(fonts_.Create());
        ASSERT_TRUE(background_.LoadFromResource(kBackground));
    }

    // The window showing the background with its corner at (ox, oy) (black elsewhere).
    void ShowBackground(gfxtest::Harness& h, int ox, int oy) {
        // The whole window is cleared first because a shifted background leaves part of it
        // uncovered: with the corner at (30, 40) the left 30 columns and the top 40 rows stay
        // black.
        h.Draw([&](DrawContext& dc) {
            dc.FillRect({0, 0, 240, 320}, 0);
            background_.Draw(dc, ox, oy);
        });
    }

    // Buttons and groups are given the address of this object, so it has to outlive them; those
    // made inside a test body are gone before the fixture is.
    LabelFonts fonts_;
    Bitmap background_;
};

TEST_F(ButtonDrawingTest, SetStateRedrawComposesOverTheBackgroundWithoutTraceOfTheOldLook) {
    struct Case {
        ButtonState from, to;
        int ox, oy;
        bool transparent;
        const wchar_t* label;
    } cases[] = {
        {ButtonState::Focused, ButtonState::Normal, 0, 0, false, L""},  // big look to small
        {ButtonState::Normal, ButtonState::Focused, 0, 0, false, L""},
        {ButtonState::Focused, ButtonState::Normal, 30, 40, false, L""},  // panel not at 0, 0
        {ButtonState::Focused, ButtonState::Normal, 30, 40, true, L""},
        {ButtonState::Normal, ButtonState::Focused, -5, 12, true, L"Bet"},
        {ButtonState::Focused, ButtonState::Normal, 0, 0, true, L"Bet"},
        {ButtonState::Focused, ButtonState::Disabled, 0, 0, false, L""},
        {ButtonState::Focused, ButtonState::Hidden, 0, 0, false, L"Bet"},
    };
    for (const Case& c : cases) {
        // Focused: 40 x 16; Normal: the keyed 30 x 12; Disabled: 20 x 10.
        gfxtest::Harness h;
        ShowBackground(h, c.ox, c.oy);
        SpriteButton b(1, 50, 60, kBig, kSmall, kKeyed, 0, c.label, &fonts_);
        if (c.transparent) b.SetTransparent(kKey);
        b.SetState(c.from, nullptr);
        // The old look must really be on the screen, or there would be no trace for the redraw to
        // remove.
        h.Draw([&](DrawContext& dc) { b.Paint(dc, false); });

        // The origin tells the button which part of the background lies under it: with the corner
        // at (30, 40) the button at (50, 60) covers the bitmap from (20, 20), and with (-5, 12)
        // from (55, 48).
        b.SetStateRedraw(c.to, h.window, &background_, c.ox, c.oy);
        EXPECT_EQ(b.State(), c.to);

        // The same button painted in its new state on a fresh background.
        gfxtest::Harness fresh;
        ShowBackground(fresh, c.ox, c.oy);
        fresh.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
        // Comparing the whole screens also covers the area that only the old look occupied. Going
        // from 40 x 16 to 30 x 12, the 10 columns on the right and the 4 rows at the bottom must
        // show the background again.
        EXPECT_EQ(FirstDifference(h.Screen(), fresh.Screen()), "")
            << int(c.from) << "->" << int(c.to) << " origin " << c.ox << "," << c.oy;
    }
}

// The three states share one bitmap, so the label's colour is the only thing that differs between
// them. Old text left under the new would show up as a difference from the fresh window.
TEST_F(ButtonDrawingTest, SetStateRedrawDrawsTheLabelInTheNewStatesColour) {
    const ButtonState from[] = {ButtonState::Normal, ButtonState::Disabled, ButtonState::Focused,
                                ButtonState::Disabled};
    // Read together with the array above, index by index: each pair goes into or out of Disabled,
    // the state that ignores the colour set on the button.
    const ButtonState to[] = {ButtonState::Disabled, ButtonState::Normal, ButtonState::Disabled,
                              ButtonState::Focused};
    for (int i = 0; i < 4; ++i) {
        gfxtest::Harness h;
        ShowBackground(h, 0, 0);
        SpriteButton b(1, 50, 60, kWide, kWide, kWide, 0, L"Call $20", &fonts_);
        b.SetTextColour(0x00FFFF);
        b.SetState(from[i], nullptr);
        h.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
        b.SetStateRedraw(to[i], h.window, &background_, 0, 0);

        gfxtest::Harness fresh;
        ShowBackground(fresh, 0, 0);
        fresh.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
        EXPECT_EQ(FirstDifference(h.Screen(), fresh.Screen()), "")
            << int(from[i]) << "->" << int(to[i]);
    }
}

TEST_F(ButtonDrawingTest, SetStateMarksTheOldAndTheNewLook) {
    // Focused look 40 x 16, normal 20 x 10, both at the button's corner: whichever of the two is
    // the larger one must be marked.
    const ButtonState from[] = {ButtonState::Normal, ButtonState::Focused};
    const ButtonState to[] = {ButtonState::Focused, ButtonState::Normal};
    for (int i = 0; i < 2; ++i) {
        gfxtest::Harness h;
        SpriteButton b(1, 50, 60, kBig, 0, kSmall, 0);
        b.SetState(from[i], nullptr);
        // Empties the invalid region, so that what is measured below comes from SetState alone.
        h.window->Validate();
        b.SetState(to[i], h.window);
        EXPECT_EQ(h.window->InvalidRegion().Bounds(), Rect::FromSize(50, 60, 40, 16))
            << int(from[i]) << "->" << int(to[i]);
    }
}

TEST_F(ButtonDrawingTest, SetStateWithoutBackgroundOnlyMarksBothLooks) {
    gfxtest::Harness h;
    const Image before = h.Screen();
    h.window->Validate();
    SpriteButton b(1, 50, 60, kBig, 0, kSmall, 0);
    // Without a background the button cannot compose the new picture itself, so the state changes
    // at once and the drawing is left to the next paint.
    b.SetStateRedraw(ButtonState::Focused, h.window, nullptr, 0, 0);
    EXPECT_EQ(b.State(), ButtonState::Focused);
    EXPECT_EQ(h.window->InvalidRegion().Bounds(), Rect::FromSize(50, 60, 40, 16));
    // Bounds gives only the outer box of the region; this checks that the button's corner itself
    // is marked.
    EXPECT_TRUE(h.window->InvalidRegion().Contains(50, 60));
    EXPECT_EQ(h.Screen(), before);  // nothing drawn
}

TEST_F(ButtonDrawingTest, TransparentLookLetsTheScreenShowThroughKeyPixels) {
    gfxtest::Harness h;
    ShowBackground(h, 0, 0);
    // The focused look is never painted here. It is given so that the button starts Normal, which
    // is the state that shows the keyed look.
    SpriteButton b(1, 50, 60, kFocused, 0, kKeyed, 0);
    b.SetTransparent(kKey);
    h.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
    const Image keyed = Keyed();
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 30; ++x) {
            const platform::Colour look = keyed.GetPixel(x, y);
            const platform::Colour expected =
                look == kKey ? background_.GetImage()->GetPixel(50 + x, 60 + y) : look;
            // Fatal, so a wrong look stops at its first bad pixel instead of reporting up to 360
            // of them.
            ASSERT_EQ(h.Screen().GetPixel(50 + x, 60 + y), expected) << x << "," << y;
        }
    }
}

// Pixels drawn in exactly `colour` (fully covered by the text).
std::vector<int> PixelsOf(const Image& image, platform::Colour colour) {
    std::vector<int> out;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // A pixel is stored as one number, row by row, so two lists from windows of equal
            // width match only if the same places are inked. On a 240-pixel width, (100, 50)
            // becomes 12100.
            if (image.GetPixel(x, y) == colour) out.push_back(y * image.Width() + x);
        }
    }
    return out;
}

TEST_F(ButtonDrawingTest, LabelIsCentredAndOverhangsANarrowBitmapEqually) {
    // A 10-pixel look at x 100 and an 80-pixel one at x 65 share their centre line (105), so
    // the label's pixels must fall on the same places.
    gfxtest::Harness narrowWindow;
    SpriteButton narrow(1, 100, 50, kNarrow, 0, kNarrow, 0, L"Overhanging", &fonts_);
    narrowWindow.Draw([&](DrawContext& dc) { narrow.Paint(dc, false); });
    gfxtest::Harness wideWindow;
    SpriteButton wide(1, 65, 50, kWide, 0, kWide, 0, L"Overhanging", &fonts_);
    wideWindow.Draw([&](DrawContext& dc) { wide.Paint(dc, false); });

    const std::vector<int> narrowInk = PixelsOf(narrowWindow.Screen(), kLabelColour);
    // Two empty lists would compare equal, so there must be some ink before the comparison means
    // anything.
    ASSERT_FALSE(narrowInk.empty());
    EXPECT_EQ(narrowInk, PixelsOf(wideWindow.Screen(), kLabelColour));

    // Text drawn left and right of the narrow look, by about as much on either side.
    int left = 240, right = -1, top = 320, bottom = -1;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            const platform::Colour p = narrowWindow.Screen().GetPixel(x, y);
            const bool onLook = x >= 100 && x < 110 && y >= 50 && y < 63;
            // Counts anything that is neither look nor black window, so the blended edges of the
            // letters are included, which PixelsOf leaves out.
            if (p != (onLook ? kNarrowColour : 0u)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The look covers columns 100 to 109, so these count the text columns beyond its first and its
    // last one.
    const int overLeft = 100 - left;
    const int overRight = right - 109;
    EXPECT_GT(overLeft, 10);
    EXPECT_GT(overRight, 10);
    // Exact equality is not asked for: halving may round, and letters need not fill their measured
    // box evenly on both sides.
    EXPECT_LE(std::abs(overLeft - overRight), 2);
    // The spare pixel halves to 0, (13 - 12) / 2, so the cell takes rows 50 to 61.
    EXPECT_GE(top, 50);  // vertically within the 13-pixel look, whose cell is 12 high
    EXPECT_LT(bottom, 63);
}

TEST_F(ButtonDrawingTest, LabelBoxIsCentredWithHalvesRoundedDown) {
    // The label's box lies at (x + (look width - w) / 2, y + (look height - h) / 2), halves
    // rounded toward minus infinity, also when the label is wider or taller than the look.
    struct Case {
        int32_t look;
        int lookWidth, lookHeight;
        const wchar_t* label;
    } cases[] = {
        {kNarrow, 10, 13, L"Overhanging"},
        {kNarrow, 10, 13, L"Overhanging!"},
        {kNarrow, 10, 13, L"Bet"},
        {kNarrow, 10, 13, L"Call"},
        {kLow, 10, 9, L"Bet"},
        {kLow, 10, 9, L"Call"},
        {kWide, 80, 13, L"Call $20"},
        {kWide, 80, 13, L"Raise $120"},
    };
    bool oddOverhang = false, oddHeight = false;
    for (const Case& c : cases) {
        gfxtest::Harness drawn;
        SpriteButton b(1, 100, 50, c.look, 0, c.look, 0, c.label, &fonts_);
        drawn.Draw([&](DrawContext& dc) { b.Paint(dc, false); });

        gfxtest::Harness expected;
        // Builds the expected picture by hand: the look as a plain rectangle, then the label in a
        // box placed by the rounding rule above.
        expected.Draw([&](DrawContext& dc) {
            dc.FillRect(Rect::FromSize(100, 50, c.lookWidth, c.lookHeight), kNarrowColour);
            // Comes before the measuring, because the text's size depends on the font in use.
            TextStyle style(dc, fonts_.Regular(), kLabelColour);
            const platform::Size size = dc.MeasureText(c.label);
            const int dx = c.lookWidth - size.width, dy = c.lookHeight - size.height;
            // Integer remainder takes the sign of dx, so an odd negative number gives -1; the test
            // is therefore for "not 0" rather than for 1.
            oddOverhang = oddOverhang || (dx < 0 && dx % 2 != 0);
            oddHeight = oddHeight || (dy < 0 && dy % 2 != 0);
            // Integer division cuts toward zero, which for negative numbers is upward, so these
            // are halved separately. For dx = -7 the result is -((7 + 1) / 2) = -4, where -7 / 2
            // would give -3.
            const int left = 100 + (dx >= 0 ? dx / 2 : -((-dx + 1) / 2));
            // The same rule for the height: a 12-pixel cell on the 9-pixel look gives dy = -3, so
            // the box starts 2 pixels above the look, at 48.
            const int top = 50 + (dy >= 0 ? dy / 2 : -((-dy + 1) / 2));
            dc.DrawText(c.label, Rect::FromSize(left, top, size.width, size.height),
                        platform::DT_NOPREFIX);
        });
        EXPECT_EQ(FirstDifference(drawn.Screen(), expected.Screen()), "") << c.look;
    }
    // The table must hold an odd overhang on each axis, where rounding down matters.
    EXPECT_TRUE(oddOverhang);
    EXPECT_TRUE(oddHeight);
}

TEST_F(ButtonDrawingTest, DrawingALabelPutsTheContextsTextStateBack) {
    gfxtest::Harness h;
    SpriteButton b(1, 20, 20, kWide, kWide, kWide, 0, L"Fold", &fonts_);
    // Bold and Disabled make the button need another font and another colour than the ones set in
    // the context below, so a setting that is not put back shows.
    b.SetBold(true);
    b.SetState(ButtonState::Disabled, nullptr);
    h.Draw([&](DrawContext& dc) {
        dc.SelectFont(fonts_.Regular());
        dc.SetTextColour(0x123456);
        dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
        b.Paint(dc, false);
        EXPECT_EQ(dc.SelectedFont(), fonts_.Regular());
        EXPECT_EQ(dc.TextColour(), 0x123456u);
        EXPECT_EQ(dc.GetBackgroundMode(), platform::BackgroundMode::Opaque);
    });
    // Shows that the label was really drawn; otherwise an untouched context would pass the checks
    // above.
    EXPECT_FALSE(PixelsOf(h.Screen(), kDisabledLabelColour).empty());
}

// The colour set on the button is used in the Normal and Focused states, while Disabled has its
// own fixed one, whatever was set.
TEST_F(ButtonDrawingTest, LabelColourFollowsStateAndSetting) {
    struct Case {
        ButtonState state;
        platform::Colour setColour;
        platform::Colour ink;
    } cases[] = {
        {ButtonState::Normal, kLabelColour, kLabelColour},
        {ButtonState::Focused, 0x00FFFF, 0x00FFFF},
        {ButtonState::Disabled, 0x00FFFF, kDisabledLabelColour},
        {ButtonState::Disabled, kLabelColour, kDisabledLabelColour},
    };
    for (const Case& c : cases) {
        gfxtest::Harness h;
        SpriteButton b(1, 20, 20, kWide, kWide, kWide, 0, L"Call $20", &fonts_);
        b.SetTextColour(c.setColour);
        b.SetState(c.state, nullptr);
        h.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
        EXPECT_FALSE(PixelsOf(h.Screen(), c.ink).empty()) << int(c.state);
        // When the state overrides the set colour, that colour must not appear at all, not even
        // under the other ink.
        if (c.ink != c.setColour) {
            EXPECT_TRUE(PixelsOf(h.Screen(), c.setColour).empty());
        }
    }
}

TEST_F(ButtonDrawingTest, BoldLabelIsWiderAndHiddenOrLooklessDrawsNothing) {
    gfxtest::Harness regular, bold, hidden, lookless;
    SpriteButton r(1, 20, 20, kWide, 0, kWide, 0, L"Pot: $500000", &fonts_);
    SpriteButton b(1, 20, 20, kWide, 0, kWide, 0, L"Pot: $500000", &fonts_);
    b.SetBold(true);
    regular.Draw([&](DrawContext& dc) { r.Paint(dc, false); });
    bold.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
    // Bold is judged by the number of fully covered label pixels, not by a measured width.
    EXPECT_GT(PixelsOf(bold.Screen(), kLabelColour).size(),
              PixelsOf(regular.Screen(), kLabelColour).size());

    // A copy of the untouched window, used as the blank picture for both the hidden and the
    // lookless case.
    const Image empty = hidden.Screen();
    r.SetState(ButtonState::Hidden, nullptr);
    hidden.Draw([&](DrawContext& dc) { r.Paint(dc, false); });
    EXPECT_EQ(hidden.Screen(), empty);
    // Normal without a normal look: nothing at all, not even the label.
    SpriteButton menuItem(2, 0, 83, kSmall, 0, 0, 0, L"New Game", &fonts_);
    // The button is Normal, thanks to its focused look, but painting does not borrow that look the
    // way GetRect borrows its size.
    lookless.Draw([&](DrawContext& dc) { menuItem.Paint(dc, false); });
    EXPECT_EQ(lookless.Screen(), empty);
}

TEST_F(ButtonDrawingTest, LabelsAreDrawnInTheFontsTheButtonOrItsGroupWasMadeWith) {
    // A group hands its fonts to the buttons it makes; without fonts only the look is drawn.
    ButtonGroup withFonts(&fonts_);
    ButtonGroup without;
    withFonts.AddButton(1, 20, 20, kWide, 0, kWide, 0, L"Call $20");
    without.AddButton(1, 20, 20, kWide, 0, kWide, 0, L"Call $20");
    SpriteButton alone(1, 20, 20, kWide, 0, kWide, 0, L"Call $20", &fonts_);
    gfxtest::Harness grouped, bare, single, look;
    grouped.Draw([&](DrawContext& dc) { withFonts.PaintAll(dc); });
    bare.Draw([&](DrawContext& dc) { without.PaintAll(dc); });
    single.Draw([&](DrawContext& dc) { alone.Paint(dc, false); });
    look.Draw([](DrawContext& dc) { dc.FillRect(Rect::FromSize(20, 20, 80, 13), kNarrowColour); });
    // Makes sure there is a label in the group's picture, so the next comparison is not between
    // two bare looks.
    EXPECT_FALSE(PixelsOf(grouped.Screen(), kLabelColour).empty());
    EXPECT_EQ(FirstDifference(grouped.Screen(), single.Screen()), "");
    EXPECT_EQ(FirstDifference(bare.Screen(), look.Screen()), "");
}

TEST_F(ButtonDrawingTest, SetLabelRedrawsAtOnceWhenGivenTheWindow) {
    gfxtest::Harness h;
    SpriteButton b(1, 20, 20, kWide, 0, kWide, 0, {}, &fonts_);
    h.Draw([&](DrawContext& dc) { b.Paint(dc, false); });
    const Image before = h.Screen();
    // Without a window the text is only stored, and the screen keeps its old picture.
    b.SetLabel(L"Deal", nullptr);
    EXPECT_EQ(h.Screen(), before);
    // The text is the same as the one already stored, yet it must still be drawn: SetLabel may not
    // skip the redraw because nothing changed.
    b.SetLabel(L"Deal", h.window);
    EXPECT_FALSE(PixelsOf(h.Screen(), kLabelColour).empty());
    EXPECT_EQ(b.GetLabel(), L"Deal");
}

TEST_F(ButtonDrawingTest, CaptureFirstTakesTheScreenUnderTheButtonAsItsOpaqueLook) {
    gfxtest::Harness h;
    ShowBackground(h, 0, 0);
    // The spot lies inside the button, at (2, 1) from its corner, and becomes part of the captured
    // picture. If the capture were still drawn with the key, this pixel would turn into a hole.
    h.Draw([](DrawContext& dc) { dc.SetPixel(52, 61, kKey); });  // a key-coloured spot
    const Image under = Crop(h.Screen(), 50, 60, 30, 12);
    SpriteButton caption(8, 50, 60, kKeyed, kKeyed, kKeyed, 0);
    caption.SetTransparent(kKey);
    // With true, Paint first replaces the current state's look, here Normal, by what is on the
    // screen under the button; the keyed bitmap is no longer shown.
    h.Draw([&](DrawContext& dc) { caption.Paint(dc, true); });
    EXPECT_EQ(FirstDifference(*caption.LookBitmap(ButtonState::Normal)->GetImage(), under), "");

    // Later paints draw the captured picture opaque, key-coloured spot included.
    h.Draw([](DrawContext& dc) { dc.FillRect({0, 0, 240, 320}, 0x00FF00); });
    // The window is now a different colour, so a pixel let through by the key would show as green
    // instead of the captured colour.
    h.Draw([&](DrawContext& dc) { caption.Paint(dc, false); });
    EXPECT_EQ(FirstDifference(Crop(h.Screen(), 50, 60, 30, 12), under), "");
}

}  // namespace
}  // namespace quendal
