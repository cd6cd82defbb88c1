#include "ui/amount_picker.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/support/window_harness.h"

namespace quendal {
namespace {

using platform::DrawContext;
using platform::Image;
using platform::LParam;
using platform::WParam;
using testsupport::Crop;
using testsupport::FirstDifference;
using testsupport::Pattern;

constexpr int kX = 45, kY = 86;  // the panel's corner on the 240 x 320 window
constexpr int kW = 150, kH = 147;
constexpr int32_t kBigDown = AmountPicker::kBigDown, kDown = AmountPicker::kDown,
                  kUp = AmountPicker::kUp, kBigUp = AmountPicker::kBigUp;
constexpr int32_t kOk = AmountPicker::kOk, kCancel = AmountPicker::kCancel;

// A spot inside each button, in window coordinates.
struct Spot {
    int32_t id;
    int x, y;
};
constexpr Spot kSpots[] = {{kBigDown, 60, 150}, {kDown, 100, 150}, {kUp, 135, 150},
                           {kBigUp, 170, 150},  {kOk, 70, 205},    {kCancel, 160, 205}};

std::string TapOn(int32_t id) {
    for (const Spot& s : kSpots) {
        if (s.id == id) return "tap " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    }
    ADD_FAILURE() << "no spot for " << id;
    return "";
}

using States = std::vector<ButtonState>;  // 215, 217, 219, 221
constexpr ButtonState N = ButtonState::Normal, F = ButtonState::Focused, D = ButtonState::Disabled;

// The picker as the table hosts it: the owner paints its own picture, then the picker on top;
// a positive code deletes the picker at once.
class AmountPickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterQuendalResources();
        h_.accelerators = nullptr;
        h_.handler = [this](platform::Window& w, uint32_t m, WParam wp, LParam lp) -> LResult {
            if (m == platform::WM_PAINT) {
                DrawContext dc = w.BeginPaint();
                dc.Copy(0, 0, owner_);
                if (picker_) picker_->Paint(dc);
                w.EndPaint(dc);
                return 0;
            }
            if (!picker_) return -1;
            platform::LResult result = 99;
            const int code = picker_->HandleMessage(w, m, wp, lp, result);
            EXPECT_EQ(result, 0);
            if (code > 0) {
                codes_.push_back(code);
                chosen_ = picker_->Amount();
                picker_.reset();
            }
            return code < 0 ? -1 : result;
        };
        h_.Draw([&](DrawContext& dc) { dc.Copy(0, 0, owner_); });
        h_.Run("");  // the first paint
    }
    void TearDown() override { platform::RegisterResources(nullptr, 0); }
    using LResult = platform::LResult;

    void Create(int32_t minimum, int32_t maximum) {
        picker_ = std::make_unique<AmountPicker>(minimum, maximum);
        ASSERT_TRUE(picker_->Create(*h_.window));
    }
    // Creates the picker and lets it unroll: ten growing ticks and the final frame.
    void Open(int32_t minimum, int32_t maximum) {
        Create(minimum, maximum);
        h_.Run("wait 55\n");
        ASSERT_EQ(picker_->Mode(), AmountPicker::kStepRow);
    }

    States StepStates() const {
        States out;
        for (const int32_t id : {kBigDown, kDown, kUp, kBigUp})
            out.push_back(picker_->StepButtons()->Find(id)->State());
        return out;
    }

    // The owner's picture with the unrolled picker on it, painted in one go from the picker's
    // current state: what every incremental redraw must add up to.
    Image OpenedPicture() const {
        Image image = owner_;
        DrawContext dc = DrawContext::ForImage(image);
        const auto panel = platform::LoadBitmapResource(223);
        dc.CopyTransparent(kX, kY, kW, kH, *panel, 0, 0, kPanelKey);
        for (const ButtonGroup* row : {picker_->StepButtons(), picker_->OkButtons()}) {
            for (int i = 0; i < row->Count(); ++i) {
                const SpriteButton* b = row->At(i);
                if (const Bitmap* look = b->LookBitmap(b->State())) look->Draw(dc, b->X(), b->Y());
            }
        }
        Bitmap panelBitmap;
        EXPECT_TRUE(panelBitmap.LoadFromResource(223));
        NumberDisplay(&panelBitmap, kX, kY).Show(dc, picker_->Amount());
        return image;
    }

    testsupport::WindowHarness h_;
    Image owner_ = Pattern(240, 320, 0x30);
    std::unique_ptr<AmountPicker> picker_;
    std::vector<int> codes_;
    int32_t chosen_ = -1;
};

TEST_F(AmountPickerTest, UnrollsInTenGrowingTicksAndDrawsTheFinalFrameOnTheEleventh) {
    Create(20, 500);
    EXPECT_EQ(picker_->X(), kX);
    EXPECT_EQ(picker_->Y(), kY);
    platform::Rect rect;
    picker_->GetRect(rect);
    EXPECT_EQ(rect, platform::Rect::FromSize(kX, kY, kW, kH));
    EXPECT_TRUE(h_.window->HasTimer(223));
    EXPECT_EQ(h_.Screen(), owner_);  // nothing drawn before the first tick

    const auto panel = platform::LoadBitmapResource(223);
    for (int tick = 1; tick <= 10; ++tick) {
        h_.Run("wait 5\n");
        const int height = tick == 10 ? kH : 15 * tick;
        ASSERT_EQ(picker_->Height(), height) << "tick " << tick;
        EXPECT_EQ(picker_->Mode(), AmountPicker::kUnrolling);
        Image expected = owner_;
        DrawContext dc = DrawContext::ForImage(expected);
        if (tick == 10) {
            dc.Copy(kX, kY, *panel);  // the whole panel opaque, corners not yet transparent
        } else {
            dc.CopyStretched(kX, kY, kW, height, *panel, 0, 0, kW, kH);
        }
        ASSERT_EQ(FirstDifference(h_.Screen(), expected), "") << "tick " << tick;
    }
    EXPECT_TRUE(h_.window->HasTimer(223));

    h_.Run("wait 5\n");
    EXPECT_FALSE(h_.window->HasTimer(223));
    EXPECT_EQ(picker_->Mode(), AmountPicker::kStepRow);
    EXPECT_EQ(StepStates(), (States{D, D, N, F}));
    EXPECT_EQ(picker_->OkButtons()->FocusedId(), 0);
    EXPECT_EQ(picker_->Amount(), 20);
    // The corners show the owner again, the dimmed step downs and the lit big step up are
    // drawn, and the amount stands in its field.
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");
    EXPECT_EQ(h_.Screen().GetPixel(kX, kY), owner_.GetPixel(kX, kY));

    // A repaint of the owner with the picker on top draws the same.
    h_.window->Invalidate();
    h_.Run("");
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");
}

TEST_F(AmountPickerTest, InputIsIgnoredWhileUnrolling) {
    Create(20, 500);
    h_.Run("wait 15\n");
    const Image during = h_.Screen();
    // Keys of both rows, hardware keys, taps on every button, and a pen pressed on big step up
    // that is lifted only once the panel has opened.
    std::string script = "key 13\nkey 39\nkey 38\nkey 40\nkey 196\nkey 195\n";
    for (const Spot& s : kSpots) script += TapOn(s.id);
    script += "down 170 150\n";
    h_.Run(script);
    EXPECT_EQ(h_.Screen(), during);
    EXPECT_EQ(picker_->Height(), 45);
    EXPECT_EQ(picker_->Mode(), AmountPicker::kUnrolling);
    EXPECT_TRUE(codes_.empty());

    h_.Run("wait 40\nup 170 150\n");
    ASSERT_TRUE(picker_);
    EXPECT_EQ(picker_->Mode(), AmountPicker::kStepRow);
    EXPECT_EQ(picker_->Amount(), 20);  // the press was never recorded
    EXPECT_EQ(StepStates(), (States{D, D, N, F}));
}

// Steps by the keys, each case from a freshly opened picker (the amount at the minimum, big step
// up focused), checked by the amount, the states of the step buttons and the screen.
TEST_F(AmountPickerTest, StepsClampExactlyAndTheFocusJumpsAcrossAtAnEnd) {
    struct Case {
        const char* what;
        int32_t minimum, maximum;
        const char* keys;
        int32_t amount;
        States states;
    } cases[] = {
        {"big steps up", 20, 500, "key 13\nkey 13\n", 60, {N, N, N, F}},
        {"big step up stops at the maximum, big step down takes the focus",
         20,
         50,
         "key 13\nkey 13\n",
         50,
         {F, N, D, D}},
        {"big step down stops at the minimum, big step up takes the focus",
         20,
         50,
         "key 13\nkey 13\nkey 13\nkey 13\n",
         20,
         {D, D, N, F}},
        {"step up to the maximum gives the focus to step down",
         20,
         22,
         "key 37\nkey 13\nkey 13\n",
         22,
         {N, F, D, D}},
        {"step down to the minimum gives the focus to step up",
         20,
         22,
         "key 37\nkey 13\nkey 13\nkey 13\nkey 13\n",
         20,
         {D, D, F, N}},
        {"the maximum one above the minimum: up and back down",
         20,
         21,
         "key 13\nkey 13\n",
         20,
         {D, D, N, F}},
        {"stepping within the range",
         20,
         500,
         "key 37\nkey 13\nkey 13\nkey 37\nkey 13\n",
         21,
         {N, F, N, N}},
        {"a big step of 0 changes nothing", 0, 5, "key 13\n", 0, {D, D, N, F}},
        {"no overflow near the largest amount",
         1'500'000'000,
         INT32_MAX,
         "key 13\n",
         INT32_MAX,
         {F, N, D, D}},
        {"twice a big step beyond the largest amount",
         1'000'000'000,
         INT32_MAX - 1,
         "key 13\nkey 13\n",
         INT32_MAX - 1,
         {F, N, D, D}},
        {"and back down to the minimum",
         1'500'000'000,
         INT32_MAX,
         "key 13\nkey 13\n",
         1'500'000'000,
         {D, D, N, F}},
        {"hardware keys 1 to 4 press the step buttons",
         20,
         500,
         "key 196\nkey 196\nkey 195\nkey 193\nkey 194\n",
         40,
         {N, F, N, N}},
        {"a hardware key for a disabled button does nothing",
         20,
         500,
         "key 193\nkey 194\n",
         20,
         {D, D, N, F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.minimum, c.maximum);
        h_.Run(c.keys);
        ASSERT_TRUE(picker_);
        EXPECT_EQ(picker_->Amount(), c.amount);
        EXPECT_EQ(StepStates(), c.states);
        EXPECT_EQ(picker_->Mode(), AmountPicker::kStepRow);
        EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");
        picker_.reset();
        h_.window->Invalidate();
        h_.Run("");
    }
}

TEST_F(AmountPickerTest, TheFocusMovesBetweenTheRows) {
    Open(20, 500);
    h_.Run("key 37\nkey 38\n");  // step up focused, then up to the OK row
    EXPECT_EQ(picker_->Mode(), AmountPicker::kOkRow);
    EXPECT_EQ(StepStates(), (States{D, D, N, N}));
    EXPECT_EQ(picker_->OkButtons()->FocusedId(), kOk);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");

    h_.Run("key 39\n");
    EXPECT_EQ(picker_->OkButtons()->FocusedId(), kCancel);
    h_.Run("key 40\n");  // back to the step button that had the focus
    EXPECT_EQ(picker_->Mode(), AmountPicker::kStepRow);
    EXPECT_EQ(StepStates(), (States{D, D, F, N}));
    EXPECT_EQ(picker_->OkButtons()->FocusedId(), 0);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");

    // Enter on the step row steps, it never confirms.
    h_.Run("key 13\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(picker_->Amount(), 21);

    // A hardware key from the OK row takes the focus back to the step row on its button.
    h_.Run("key 40\nkey 196\n");
    EXPECT_EQ(picker_->Mode(), AmountPicker::kStepRow);
    EXPECT_EQ(picker_->OkButtons()->FocusedId(), 0);
    EXPECT_EQ(StepStates(), (States{N, N, N, F}));
    EXPECT_EQ(picker_->Amount(), 41);
    // A tap on a step button from the OK row does the same.
    h_.Run("key 38\n" + TapOn(kDown));
    EXPECT_EQ(picker_->Mode(), AmountPicker::kStepRow);
    EXPECT_EQ(StepStates(), (States{N, F, N, N}));
    EXPECT_EQ(picker_->Amount(), 40);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");

    // Only Enter on the OK row confirms.
    h_.Run("key 38\nkey 13\n");
    EXPECT_EQ(codes_, std::vector<int>{kOk});
    EXPECT_EQ(chosen_, 40);
}

TEST_F(AmountPickerTest, OkAndCancelPutThePixelsUnderThePanelBackExactly) {
    struct Case {
        const char* what;
        std::string script;
        int code;
        int32_t amount;
    } cases[] = {
        {"Cancel by the keys", "key 13\nkey 38\nkey 39\nkey 13\n", kCancel, 40},
        {"Cancel by the pen", TapOn(kBigUp) + TapOn(kBigUp) + TapOn(kCancel), kCancel, 60},
        {"OK by the keys", "key 13\nkey 38\nkey 13\n", kOk, 40},
        {"OK by the pen", TapOn(kBigUp) + TapOn(kDown) + TapOn(kOk), kOk, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        codes_.clear();
        const Image before = h_.Screen();
        Open(20, 500);
        EXPECT_NE(h_.Screen(), before);
        h_.Run(c.script);
        EXPECT_EQ(codes_, std::vector<int>{c.code});
        EXPECT_EQ(chosen_, c.amount);
        EXPECT_FALSE(picker_);
        EXPECT_EQ(FirstDifference(h_.Screen(), before), "");
    }
}

TEST_F(AmountPickerTest, ThePenActivatesOnlyTheButtonItWasPressedOn) {
    Open(20, 500);
    // Down on big step up, up on step up; down on OK, up on Cancel; a tap on a disabled button
    // and one beside the buttons.
    h_.Run("down 170 150\nup 135 150\ndown 70 205\nup 160 205\n" + TapOn(kBigDown) +
           "tap 5 5\ntap 100 100\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(picker_->Amount(), 20);
    EXPECT_EQ(StepStates(), (States{D, D, N, F}));
    // A tap steps and focuses the button tapped.
    h_.Run(TapOn(kUp) + TapOn(kUp));
    EXPECT_EQ(picker_->Amount(), 22);
    EXPECT_EQ(StepStates(), (States{N, N, F, N}));
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");
}

TEST_F(AmountPickerTest, WithTheMinimumAtTheMaximumOnlyOkAndCancelAreLeft) {
    Create(300, 300);
    h_.Run("wait 55\n");
    EXPECT_EQ(StepStates(), (States{D, D, D, D}));
    EXPECT_EQ(picker_->Mode(), AmountPicker::kOkRow);
    EXPECT_EQ(picker_->OkButtons()->FocusedId(), kOk);
    EXPECT_EQ(FirstDifference(h_.Screen(), OpenedPicture()), "");
    h_.Run("key 193\nkey 194\nkey 195\nkey 196\nkey 40\nkey 38\n" + TapOn(kBigUp) + TapOn(kUp));
    EXPECT_EQ(picker_->Amount(), 300);
    EXPECT_EQ(picker_->Mode(), AmountPicker::kOkRow);
    EXPECT_EQ(StepStates(), (States{D, D, D, D}));
    h_.Run("key 13\n");
    EXPECT_EQ(codes_, std::vector<int>{kOk});
    EXPECT_EQ(chosen_, 300);
}

TEST_F(AmountPickerTest, OddBoundsAndForeignMessages) {
    // A maximum below the minimum counts as the minimum, a negative minimum as 0.
    EXPECT_EQ(AmountPicker(50, 10).Maximum(), 50);
    const AmountPicker negative(-5, 10);
    EXPECT_EQ(negative.Amount(), 0);
    EXPECT_EQ(negative.Minimum(), 0);

    Open(20, 500);
    platform::LResult result = 99;
    // A key going down, another timer's tick and messages the picker doesn't know are not its.
    EXPECT_EQ(
        picker_->HandleMessage(*h_.window, platform::WM_KEYUP, platform::VK_RETURN, 1, result), -1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(picker_->HandleMessage(*h_.window, platform::WM_TIMER, 2, 0, result), -1);
    EXPECT_EQ(picker_->HandleMessage(*h_.window, platform::WM_COMMAND, 1, 0, result), -1);
    EXPECT_EQ(picker_->HandleMessage(*h_.window, platform::WM_KEYUP, 65,
                                     platform::kKeyPreviousStateBit, result),
              -1);
    // A stray tick of its own timer after the final frame changes nothing.
    const Image opened = h_.Screen();
    EXPECT_EQ(picker_->HandleMessage(*h_.window, platform::WM_TIMER, 223, 0, result), 0);
    EXPECT_EQ(h_.Screen(), opened);
    EXPECT_EQ(picker_->Amount(), 20);
}

TEST_F(AmountPickerTest, CreateFailsWithoutThePanelPicture) {
    platform::RegisterResources(nullptr, 0);
    AmountPicker picker(20, 500);
    EXPECT_FALSE(picker.Create(*h_.window));
    EXPECT_FALSE(h_.window->HasTimer(223));
    EXPECT_EQ(h_.Screen(), owner_);
}

}  // namespace
}  // namespace quendal
