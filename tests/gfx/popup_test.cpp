/*
 * Follows a popup through its life on a test window: Create centres it, keeps the picture
 * underneath and starts a timer; the ticks unroll the panel; once it is open, keys and pen choose
 * a button, and the answer puts the old picture back. Messages go straight to HandleMessage, which
 * returns -1 for a message it leaves to others, 0 for one it has dealt with and the button's id
 * for an answer. The screen is then compared with pictures composed here from the same bitmaps.
 */
#include "gfx/popup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/resources.h"
#include "tests/gfx/gfx_harness.h"

namespace quendal {
namespace {

using gfxtest::Crop;
using gfxtest::FirstDifference;
using gfxtest::Pattern;
using platform::DrawContext;
using platform::Image;
using platform::LParam;
using platform::Rect;
using platform::WParam;

constexpr int32_t kShortPanel = 181;  // 150 x 170
constexpr int32_t kTallPanel = 227;   // 150 x 210
constexpr int32_t kYes = 182, kNo = 183;
// The buttons are 60 x 30, so they cover columns 10 to 69 and 80 to 139 and rows 120 to 149,
// inside both panels.
constexpr int kYesX = 10, kNoX = 80, kButtonsY = 120;  // relative to the panel

Image PanelPicture(int height, uint8_t tag) {
    Image image = Pattern(150, height, tag);
    // Rounded corners in the key colour.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}) {
        // Each pixel is mirrored into all four corners; 149 is the last of the 150 columns.
        image.SetPixel(x, y, kPanelKey);
        image.SetPixel(149 - x, y, kPanelKey);
        image.SetPixel(x, height - 1 - y, kPanelKey);
        image.SetPixel(149 - x, height - 1 - y, kPanelKey);
    }
    return image;
}

class TestPopup : public ButtonPopup {
  public:
    // With disableAll no button can take the focus; failButtons makes creation fail after the
    // buttons were added.
    explicit TestPopup(int32_t bitmap, bool disableAll = false, bool failButtons = false)
        : bitmap_(bitmap), disableAll_(disableAll), failButtons_(failButtons) {}
    int32_t BitmapId() const override { return bitmap_; }
    platform::Colour KeyColor() const override { return kPanelKey; }
    bool CreateButtons(ButtonGroup& group) override {
        // The buttons are placed in window coordinates, so X() and Y() have to be settled before
        // this is called.
        group.AddButton(kYes, X() + kYesX, Y() + kButtonsY, kYes, 0, 0, 0);
        group.AddButton(kNo, X() + kNoX, Y() + kButtonsY, kNo, 0, 0, 0);
        if (disableAll_) group.EnableAll(false);
        return !failButtons_;
    }

  private:
    int32_t bitmap_;
    bool disableAll_;
    bool failButtons_;
};

class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        res_.Add(kShortPanel, PanelPicture(170, 0xA0));
        res_.Add(kTallPanel, PanelPicture(210, 0xA1));
        res_.Add(kYes, Pattern(60, 30, 0xB0));
        res_.Add(kNo, Pattern(60, 30, 0xB1));
        res_.Register();
        owner_ = Pattern(240, 320, 0x30);
        h_.Draw([&](DrawContext& dc) { dc.Copy(0, 0, owner_); });
    }
    void TearDown() override { platform::RegisterResources(nullptr, 0); }

    int Send(Popup& p, uint32_t message, WParam wp = 0, LParam lp = 0) {
        // Starts at 99 so that the check below proves HandleMessage stored a 0 itself, even for
        // messages it passes on.
        platform::LResult result = 99;
        const int code = p.HandleMessage(*h_.window, message, wp, lp, result);
        EXPECT_EQ(result, 0);
        return code;
    }
    // The popup's timer carries its bitmap id.
    int Tick(Popup& p) { return Send(p, platform::WM_TIMER, WParam(p.BitmapId())); }
    int Key(Popup& p, int key) {
        // A real key release has both the previous-state and the transition bit set, and 1 is the
        // repeat count.
        return Send(p, platform::WM_KEYUP, WParam(key),
                    platform::kKeyPreviousStateBit | platform::kKeyTransitionBit | 1);
    }
    int Pen(Popup& p, uint32_t message, int x, int y) {
        return Send(p, message, platform::MK_LBUTTON, platform::MakeLParam(x, y));
    }
    void OpenFully(Popup& p) {
        // Bounded, so that a popup that never opens fails the test instead of hanging it; the tall
        // panel needs 14 + 1 = 15 ticks.
        for (int i = 0; i < 40 && !p.IsOpened(); ++i) Tick(p);
        ASSERT_TRUE(p.IsOpened());
    }

    // The owner's picture with the opened popup on it: corners transparent, the focused
    // button's look (a Normal button has no look of its own: the panel shows).
    Image OpenedPicture(const Popup& p, int32_t focused) const {
        Image image = owner_;
        DrawContext dc = DrawContext::ForImage(image);
        p.Panel()->DrawTransparent(dc, p.X(), p.Y(), kPanelKey);
        if (focused != 0) {
            const auto look = platform::LoadBitmapResource(focused);
            // Knows only the two buttons of TestPopup: an id other than kYes is placed as kNo.
            dc.Copy(p.X() + (focused == kYes ? kYesX : kNoX), p.Y() + kButtonsY, *look);
        }
        return image;
    }

    gfxtest::SyntheticResources res_;
    gfxtest::Harness h_;
    Image owner_{1, 1};
};

TEST_F(PopupTest, CreateCentresTakesTheSnapshotAndStartsItsTimer) {
    // Centred on the 240 x 320 window: (240 - 150) / 2 = 45 across, and (320 - 170) / 2 = 75 or
    // (320 - 210) / 2 = 55 down.
    struct Case {
        int32_t bitmap;
        int x, y;
    } cases[] = {{kShortPanel, 45, 75}, {kTallPanel, 45, 55}};
    for (const Case& c : cases) {
        TestPopup p(c.bitmap);
        ASSERT_TRUE(p.Create(*h_.window));
        EXPECT_EQ(p.X(), c.x);
        EXPECT_EQ(p.Y(), c.y);
        Rect r;
        p.GetRect(r);
        EXPECT_EQ(r, Rect::FromSize(c.x, c.y, 150, c.bitmap == kShortPanel ? 170 : 210));
        EXPECT_EQ(
            FirstDifference(*p.Under()->GetImage(), Crop(owner_, r.left, r.top, 150, r.Height())),
            "");
        EXPECT_TRUE(h_.window->HasTimer(uint32_t(c.bitmap)));
        EXPECT_EQ(p.Height(), 0);
        EXPECT_FALSE(p.IsOpened());
        // The first selectable button has the focus, and nothing was drawn yet.
        EXPECT_EQ(p.Buttons()->FocusedId(), kYes);
        EXPECT_EQ(h_.Screen(), owner_);
        // Both cases share the window, and this popup is never opened, which is what would stop
        // its timer.
        h_.window->KillTimer(uint32_t(c.bitmap));
    }
}

TEST_F(PopupTest, UnrollsFifteenPixelsPerTickThenOpensOnTheNextTick) {
    // At 15 pixels a tick, 170 is reached in 12 ticks, the last adding only 5 (165 to 170), and
    // 210 in exactly 14.
    struct Case {
        int32_t bitmap;
        int panelHeight;
        int growingTicks;
    } cases[] = {{kShortPanel, 170, 12}, {kTallPanel, 210, 14}};
    for (const Case& c : cases) {
        h_.Draw([&](DrawContext& dc) { dc.Copy(0, 0, owner_); });
        TestPopup p(c.bitmap);
        ASSERT_TRUE(p.Create(*h_.window));
        for (int tick = 1; tick <= c.growingTicks; ++tick) {
            EXPECT_EQ(Tick(p), 0);
            const int height = std::min(15 * tick, c.panelHeight);
            ASSERT_EQ(p.Height(), height) << "tick " << tick;
            EXPECT_FALSE(p.IsOpened()) << "tick " << tick;
            // The panel squeezed into the height unrolled; the owner's picture everywhere else.
            Image expected = owner_;
            DrawContext dc = DrawContext::ForImage(expected);
            // The whole panel is squeezed into the height, not cut off at it, and its key-coloured
            // corners are copied like the rest.
            dc.CopyStretched(p.X(), p.Y(), 150, height, *p.Panel()->GetImage(), 0, 0, 150,
                             c.panelHeight);
            ASSERT_EQ(FirstDifference(h_.Screen(), expected), "") << "tick " << tick;
        }
        // The last growth is a plain copy: the corners still show the key colour.
        EXPECT_EQ(h_.Screen().GetPixel(p.X(), p.Y()), kPanelKey);
        EXPECT_TRUE(h_.window->HasTimer(uint32_t(c.bitmap)));

        // One more tick at full height opens the popup. The corners hold the key colour by now, so
        // the owner's pixels have to come back there before the panel is drawn transparently.
        EXPECT_EQ(Tick(p), 0);
        EXPECT_TRUE(p.IsOpened());
        EXPECT_FALSE(h_.window->HasTimer(uint32_t(c.bitmap)));
        EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture(p, kYes)), "");
    }
}

TEST_F(PopupTest, TicksArriveEveryFiveMillisecondsOfVirtualTime) {
    TestPopup p(kShortPanel);
    std::vector<std::pair<uint64_t, int>> ticks;  // time, height after the tick
    // Routes the window's messages to the popup and notes the virtual clock after each timer
    // message.
    h_.handler = [&](platform::Window& w, uint32_t m, WParam wp, LParam lp) -> platform::LResult {
        platform::LResult result = 0;
        const int code = p.HandleMessage(w, m, wp, lp, result);
        if (m == platform::WM_TIMER) ticks.push_back({h_.platform->Now(), p.Height()});
        return code < 0 ? -1 : result;
    };
    ASSERT_TRUE(p.Create(*h_.window));
    h_.Run("wait 200\n");
    // There are 12 growing ticks and 1 to open, at 5 to 65 ms; the 200 ms would have room for 40.
    ASSERT_EQ(ticks.size(), 13u);  // the timer stopped once the popup opened
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].first, 5 * (i + 1));
        EXPECT_EQ(ticks[i].second, std::min(15 * int(i + 1), 170));
    }
    EXPECT_TRUE(p.IsOpened());
    EXPECT_EQ(FirstDifference(h_.backend->Screen(), OpenedPicture(p, kYes)), "");
}

TEST_F(PopupTest, InputIsSwallowedWhileUnrolling) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    // Three ticks give a height of 45, so the buttons at row 120 are not on the screen yet.
    for (int i = 0; i < 3; ++i) Tick(p);
    const Image during = h_.Screen();
    const int yesX = p.X() + kYesX + 5, yesY = p.Y() + kButtonsY + 5;
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONDOWN, yesX, yesY), 0);
    EXPECT_EQ(Key(p, platform::VK_RIGHT), 0);
    EXPECT_EQ(Key(p, platform::VK_RETURN), 0);
    // Swallowed only during the unrolling: an opened popup returns -1 for this key.
    EXPECT_EQ(Key(p, platform::VK_UP), 0);
    EXPECT_EQ(p.Buttons()->FocusedId(), kYes);
    EXPECT_EQ(h_.Screen(), during);
    OpenFully(p);
    // The pen went down before the opening: lifting it now activates nothing.
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONUP, yesX, yesY), 0);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture(p, kYes)), "");
    // A full tap now does.
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONDOWN, yesX, yesY), 0);
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONUP, yesX, yesY), kYes);
}

TEST_F(PopupTest, AnsweringErasesThePopupRestoringTheSnapshotExactly) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    OpenFully(p);
    ASSERT_NE(h_.Screen(), owner_);
    const int noX = p.X() + kNoX + 59, noY = p.Y() + kButtonsY + 29;  // the last pixel
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONDOWN, noX, noY), 0);
    // The pen going down only remembers the button; the answer comes on lifting, which also clears
    // it.
    EXPECT_EQ(p.Pressed(), kNo);
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONUP, noX, noY), kNo);
    EXPECT_EQ(p.Pressed(), 0);
    EXPECT_EQ(FirstDifference(h_.Screen(), owner_), "");
}

TEST_F(PopupTest, EraseRestoresTheOldPictureEvenIfTheOwnerChangedUnderThePopup) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    OpenFully(p);
    h_.Draw([](DrawContext& dc) { dc.FillRect({0, 0, 240, 320}, 0x00FF00); });
    // Erase puts back the snapshot taken by Create, not what the owner has drawn since; outside
    // the 150 x 170 area the new fill stays.
    p.Erase(*h_.window);
    Image expected(240, 320);
    expected.Fill(0x00FF00);
    DrawContext dc = DrawContext::ForImage(expected);
    dc.Copy(45, 75, Crop(owner_, 45, 75, 150, 170));
    EXPECT_EQ(FirstDifference(h_.Screen(), expected), "");
}

TEST_F(PopupTest, PenLiftedOnAnotherButtonAnswersNothingAndForgetsBoth) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    OpenFully(p);
    const int yesX = p.X() + kYesX + 1, noX = p.X() + kNoX + 1, y = p.Y() + kButtonsY + 1;
    Pen(p, platform::WM_LBUTTONDOWN, yesX, y);
    // Lifting clears the remembered button even without a match, so the next lift, on Yes, finds
    // nothing to answer.
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONUP, noX, y), 0);
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONUP, yesX, y), 0);
    // Pressed and lifted outside every button: nothing.
    Pen(p, platform::WM_LBUTTONDOWN, 1, 1);
    EXPECT_EQ(Pen(p, platform::WM_LBUTTONUP, 1, 1), 0);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture(p, kYes)), "");
}

TEST_F(PopupTest, KeysMoveTheFocusOverThePanelAndEnterAnswersTheFocusedButton) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    OpenFully(p);
    EXPECT_EQ(Key(p, platform::VK_RIGHT), 0);
    EXPECT_EQ(p.Buttons()->FocusedId(), kNo);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture(p, kNo)), "");
    EXPECT_EQ(Key(p, platform::VK_RIGHT), 0);  // wraps round
    EXPECT_EQ(p.Buttons()->FocusedId(), kYes);
    EXPECT_EQ(Key(p, platform::VK_LEFT), 0);
    EXPECT_EQ(p.Buttons()->FocusedId(), kNo);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture(p, kNo)), "");
    // Up and down are not handled once the popup is open; the focus stays on No, as Enter then
    // shows.
    EXPECT_EQ(Key(p, platform::VK_DOWN), -1);
    EXPECT_EQ(Key(p, platform::VK_UP), -1);
    EXPECT_EQ(Key(p, platform::VK_RETURN), kNo);
    EXPECT_EQ(FirstDifference(h_.Screen(), owner_), "");
}

// Three buttons, so that moving right and moving left lead to different buttons.
class ThreeButtonPopup : public TestPopup {
  public:
    ThreeButtonPopup() : TestPopup(kShortPanel) {}
    bool CreateButtons(ButtonGroup& group) override {
        // Yes and No come first, which puts the third button last in the focus order. The base's
        // result can be ignored because failButtons is off here.
        TestPopup::CreateButtons(group);
        group.AddButton(kThird, X() + kYesX, Y() + kThirdY, kThird, 0, 0, 0);
        return true;
    }
    static constexpr int32_t kThird = 184;
    static constexpr int kThirdY = 60;
};

TEST_F(PopupTest, RightMovesTheFocusForwardAndLeftBackward) {
    res_.Add(ThreeButtonPopup::kThird, Pattern(60, 30, 0xB2));
    // The fixture registered its bitmaps before this one was added.
    res_.Register();
    // From Yes, right goes to No, while left wraps round to the button added last.
    struct Case {
        int key;
        int32_t focused;
    } cases[] = {{platform::VK_RIGHT, kNo}, {platform::VK_LEFT, ThreeButtonPopup::kThird}};
    for (const Case& c : cases) {
        h_.Draw([&](DrawContext& dc) { dc.Copy(0, 0, owner_); });
        ThreeButtonPopup p;
        ASSERT_TRUE(p.Create(*h_.window));
        OpenFully(p);
        ASSERT_EQ(p.Buttons()->FocusedId(), kYes);
        EXPECT_EQ(Key(p, c.key), 0);
        EXPECT_EQ(p.Buttons()->FocusedId(), c.focused) << c.key;
        // The newly focused look is on the screen, the panel where the old one was.
        Image expected = owner_;
        DrawContext dc = DrawContext::ForImage(expected);
        p.Panel()->DrawTransparent(dc, p.X(), p.Y(), kPanelKey);
        const int focusedY =
            c.focused == ThreeButtonPopup::kThird ? ThreeButtonPopup::kThirdY : kButtonsY;
        dc.Copy(p.X() + (c.focused == kNo ? kNoX : kYesX), p.Y() + focusedY,
                *platform::LoadBitmapResource(c.focused));
        EXPECT_EQ(FirstDifference(h_.Screen(), expected), "") << c.key;
    }
}

TEST_F(PopupTest, EnterWithoutAFocusedButtonAnswersNothingAndThePopupStays) {
    TestPopup p(kShortPanel, /*disableAll=*/true);
    ASSERT_TRUE(p.Create(*h_.window));
    OpenFully(p);
    EXPECT_EQ(p.Buttons()->FocusedId(), 0);
    // The code is 0 and not -1: Enter is taken even when there is nothing to answer.
    EXPECT_EQ(Key(p, platform::VK_RETURN), 0);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture(p, 0)), "");
}

TEST_F(PopupTest, FailedCreationShowsNothingAndLeavesNoTimer) {
    // No bitmap has this id, so creation fails on the panel; the next popup gets its panel but
    // fails on its buttons.
    TestPopup missing(555);
    EXPECT_FALSE(missing.Create(*h_.window));
    EXPECT_FALSE(h_.window->HasTimer(555));
    TestPopup noButtons(kShortPanel, false, /*failButtons=*/true);
    EXPECT_FALSE(noButtons.Create(*h_.window));
    EXPECT_FALSE(h_.window->HasTimer(uint32_t(kShortPanel)));
    EXPECT_EQ(h_.Screen(), owner_);
}

TEST_F(PopupTest, OtherTimersAndMessagesAreNotThePopups) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    // Passed on even while unrolling, when pen and key releases are swallowed, and without growing
    // the panel.
    EXPECT_EQ(Send(p, platform::WM_TIMER, 2), -1);
    EXPECT_EQ(p.Height(), 0);
    EXPECT_EQ(Send(p, platform::WM_CHAR, 'a'), -1);
    // Enter counts on release, so the press is not the popup's.
    EXPECT_EQ(Send(p, platform::WM_KEYDOWN, platform::VK_RETURN), -1);
}

TEST_F(PopupTest, PaintFollowsTheUnrolling) {
    TestPopup p(kShortPanel);
    ASSERT_TRUE(p.Create(*h_.window));
    Image target = Pattern(240, 320, 0x44);
    const Image before = target;
    DrawContext dc = DrawContext::ForImage(target);
    p.Paint(dc);  // nothing of the panel before the first tick
    EXPECT_EQ(target, before);
    Tick(p);
    Tick(p);
    p.Paint(dc);
    Image squeezed = before;
    DrawContext s = DrawContext::ForImage(squeezed);
    // Two ticks of 15 make 30 rows. The ticks drew on the window, so the target gets the panel
    // only from Paint.
    s.CopyStretched(45, 75, 150, 30, *p.Panel()->GetImage(), 0, 0, 150, 170);
    EXPECT_EQ(FirstDifference(target, squeezed), "");
    OpenFully(p);
    // The opened panel has transparent corners, so the squeezed picture must be gone first or it
    // would show through them.
    target = before;
    p.Paint(dc);
    Image opened = before;
    DrawContext o = DrawContext::ForImage(opened);
    p.Panel()->DrawTransparent(o, 45, 75, kPanelKey);
    o.Copy(45 + kYesX, 75 + kButtonsY, *platform::LoadBitmapResource(kYes));
    EXPECT_EQ(FirstDifference(target, opened), "");

    // Painting through the window's own WM_PAINT handling.
    h_.Draw([](DrawContext& w) { w.FillRect({0, 0, 240, 320}, 0); });
    h_.window->Invalidate();
    EXPECT_EQ(Send(p, platform::WM_PAINT), 0);
    Image painted(240, 320);
    DrawContext pc = DrawContext::ForImage(painted);
    // A direct Paint on a blank picture is the reference: WM_PAINT has to draw the same and
    // nothing more.
    p.Paint(pc);
    EXPECT_EQ(FirstDifference(h_.Screen(), painted), "");
}

}  // namespace
}  // namespace quendal
