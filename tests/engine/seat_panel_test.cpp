/*
 * Exercises the state shown for one seat: its texts, result flags and bet pile. Each text is
 * optional. Empty or null input leaves it absent, appending to an absent text works like setting
 * it, and the getters read an absent text as an empty string, so the tests ask has_value() where
 * the two must be told apart. The last two tests pin down what a reset clears and what it leaves
 * in place.
 */
#include "engine/seat_panel.h"

#include <gtest/gtest.h>

#include <string>

namespace quendal {
namespace {

TEST(SeatPanel, StartsClearWithNoTexts) {
    SeatPanel fresh;
    EXPECT_EQ(fresh.revealCards, 0);
    EXPECT_EQ(fresh.isWinner, 0);
    EXPECT_EQ(fresh.resultShown, 0);
    EXPECT_EQ(fresh.cardsShown, 0);
    EXPECT_FALSE(fresh.actionText.has_value());
    EXPECT_FALSE(fresh.handText.has_value());
    EXPECT_FALSE(fresh.amountText.has_value());
    EXPECT_EQ(fresh.betPile.amount, 0);
    EXPECT_EQ(fresh.GetActionText(), L"");
    EXPECT_EQ(fresh.GetHandText(), L"");
    EXPECT_EQ(fresh.GetAmountText(), L"");
}

TEST(SeatPanel, SettingAnEmptyOrNullTextLeavesNoText) {
    SeatPanel panel;
    // A text is set first, so the empty string has to remove something rather than just find the
    // panel clear.
    panel.SetActionText(L" Fold");
    panel.SetActionText(L"");
    EXPECT_FALSE(panel.actionText.has_value());
    EXPECT_EQ(panel.GetActionText(), L"");

    panel.SetActionText(L" Fold");
    panel.SetActionText(static_cast<const wchar_t*>(nullptr));
    EXPECT_FALSE(panel.actionText.has_value());

    panel.SetHandText(L" King high");
    panel.SetHandText(std::wstring());
    EXPECT_FALSE(panel.handText.has_value());
}

TEST(SeatPanel, AppendOnNoTextActsAsSetAndBuildsTheCallText) {
    SeatPanel panel;
    // No SetActionText comes before this: the first append has to create the text, and the later
    // ones extend it piece by piece.
    panel.AppendActionText(L" Call");
    panel.AppendActionText(L" $");
    panel.AppendActionNumber(20);
    EXPECT_EQ(panel.GetActionText(), L" Call $20");
}

TEST(SeatPanel, AppendingNothingChangesNothing) {
    SeatPanel panel;
    // Appending nothing must not turn an absent text into a present but empty one, which
    // has_value() would reveal.
    panel.AppendActionText(L"");
    panel.AppendActionText(static_cast<const wchar_t*>(nullptr));
    EXPECT_FALSE(panel.actionText.has_value());

    panel.SetActionText(L" Raise");
    panel.AppendActionText(L"");
    panel.AppendActionText(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(panel.GetActionText(), L" Raise");
}

TEST(SeatPanel, AppendActionNumberFormatsSignedDecimals) {
    // The smallest int32_t is spelled -2147483647 - 1 because the literal 2147483648 does not fit
    // an int, and the minus sign is applied only after the literal has its type.
    struct Case {
        int32_t n;
        const wchar_t* text;
    } cases[] = {{0, L" $0"},
                 {-5, L" $-5"},
                 {2147483647, L" $2147483647"},
                 {-2147483647 - 1, L" $-2147483648"}};
    for (const Case& c : cases) {
        SeatPanel panel;
        panel.SetActionText(L" $");
        panel.AppendActionNumber(c.n);
        EXPECT_EQ(panel.GetActionText(), c.text) << c.n;
    }
}

TEST(SeatPanel, ActionTextContains) {
    SeatPanel panel;
    EXPECT_FALSE(panel.ActionTextContains(L" All In!"));
    EXPECT_FALSE(panel.ActionTextContains(L""));  // no text at all: nothing is found
    panel.SetActionText(L" All In!");
    EXPECT_TRUE(panel.ActionTextContains(L" All In!"));
    // The search is for a substring anywhere, so a piece from the middle of " All In!" counts.
    EXPECT_TRUE(panel.ActionTextContains(L"In"));
    EXPECT_FALSE(panel.ActionTextContains(L" Call"));
}

TEST(SeatPanel, SettingOrAppendingAPanelsOwnTextKeepsIt) {
    // A text long enough to live outside the string object, so a copy taken after the old text
    // is freed would read freed memory.
    const std::wstring text = L" Raise $4000 after a long think";
    SeatPanel panel;
    panel.SetActionText(text);
    panel.SetActionText(panel.GetActionText());
    EXPECT_EQ(panel.GetActionText(), text);
    panel.SetHandText(text);
    // This goes in as a raw pointer into the panel's text, so the characters must be copied before
    // the old storage is changed or released.
    panel.SetHandText(panel.GetHandText().c_str());
    EXPECT_EQ(panel.GetHandText(), text);
    // Growing a string by itself can move its storage while the source is still being read; the
    // result must be exactly two copies.
    panel.AppendHandText(panel.GetHandText());
    EXPECT_EQ(panel.GetHandText(), text + text);
}

TEST(SeatPanel, PanelTextComparesPresenceAndText) {
    PanelText none, empty{std::wstring()}, fold{std::wstring(L" Fold")};
    EXPECT_FALSE(none.has_value());
    EXPECT_TRUE(empty.has_value());
    EXPECT_FALSE(none == empty);  // "none" and "" read the same but differ
    EXPECT_TRUE(fold == PanelText(std::wstring(L" Fold")));
    EXPECT_FALSE(fold == PanelText(std::wstring(L" Call")));
    fold.reset();
    EXPECT_TRUE(fold == none);  // the storage kept after a reset holds no old text
    // Reading through * after a reset is defined for PanelText and gives an empty string, whereas
    // an empty std::optional may not be dereferenced.
    EXPECT_EQ(*fold, L"");
    fold.Append(L" Check");
    EXPECT_EQ(*fold, L" Check");
}

TEST(SeatPanel, HandTextAppends) {
    SeatPanel panel;
    panel.AppendHandText(L" ");
    panel.AppendHandText(L"Pair of ");
    panel.AppendHandText(std::wstring(L"Kings"));
    EXPECT_EQ(panel.GetHandText(), L" Pair of Kings");
}

TEST(SeatPanel, AmountTextOfZeroIsZeroNotEmpty) {
    SeatPanel panel;
    // Zero is an amount to show, so the text is present and reads "0"; only a panel without an
    // amount has none.
    panel.SetAmountText(0);
    ASSERT_TRUE(panel.amountText.has_value());
    EXPECT_EQ(panel.GetAmountText(), L"0");
    panel.SetAmountText(240);
    EXPECT_EQ(panel.GetAmountText(), L"240");
}

TEST(SeatPanel, ResetResultClearsTheShowdownOnly) {
    SeatPanel panel;
    // Every field starts away from its cleared value, so the checks below can tell a field that
    // was reset from one that was kept.
    panel.revealCards = 1;
    panel.isWinner = 1;
    panel.resultShown = 1;
    panel.cardsShown = 2;
    panel.SetHandText(L" Ace high");
    panel.SetAmountText(100);
    panel.SetActionText(L" All In!");
    panel.betPile.amount = 50;

    panel.ResetResult();
    EXPECT_EQ(panel.revealCards, 0);
    EXPECT_EQ(panel.isWinner, 0);
    EXPECT_EQ(panel.resultShown, 0);
    EXPECT_FALSE(panel.handText.has_value());
    EXPECT_FALSE(panel.amountText.has_value());
    EXPECT_EQ(panel.cardsShown, 2);
    EXPECT_EQ(panel.GetActionText(), L" All In!");
    EXPECT_EQ(panel.betPile.amount, 50);
}

TEST(ChipPile, EmptyKeepsLayoutAndKeepsTheAmountUnlessAsked) {
    ChipPile pile;
    pile.SetLayout(8, 7);
    pile.amount = 120;
    // Marks entries at both ends of the 8 by 8 corner, so clearing only the first column or the
    // first entries would be noticed.
    pile.columnCounts[7] = 3;
    pile.columnEntries[7][7] = 9;
    pile.columnEntries[0][0] = 1;

    pile.Empty(false);
    EXPECT_EQ(pile.amount, 120);
    EXPECT_EQ(pile.layoutColumns, 8);
    EXPECT_EQ(pile.layoutHeight, 7);
    for (int k = 0; k < ChipPile::kColumns; ++k) {
        EXPECT_EQ(pile.columnCounts[k], 0);
        for (int e = 0; e < ChipPile::kEntriesPerColumn; ++e)
            EXPECT_EQ(pile.columnEntries[k][e], 0);
    }

    // With true the amount goes as well, but the layout still stays, so the pile can be filled
    // again without another SetLayout.
    pile.Empty(true);
    EXPECT_EQ(pile.amount, 0);
    EXPECT_EQ(pile.layoutColumns, 8);
}

}  // namespace
}  // namespace quendal
