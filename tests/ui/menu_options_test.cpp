// The options panel opened by the menu: its first look for every option value, the rows and the
// keys, the pen, OK storing both options in the menu and Cancel keeping the old ones.
#include "ui/options_panel.h"

#include "tests/ui/menu_harness.h"

namespace quendal::menutest {
namespace {

using Row = OptionsPanel::Row;

struct Look {
    int id;
    int x, y;  // relative to the panel
    int w, h;
};
// OK's look overlaps Cancel's left end; there OK is hit.
constexpr Look kLooks[] = {{188, 23, 51, 38, 24},  {190, 89, 51, 38, 24},  {192, 26, 111, 23, 24},
                           {194, 51, 111, 23, 24}, {196, 76, 111, 23, 24}, {198, 101, 111, 23, 24},
                           {200, 0, 144, 75, 42},  {201, 55, 144, 95, 42}};

// The menu (item `menuFocus` focused) with the opened panel; `focused` drawn in their focused
// looks and `selected` in their selected ones (the focused look's number + 1).
Image OptionsPicture(int menuFocus, std::vector<int> focused, std::vector<int> selected) {
    Image image = MenuPicture(false, menuFocus);
    PutTransparent(image, OptionsPanel::kPanel, kOptionsX, kOptionsY, kPanelKey);
    for (const Look& look : kLooks) {
        for (int id : focused) {
            if (id == look.id) Put(image, id, kOptionsX + look.x, kOptionsY + look.y);
        }
        for (int id : selected) {
            if (id == look.id) Put(image, id + 1, kOptionsX + look.x, kOptionsY + look.y);
        }
    }
    return image;
}

std::string Tap(int id) {
    for (const Look& look : kLooks) {
        if (look.id == id) {
            // The middle of the look: Cancel's lies to the right of OK's end.
            return "tap " + std::to_string(kOptionsX + look.x + look.w / 2) + " " +
                   std::to_string(kOptionsY + look.y + look.h / 2) + "\n";
        }
    }
    return "";
}

class OptionsTest : public MenuTest {
  protected:
    // The menu holding these options, Options chosen, and the panel opened.
    void Open(int sound, int speed) {
        menu_->SetOptions(sound, speed);
        Show(false);
        Run(TapItem(MainMenuScreen::kOptions) + "wait 100\n");
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->IsReady());
    }
    OptionsPanel* panel() const { return ChildAs<OptionsPanel>(); }
    Image Shown(std::vector<int> focused, std::vector<int> selected) const {
        return OptionsPicture(Focused(), std::move(focused), std::move(selected));
    }
    int FocusIn(int row) const { return panel()->RowButtons(row)->FocusedId(); }
    int SelectedIn(int row) const { return panel()->RowButtons(row)->SelectedId(); }
};

TEST_F(OptionsTest, OpensWithTheOptionInForceFocusedInTheSoundRowAndSelectedInTheSpeedRow) {
    struct Case {
        int sound, speed;
        int soundLook, speedLook;
    } cases[] = {
        {1, 1, 188, 194},
        {0, 0, 190, 192},
        {1, 2, 188, 196},
        {1, 3, 188, 198},
        // A speed outside 0 to 3 shows as speed 1 (the label 2); any sound but 0 is on.
        {5, 4, 188, 194},
        {1, -1, 188, 194},
        {0, 1000, 190, 194},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + " speed " + std::to_string(c.speed));
        Open(c.sound, c.speed);
        EXPECT_EQ(panel()->X(), kOptionsX);
        EXPECT_EQ(panel()->Y(), kOptionsY);
        EXPECT_EQ(panel()->Mode(), Row::kSoundRow);
        EXPECT_EQ(FocusIn(Row::kSoundRow), c.soundLook);
        EXPECT_EQ(SelectedIn(Row::kSpeedRow), c.speedLook);
        EXPECT_EQ(FirstDifference(Screen(), Shown({c.soundLook}, {c.speedLook})), "");
        Run(Tap(OptionsPanel::kCancel));
        ASSERT_EQ(menu_->Child(), nullptr);
    }
}

TEST_F(OptionsTest, UnrollsInThirteenTicksAndSwallowsKeysAndThePenMeanwhile) {
    menu_->SetOptions(1, 1);
    Show(false);
    // Options by the pen at 0; at 30 ms keys and a pen on Off; the pen is lifted at 200 ms.
    Run(TapItem(MainMenuScreen::kOptions) + "wait 30\nkey 39\nkey 40\nkey 13\n" + "down " +
        std::to_string(kOptionsX + 99) + " " + std::to_string(kOptionsY + 61) + "\nwait 35\n");
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->Height(), 190);  // 13 ticks in 65 ms
    EXPECT_FALSE(panel()->IsReady());
    Run("wait 5\n");
    EXPECT_TRUE(panel()->IsReady());
    Run("up " + std::to_string(kOptionsX + 99) + " " + std::to_string(kOptionsY + 61) + "\n");
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(panel()->Mode(), Row::kSoundRow);
    EXPECT_EQ(FocusIn(Row::kSoundRow), OptionsPanel::kSoundOn);
    EXPECT_EQ(FirstDifference(Screen(), Shown({188}, {194})), "");
}

TEST_F(OptionsTest, TheRowsWrapAndTheOptionInForceFollowsTheFocus) {
    Open(1, 1);
    Run("key 38\n");  // up from the sound row to the OK row
    EXPECT_EQ(panel()->Mode(), Row::kOkRow);
    EXPECT_EQ(FocusIn(Row::kOkRow), OptionsPanel::kOk);
    EXPECT_EQ(FirstDifference(Screen(), Shown({200}, {188, 194})), "");
    Run("key 40\n");  // down from the OK row to the sound row
    EXPECT_EQ(panel()->Mode(), Row::kSoundRow);
    EXPECT_EQ(FirstDifference(Screen(), Shown({188}, {194})), "");
    Run("key 39\n");  // the sound goes off at once
    EXPECT_EQ(FocusIn(Row::kSoundRow), OptionsPanel::kSoundOff);
    Run("key 40\nkey 37\n");  // speed row: left from 2 to 1
    EXPECT_EQ(panel()->Mode(), Row::kSpeedRow);
    EXPECT_EQ(FocusIn(Row::kSpeedRow), OptionsPanel::kSpeed0);
    EXPECT_EQ(FirstDifference(Screen(), Shown({192}, {190})), "");
    Run("key 37\n");  // and round to 4
    EXPECT_EQ(FocusIn(Row::kSpeedRow), OptionsPanel::kSpeed3);
    Run("key 13\n");  // Enter in a choice row does nothing
    EXPECT_TRUE(codes_.empty());
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(FirstDifference(Screen(), Shown({198}, {190})), "");
    // The OK row keeps no choice: left on Cancel, it comes back with OK focused.
    Run("key 40\nkey 39\nkey 40\nkey 38\n");
    EXPECT_EQ(panel()->Mode(), Row::kOkRow);
    EXPECT_EQ(FocusIn(Row::kOkRow), OptionsPanel::kOk);
    EXPECT_EQ(SelectedIn(Row::kOkRow), 0);
}

TEST_F(OptionsTest, OkStoresBothOptionsInTheMenuAndPassesTheCodeUp) {
    struct Case {
        std::string script;
        int sound, speed;
    } cases[] = {
        // Keys: sound off, speed 3 (label 4), OK.
        {"key 39\nkey 40\nkey 39\nkey 39\nkey 40\nkey 13\n", 0, 3},
        // Keys: OK straight away keeps what was in force.
        {"key 38\nkey 13\n", 1, 1},
        // The pen: speed 1 (label 1) while the sound row has the keys, then OK.
        {Tap(OptionsPanel::kSpeed0) + Tap(OptionsPanel::kOk), 1, 0},
        // The pen: Off, speed 3, On again, OK.
        {Tap(OptionsPanel::kSoundOff) + Tap(OptionsPanel::kSpeed2) + Tap(OptionsPanel::kSoundOn) +
             Tap(OptionsPanel::kOk),
         1, 2},
        // Keys to the OK row, then the pen on a speed and Enter does nothing until OK.
        {"key 38\n" + Tap(OptionsPanel::kSpeed3) + "key 13\nkey 40\nkey 13\n", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        codes_.clear();
        Open(1, 1);
        Run(c.script);
        EXPECT_EQ(codes_, std::vector<int>{OptionsPanel::kOk});
        EXPECT_EQ(menu_->Child(), nullptr);
        EXPECT_EQ(menu_->SoundOption(), c.sound);
        EXPECT_EQ(menu_->SpeedOption(), c.speed);
        EXPECT_EQ(FirstDifference(Screen(), MenuPicture(false, MainMenuScreen::kNewGame)), "");
    }
}

TEST_F(OptionsTest, CancelKeepsTheOptionsThatWereInForce) {
    for (const std::string& cancel :
         {Tap(OptionsPanel::kCancel), std::string("key 40\nkey 39\nkey 13\n")}) {
        codes_.clear();
        Open(1, 2);
        Run(Tap(OptionsPanel::kSoundOff) + Tap(OptionsPanel::kSpeed3) + cancel);
        EXPECT_EQ(codes_, std::vector<int>{OptionsPanel::kCancel});
        EXPECT_EQ(menu_->Child(), nullptr);
        EXPECT_EQ(menu_->SoundOption(), 1);
        EXPECT_EQ(menu_->SpeedOption(), 2);
    }
}

TEST_F(OptionsTest, TappingASpeedMovesTheKeysAndLeavesTheSoundChoiceSelected) {
    Open(0, 1);
    Run(Tap(OptionsPanel::kSpeed2));
    EXPECT_EQ(panel()->Mode(), Row::kSpeedRow);
    EXPECT_EQ(SelectedIn(Row::kSoundRow), OptionsPanel::kSoundOff);
    EXPECT_EQ(FocusIn(Row::kSpeedRow), OptionsPanel::kSpeed2);
    EXPECT_EQ(SelectedIn(Row::kSpeedRow), 0);
    EXPECT_EQ(FirstDifference(Screen(), Shown({196}, {190})), "");
    // From the OK row, a tap on a sound takes the focus off OK.
    Run("key 40\n" + Tap(OptionsPanel::kSoundOn));
    EXPECT_EQ(panel()->Mode(), Row::kSoundRow);
    EXPECT_EQ(FocusIn(Row::kOkRow), 0);
    EXPECT_EQ(SelectedIn(Row::kSoundRow), 0);
    EXPECT_EQ(FirstDifference(Screen(), Shown({188}, {196})), "");
    // A pen lifted on another option chooses nothing.
    Run("down " + std::to_string(kOptionsX + 30) + " " + std::to_string(kOptionsY + 120) + "\nup " +
        std::to_string(kOptionsX + 60) + " " + std::to_string(kOptionsY + 120) + "\n");
    EXPECT_EQ(FirstDifference(Screen(), Shown({188}, {196})), "");
}

}  // namespace
}  // namespace quendal::menutest
