// The table screen played through the pen and the keys on a headless window: the human's
// actions, the buttons' labels and focus, the keys, the step timer, Resume, the sounds.
#include <gtest/gtest.h>

#include <string>

#include "engine/hand_observer.h"
#include "engine/messages.h"
#include "tests/ui/table_play_helpers.h"

namespace quendal {
namespace {

using platform::WM_TIMER;
using testsupport::PlayUntil;
using testsupport::TableDriver;

const std::wstring& Label(TableDriver& d, int32_t id) {
    return d.screen->ActionButtons().Find(id)->GetLabel();
}
ButtonState StateOf(TableDriver& d, int32_t id) {
    SpriteButton* b = d.screen->ActionButtons().Find(id);
    if (!b) b = d.screen->MenuButtons().Find(id);
    return b->State();
}
int32_t SeatChips(TableDriver& d, int seat) {
    return d.Game().GetTable().Seats()[seat].chips;
}

// Plays until the human is to act in the situation asked for.
bool ToHumanTurn(TableDriver& d, const std::function<bool(const Table&)>& when) {
    return PlayUntil(d, [&] { return testsupport::HumanToAct(d) && when(d.Game().GetTable()); });
}

TEST(TableScreen, CallCheckFoldAndDealByPenAndKeys) {
    TableDriver d(11);
    d.Game().SavedFields().gameSpeed = 2;
    d.NewGame(0);

    // Facing a bet the stack covers: Call $n focused, Raise, All In; the timer stopped.
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanCall(); }));
    const int32_t toCall = d.Game().GetTable().AmountToCall();
    EXPECT_EQ(Label(d, 1), L"Fold");
    EXPECT_EQ(Label(d, 2), L"Call $" + std::to_wstring(toCall));
    EXPECT_EQ(StateOf(d, 2), ButtonState::Focused);
    EXPECT_EQ(Label(d, 3), L"Raise");
    EXPECT_EQ(StateOf(d, 4), ButtonState::Normal);
    EXPECT_EQ(d.screen->KeyGroup(), 1);
    EXPECT_EQ(d.screen->StepPeriod(), 0);
    EXPECT_FALSE(d.Window().HasTimer(TableScreen::kStepTimer));

    // The pen on Call.
    const int32_t before = SeatChips(d, 0);
    d.TapButton(TableScreen::kCall);
    EXPECT_EQ(SeatChips(d, 0), before - toCall);
    EXPECT_EQ(d.Game().Flow().message, L"You call $" + std::to_wstring(toCall));
    EXPECT_EQ(d.Game().Panels()[0].GetActionText(), L" Call $" + std::to_wstring(toCall));
    EXPECT_FALSE(d.screen->ActionButtons().AnyActive());
    EXPECT_EQ(d.screen->KeyGroup(), 2);
    EXPECT_EQ(StateOf(d, TableScreen::kMenu), ButtonState::Focused);
    EXPECT_EQ(d.screen->StepPeriod(), 1000);
    EXPECT_TRUE(d.Window().HasTimer(TableScreen::kStepTimer));

    // Nothing to call: Check focused and Bet; hardware key 2 checks.
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanCheck(); }));
    EXPECT_EQ(Label(d, 2), L"Check");
    EXPECT_EQ(StateOf(d, 2), ButtonState::Focused);
    EXPECT_EQ(Label(d, 3), L"Bet");
    const int32_t pot = d.Game().GetTable().PotTotal();
    d.Key(platform::VK_APP2);
    EXPECT_EQ(d.Game().Flow().message, L"You check");
    EXPECT_EQ(d.Game().GetTable().PotTotal(), pot);
    EXPECT_EQ(d.screen->StepPeriod(), 1000);

    // Fold: the focus moved left onto Fold, then Enter. The human's cards go.
    ASSERT_TRUE(ToHumanTurn(d, [](const Table&) { return true; }));
    d.Key(platform::VK_LEFT);
    ASSERT_EQ(d.screen->ActionButtons().FocusedId(), TableScreen::kDeal);
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.Game().Flow().message, L"You fold");
    EXPECT_TRUE(d.Game().GetTable().Seats()[0].folded);
    EXPECT_FALSE(d.screen->Seats()->CardAt(0).has_value());

    // Deal between hands only moves the flow on to the next hand's set-up.
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    EXPECT_EQ(Label(d, 1), L"Deal");
    EXPECT_EQ(StateOf(d, 1), ButtonState::Focused);
    EXPECT_EQ(d.screen->StepPeriod(), 0);
    const int32_t hand = d.Game().GetTable().HandNumber();
    d.TapButton(TableScreen::kDeal);
    EXPECT_EQ(d.Game().Flow().state, FlowState::DealPressed);
    EXPECT_EQ(d.Game().GetTable().HandNumber(), hand);
    EXPECT_EQ(d.screen->StepPeriod(), 1000);
}

TEST(TableScreen, AWholeStackCallOffersOnlyFoldAndAllInWithAllInFocused) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanCall(); }));
    // The same turn with a stack no bigger than the call.
    d.Game().SavedFields().table.SavedFields().seats[0].chips =
        d.Game().SavedFields().table.AmountToCall();
    d.screen->ApplyFlags(d.Window(), Redraw::HumanTurn);
    EXPECT_EQ(StateOf(d, 1), ButtonState::Normal);
    EXPECT_EQ(StateOf(d, 2), ButtonState::Disabled);
    EXPECT_EQ(StateOf(d, 3), ButtonState::Disabled);
    EXPECT_EQ(StateOf(d, 4), ButtonState::Focused);
    d.Key(platform::VK_APP3);  // Raise is disabled: nothing
    d.Key(platform::VK_APP2);  // so is Call
    EXPECT_TRUE(d.Game().HumanToAct());
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.Game().Flow().message, L"You go All In!");
    EXPECT_EQ(SeatChips(d, 0), 0);
}

TEST(TableScreen, AllInPlaysTheChipsAndThenTheAllInSoundAtTheFlush) {
    TableDriver d(5);
    d.Game().SavedFields().soundOn = 1;
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanGoAllIn(); }));
    d.player.played.clear();
    const auto& sounds = d.Game().Sounds().Table()[size_t(d.Game().GameLevel())];
    // Key up arrives on its own, so the flush that ends the action is the one heard.
    platform::LResult result = 0;
    d.screen->HandleMessage(d.Window(), platform::WM_KEYUP, platform::VK_APP4,
                            platform::kKeyPreviousStateBit, result);
    ASSERT_EQ(d.player.played.size(), 2u);
    EXPECT_EQ(d.player.played[0], (testing::PlayedSound{sounds[SoundEvent::Chips], true}));
    EXPECT_EQ(d.player.played[1], (testing::PlayedSound{sounds[SoundEvent::AllIn], true}));
    EXPECT_EQ(d.Game().Sounds().Pending(), -1);
    EXPECT_EQ(d.Game().Panels()[0].GetActionText(), L" All In!");
}

TEST(TableScreen, HardwareKeysPressTheActionButtonsFromEitherRow) {
    TableDriver d(11);
    d.NewGame(0);
    // While a hand runs every action button is disabled: the keys do nothing.
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::Betting; }));
    const int32_t hand = d.Game().GetTable().HandNumber();
    for (int key : {platform::VK_APP1, platform::VK_APP2, platform::VK_APP3, platform::VK_APP4})
        d.Key(key);
    EXPECT_EQ(d.Game().GetTable().Seats()[0].folded, 0);
    EXPECT_EQ(d.Game().GetTable().HandNumber(), hand);

    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanCall(); }));
    d.Key(platform::VK_DOWN);  // the keys go to the menu row
    ASSERT_EQ(d.screen->KeyGroup(), 2);
    const int32_t before = SeatChips(d, 0), toCall = d.Game().GetTable().AmountToCall();
    d.Key(platform::VK_APP2);
    EXPECT_EQ(SeatChips(d, 0), before - toCall);
}

TEST(TableScreen, UpAndDownWithEveryActionButtonDisabled) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::Betting; }));
    ASSERT_EQ(d.screen->KeyGroup(), 2);
    ASSERT_EQ(StateOf(d, TableScreen::kMenu), ButtonState::Focused);
    d.Key(platform::VK_UP);
    EXPECT_EQ(d.screen->KeyGroup(), 1);
    EXPECT_EQ(StateOf(d, TableScreen::kMenu), ButtonState::Focused) << "keeps its look";
    d.Key(platform::VK_RETURN);
    d.Key(platform::VK_RIGHT);
    d.Key(platform::VK_RETURN);
    EXPECT_TRUE(d.codes.empty());
    d.Key(platform::VK_DOWN);
    EXPECT_EQ(d.screen->KeyGroup(), 2);
    d.Key(platform::VK_RETURN);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
}

// Up and Down go to the end of the other row nearer the focused button: the left half of a row
// to its first button, the right half to its last.
TEST(TableScreen, UpAndDownFocusTheNearerEndOfTheOtherRow) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanCall() && t.CanRaise(); }));
    const struct {
        int32_t from, key, to;
    } cases[] = {
        {TableScreen::kDeal, platform::VK_DOWN, TableScreen::kMenu},
        {TableScreen::kCall, platform::VK_DOWN, TableScreen::kMenu},
        {TableScreen::kRaise, platform::VK_DOWN, TableScreen::kStats},
        {TableScreen::kAllIn, platform::VK_UP, TableScreen::kStats},
        {TableScreen::kMenu, platform::VK_UP, TableScreen::kDeal},
        {TableScreen::kStats, platform::VK_DOWN, TableScreen::kAllIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from button " + std::to_string(c.from));
        const bool menuRow = c.from == TableScreen::kMenu || c.from == TableScreen::kStats;
        ButtonGroup& row = menuRow ? d.screen->MenuButtons() : d.screen->ActionButtons();
        ButtonGroup& other = menuRow ? d.screen->ActionButtons() : d.screen->MenuButtons();
        if (d.screen->KeyGroup() != (menuRow ? 2 : 1)) d.Key(platform::VK_DOWN);
        ASSERT_EQ(d.screen->KeyGroup(), menuRow ? 2 : 1);
        for (int i = 0; i < 4 && row.FocusedId() != c.from; ++i) d.Key(platform::VK_RIGHT);
        ASSERT_EQ(row.FocusedId(), c.from);
        d.Key(c.key);
        EXPECT_EQ(d.screen->KeyGroup(), menuRow ? 1 : 2);
        EXPECT_EQ(other.FocusedId(), c.to);
        EXPECT_EQ(row.FocusedId(), 0);
    }
    EXPECT_TRUE(d.Game().HumanToAct()) << "moving the focus plays nothing";
}

TEST(TableScreen, DealIsTheOnlyFocusedLookWhenTheKeysWentToAnEmptyActionRow) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table&) { return true; }));
    d.TapButton(TableScreen::kDeal);  // Fold: the menu row has the keys and the focus
    ASSERT_TRUE(d.Game().GetTable().Seats()[0].folded);
    d.Key(platform::VK_UP);  // the keys go to the action row, which offers nothing; Menu keeps its
                             // look
    ASSERT_EQ(d.screen->KeyGroup(), 1);
    ASSERT_EQ(StateOf(d, TableScreen::kMenu), ButtonState::Focused);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    EXPECT_EQ(StateOf(d, TableScreen::kDeal), ButtonState::Focused);
    EXPECT_EQ(StateOf(d, TableScreen::kMenu), ButtonState::Normal);
    EXPECT_EQ(StateOf(d, TableScreen::kStats), ButtonState::Normal);
    EXPECT_EQ(d.screen->KeyGroup(), 1);
}

// Records, at each sound, what the window shows and whether anything is still to be painted.
struct ScreenAtSound : SoundPlayer {
    platform::Window* window = nullptr;
    struct Seen {
        platform::Image screen;
        bool allPainted;
    };
    std::vector<Seen> seen;
    void PlayAndWait(int32_t) override { Look(); }
    void PlayInBackground(int32_t) override { Look(); }
    void Look() { seen.push_back({window->Framebuffer(), window->InvalidRegion().IsEmpty()}); }
};

TEST(TableScreen, EverythingAStepOrAnActionChangesIsOnTheScreenBeforeItsSoundsAreHeard) {
    TableDriver d(5);
    ScreenAtSound ears;
    ears.window = &d.Window();
    // The same screen on the recording player's seam: replace the driver's player with ours.
    d.screen = std::make_unique<TableScreen>(&ears, Match::Storage::NoFiles);
    d.screen->Init();
    d.Game().SavedFields().soundOn = 1;
    int looked = 0;
    // After each step or action: what was on the screen at each of its sounds is what it shows
    // once the step or action has been painted in full.
    const auto check = [&](const char* what) {
        d.Window().Update();
        for (const ScreenAtSound::Seen& s : ears.seen) {
            EXPECT_TRUE(s.allPainted) << what;
            EXPECT_TRUE(s.screen == d.Window().Framebuffer()) << what;
            ++looked;
        }
        ears.seen.clear();
    };
    d.NewGame(0);
    check("a new match");
    d.after = [&](uint32_t message, platform::WParam, int32_t) {
        if (message == WM_TIMER) check("a step");
    };
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanGoAllIn(); }));
    check("the steps to the human's turn");
    d.after = nullptr;
    d.Key(platform::VK_APP4);  // All In: the chips sound and the all-in sound, the seat already at
                               // 0 chips
    EXPECT_EQ(SeatChips(d, 0), 0);
    ASSERT_GE(ears.seen.size(), 2u);
    check("All In");
    d.after = [&](uint32_t message, platform::WParam, int32_t) {
        if (message == WM_TIMER) check("a step");
    };
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    EXPECT_GT(looked, 20);
}

// Hands played by folding at the human's first turn, each from the fold to Deal being offered
// again: how long that took in game time, and how the table stood then.
struct FoldedHand {
    uint64_t ms = 0;
    std::vector<int32_t> chips;
    std::wstring message;
    std::vector<bool> waited;  // the sounds after the fold: waited for or not
    bool operator==(const FoldedHand& o) const { return chips == o.chips && message == o.message; }
};

std::vector<FoldedHand> FoldEveryHand(int speed, bool quick, int soundOn) {
    TableDriver d(3);
    // The deck of each hand by its number, whenever its Deal was pressed.
    SetTickSource(
        [](void* p) {
            return uint32_t(7919 * static_cast<TableDriver*>(p)->Game().GetTable().HandNumber());
        },
        &d);
    d.Game().SavedFields().gameSpeed = speed;
    d.Game().SavedFields().soundOn = soundOn;
    d.Game().SetQuickFold(quick);
    d.NewGame(0);
    std::vector<FoldedHand> hands;
    for (int hand = 0; hand < 12; ++hand) {
        if (!PlayUntil(d, [&] { return d.Offered() || d.screen->Child(); }) || d.screen->Child())
            break;
        if (d.Game().Flow().state != FlowState::AwaitDeal) {
            d.player.played.clear();
            const uint64_t fold = d.harness.platform->Now();
            d.TapButton(TableScreen::kDeal);  // Fold
            while (d.screen->StepPeriod() > 0 && !d.screen->Child()) d.Wait(d.screen->StepPeriod());
            if (d.Game().Flow().state != FlowState::AwaitDeal) break;
            FoldedHand h;
            h.ms = d.harness.platform->Now() - fold;
            for (const Seat& s : d.Game().GetTable().Seats()) h.chips.push_back(s.chips);
            h.message = d.Game().Flow().message;
            for (size_t i = 1; i < d.player.played.size(); ++i)
                h.waited.push_back(d.player.played[i].wait);
            hands.push_back(h);
        }
        d.TapButton(TableScreen::kDeal);  // Deal
    }
    return hands;
}

TEST(TableScreen, QuickFoldPlaysAFoldedHandToItsResultWithinThreeSecondsAtAnySpeed) {
    for (int speed = 0; speed <= 3; ++speed) {
        SCOPED_TRACE(speed);
        const std::vector<FoldedHand> normal = FoldEveryHand(speed, false, 0);
        const std::vector<FoldedHand> quick = FoldEveryHand(speed, true, 0);
        ASSERT_GE(normal.size(), 8u);
        EXPECT_EQ(quick, normal) << "the same hands, the same results";
        uint64_t longest = 0, longestNormal = 0;
        for (const FoldedHand& h : quick) longest = std::max(longest, h.ms);
        for (const FoldedHand& h : normal) longestNormal = std::max(longestNormal, h.ms);
        EXPECT_LE(longest, 3000u);
        EXPECT_GT(longestNormal, 3000u);
        std::printf(
            "[figures] quick fold at speed %d: the longest folded hand %llu ms (%llu ms without)\n",
            speed, (unsigned long long)longest, (unsigned long long)longestNormal);
    }
    // With sound on, nothing after the fold's own sound holds the game.
    for (const FoldedHand& h : FoldEveryHand(3, true, 1)) {
        EXPECT_LE(h.ms, 3000u);
        for (const bool waited : h.waited) EXPECT_FALSE(waited);
    }
}

TEST(TableScreen, QAtTheTableSwitchesQuickFoldSaysSoAndTakesEffectAtOnce) {
    TableDriver d(11);
    d.Game().SavedFields().gameSpeed = 0;
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table&) { return true; }));
    d.TapButton(TableScreen::kDeal);  // Fold
    ASSERT_EQ(d.screen->StepPeriod(), 3000);
    d.Key(TableScreen::kQuickFoldKey);
    EXPECT_EQ(d.Game().QuickFold(), 1);
    EXPECT_EQ(d.Game().Settings().quickFold, 1) << "kept in the settings store";
    EXPECT_EQ(d.Game().Flow().message, L"Quick fold on");
    EXPECT_EQ(d.screen->StepPeriod(), kQuickFoldPeriod);
    d.Key(TableScreen::kQuickFoldKey);
    EXPECT_EQ(d.Game().QuickFold(), 0);
    EXPECT_EQ(d.Game().Flow().message, L"Quick fold off");
    EXPECT_EQ(d.screen->StepPeriod(), 3000);
}

// Remembers the stacks and the pot just before the pot is paid.
struct BeforePayment : HandObserver {
    std::vector<int32_t> chips;
    int32_t pot = 0;
    int32_t bands = 0;
    bool contested = false;
    void HandStarted(const Table&) override { chips.clear(); }
    void BlindPosted(const Table&, int32_t, int32_t, bool) override {}
    void ActionTaken(const Table&, int32_t, int32_t) override {}
    void StreetDealt(const Table&) override {}
    void PotAboutToBePaid(const Table& t) override {
        chips.clear();
        for (const Seat& s : t.Seats()) chips.push_back(s.chips);
        pot = t.PotTotal();
        bands = t.PotCount();
        contested = !t.AllButOneFolded();
    }
    void PotPaid(const Table&, const HandFlowFields&) override {}
};

TEST(TableScreen, TheShowdownShowsTheStacksAndPotFromBeforeThePaymentUntilEachResult) {
    TableDriver d(2);
    BeforePayment before;
    d.Game().SavedFields().flow.SetObserver(&before);
    d.NewGame(2);
    const auto shown = [&] {
        std::vector<int32_t> v;
        for (int s = 0; s < kSeatCount; ++s) v.push_back(d.screen->Seats()->SeatAt(s)->Chips());
        return v;
    };
    bool checked = false;
    std::vector<int32_t> last;
    int results = 0;
    d.after = [&](uint32_t message, platform::WParam, int32_t stateBefore) {
        const int32_t state = d.Game().Flow().state;
        const bool reveal = state == FlowState::Showdown || state == FlowState::RevealHands ||
                            state == FlowState::AnnounceResults;
        if (message != WM_TIMER || before.chips.empty() || !before.contested || before.bands < 2)
            return;
        if (reveal && stateBefore == FlowState::Betting) {
            // The settlement: every stack and the pot as before the payment.
            EXPECT_EQ(shown(), before.chips);
            EXPECT_EQ(d.screen->PotCaption()->GetLabel(), L"Pot: $" + std::to_wstring(before.pot));
            last = shown();
            results = 0;
        } else if (!last.empty() && stateBefore == FlowState::AnnounceResults) {
            // A result: its seat alone shows its stack after the payment.
            const int seat = d.Game().Flow().announcedSeat;
            std::vector<int32_t> expected = last;
            expected[size_t(seat)] = d.Game().GetTable().Seats()[seat].chips;
            EXPECT_EQ(shown(), expected) << "result of seat " << seat;
            if (state != FlowState::HandEnd) {
                EXPECT_EQ(d.screen->PotCaption()->GetLabel(),
                          L"Pot: $" + std::to_wstring(before.pot));
            }
            last = expected;
            ++results;
            if (state == FlowState::HandEnd) {
                for (int s = 0; s < kSeatCount; ++s)
                    EXPECT_EQ(shown()[size_t(s)], d.Game().GetTable().Seats()[s].chips);
                EXPECT_GE(results, 2);
                checked = true;
            }
        } else if (!last.empty() && reveal) {
            EXPECT_EQ(shown(), last) << "a reveal changes no stack";
        }
    };
    // The human goes all in at every turn: side pots come soon enough.
    testsupport::AllInUntil(
        d, [&] { return checked; }, 4000);
    d.after = nullptr;
    d.Game().SavedFields().flow.SetObserver(nullptr);
    EXPECT_TRUE(checked) << "no showdown with a side pot was played";
}

TEST(TableScreen, TheMenuKeyIsTheMenuButtonFromEitherRow) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table&) { return true; }));
    ASSERT_EQ(d.screen->KeyGroup(), 1);  // the keys on the action row
    d.Key(platform::VK_APPS);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
}

TEST(TableScreen, PenDownOnOneButtonAndUpOnAnotherActivatesNeither) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(ToHumanTurn(d, [](const Table& t) { return t.CanCall(); }));
    const auto [cx, cy] = d.CentreOf(TableScreen::kCall);
    const auto [fx, fy] = d.CentreOf(TableScreen::kDeal);
    const auto [mx, my] = d.CentreOf(TableScreen::kMenu);
    const std::string call = std::to_string(cx) + " " + std::to_string(cy);
    const std::string fold = std::to_string(fx) + " " + std::to_string(fy);
    const std::string menu = std::to_string(mx) + " " + std::to_string(my);
    d.Run("down " + call + "\nup " + fold + "\ndown " + fold + "\nup " + menu + "\ntap 120 270" +
          "\ntap 120 150\ntap " + std::to_string(cx) + " 250");
    EXPECT_TRUE(d.Game().HumanToAct());
    EXPECT_TRUE(d.codes.empty());
    d.Run("down " + menu + "\nup " + menu);
    EXPECT_EQ(d.codes, std::vector<ScreenCode>{TableScreen::kMenuCode});
    EXPECT_TRUE(d.Game().HumanToAct()) << "the Menu leaves the game as it is";
}

TEST(TableScreen, StepTimerPeriodsBySpeedAndSound) {
    for (int speed = 0; speed < 4; ++speed) {
        for (int sound = 0; sound < 2; ++sound) {
            TableDriver d(3);
            d.Game().SavedFields().gameSpeed = speed;
            d.Game().SavedFields().soundOn = sound;
            d.NewGame(1);
            EXPECT_EQ(d.screen->StepPeriod(), 3000 / (speed + 1));
            d.Wait(d.screen->StepPeriod());  // the hand starts: the hole cards are dealt
            ASSERT_EQ(d.Game().Flow().state, FlowState::DealHoleCards);
            EXPECT_EQ(d.screen->StepPeriod(), (sound ? 150 : 250) / (speed + 1))
                << "speed " << speed << " sound " << sound;
        }
    }
}

TEST(TableScreen, TheStepTimerKeepsItsPhaseWhenRestartedAtTheSamePeriod) {
    TableDriver d(3);
    d.Game().SavedFields().gameSpeed = 3;
    d.NewGame(1);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::Betting; }));
    ASSERT_EQ(d.screen->StepPeriod(), 750);
    d.harness.ClearLog();
    d.Wait(300);
    const uint64_t restart = d.harness.platform->Now();
    d.screen->ApplyFlags(d.Window(), Redraw::RestartTimer);  // the same period: no reset
    d.Wait(2000);
    const auto ticks = d.harness.Messages(WM_TIMER);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].time - ticks[0].time, 750u);
    // A timer set afresh at the restart would tick 750 ms after it.
    EXPECT_LT(ticks[0].time - restart, 750u);
}

TEST(TableScreen, ResumeBetweenHandsOffersDealAndMidHandLetsTheFlowGoOn) {
    TableDriver d(11);
    d.NewGame(0);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    d.Run("key 40\nkey 13");  // Menu
    ASSERT_EQ(d.codes.back(), TableScreen::kMenuCode);
    d.screen->Resume(d.Window());
    d.Run("");
    EXPECT_EQ(StateOf(d, 1), ButtonState::Focused);
    EXPECT_EQ(Label(d, 1), L"Deal");
    EXPECT_EQ(d.screen->StepPeriod(), 0);
    EXPECT_EQ(d.screen->KeyGroup(), 1);

    d.Key(platform::VK_APP1);
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::Betting; }));
    d.Run("key 13");  // Menu (the keys are on the menu row while the hand runs)
    d.screen->Resume(d.Window());
    d.Run("");
    EXPECT_FALSE(d.screen->ActionButtons().AnyActive());
    EXPECT_GT(d.screen->StepPeriod(), 0);
    const int32_t hand = d.Game().GetTable().HandNumber();
    ASSERT_TRUE(PlayUntil(d, [&] { return d.Game().Flow().state == FlowState::AwaitDeal; }));
    EXPECT_EQ(d.Game().GetTable().HandNumber(), hand) << "the same hand went on to its end";
}

// Thirty hands and more at every speed, half by the pen and half by the keys; the chips are
// all there between hands.
TEST(TableScreen, ThirtyHandsAtEverySpeed) {
    for (int speed = 0; speed < 4; ++speed) {
        TableDriver d(100 + uint32_t(speed));
        d.Game().SavedFields().gameSpeed = speed;
        d.Game().SavedFields().soundOn = speed % 2;
        d.NewGame(speed % 3);
        const int32_t total = 6 * d.Game().GetTable().StartingChips();
        int hands = 0;
        int32_t lastHand = -1;
        for (int i = 0; i < 200000 && hands < 32; ++i) {
            Match& m = d.Game();
            if (m.Flow().state == FlowState::AwaitDeal && m.GetTable().HandNumber() != lastHand) {
                lastHand = m.GetTable().HandNumber();
                ++hands;
                int32_t sum = 0;
                for (const Seat& s : m.GetTable().Seats()) sum += s.chips;
                ASSERT_EQ(sum, total) << "speed " << speed << " hand " << hands;
            }
            if (m.Active() == 0 || m.Flow().state == FlowState::Idle) {
                d.NewGame(speed % 3);  // the match ended: another one
                continue;
            }
            if (d.screen->Child()) {
                d.Run("wait 100\nkey 13");
            } else if (d.Offered()) {
                testsupport::Answer(d, hands % 2 == 0);
            } else {
                ASSERT_GT(d.screen->StepPeriod(), 0) << "stuck in state " << m.Flow().state;
                d.Wait(d.screen->StepPeriod());
            }
        }
        EXPECT_GE(hands, 30) << "speed " << speed;
    }
}

}  // namespace
}  // namespace quendal
