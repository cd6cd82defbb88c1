/*
 * Checks the exact wording of the game's texts: hand descriptions, messages about players, street
 * and blinds notices, captions and the short panel texts. Most builders write into a string passed
 * by reference, so the tests run them through a helper that starts with an old text and returns
 * what is left; the captions return their text directly. Hand descriptions go from written cards
 * through the evaluator to the builder, which ties the wording to the evaluator's result. Blanks
 * count: several texts begin with one because they are joined to something before them.
 */
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/seat_panel.h"
#include "tests/engine/table_fixture.h"

namespace quendal {
namespace {

using testing::MakeCard;

// Ranks by their usual letters, suits c d h s; "Kh" is the King of hearts.
Card C(const char* text) {
    // The position in each string is the number MakeCard gets: ranks run down from the Ace at 0 to
    // the deuce at 12, so "Kh" becomes rank 1, suit 2. A ten is written T, and the case of the
    // letters matters, as a letter that is not found gives no valid index.
    const std::string ranks = "AKQJT98765432";
    const std::string suits = "cdhs";
    return MakeCard(static_cast<int32_t>(ranks.find(text[0])),
                    static_cast<int32_t>(suits.find(text[1])));
}

// What a builder writes; `out` starts with an old text, which the builder must replace.
template <typename Build, typename... Args>
std::wstring Written(Build build, Args... args) {
    // The old text is long on purpose: a builder that appended, or overwrote just the beginning,
    // would leave some of it behind and fail the comparison.
    std::wstring out = L"an old text longer than the new ones";
    build(out, args...);
    return out;
}

// Takes the cards in any order, since the evaluator has to find the hand whatever the order.
std::wstring Describe(const char* a, const char* b, const char* c, const char* d, const char* e) {
    Card five[5] = {C(a), C(b), C(c), C(d), C(e)};
    return Written(DescribeHand, EvaluateFive(five));
}

// Covers the nine hand classes, with a royal flush named as an Ace high straight flush. The rows
// mix the card order and put the lower pair first, so the wording cannot come from the input
// order. In the wheel the Ace plays low, which makes it 5 high.
TEST(GameTexts, HandDescriptionsOfEveryClass) {
    struct Case {
        const char* cards[5];
        const wchar_t* text;
    } cases[] = {
        {{"Ts", "As", "Qs", "Ks", "Js"}, L" Ace high straight flush"},  // royal flush
        {{"5d", "3d", "Ad", "2d", "4d"}, L" 5 high straight flush"},    // steel wheel
        {{"9c", "9d", "9h", "9s", "Kd"}, L" Quads of 9s"},
        {{"3c", "Kd", "3h", "Ks", "Kc"}, L" Kings over 3s"},  // trips named first
        {{"Qh", "2h", "7h", "9h", "4h"}, L" Queen high flush"},
        {{"5c", "3d", "Ah", "2s", "4d"}, L" 5 high straight"},  // the wheel
        {{"Tc", "9d", "8h", "7s", "6d"}, L" 10 high straight"},
        {{"Ac", "Ad", "Ah", "7s", "2d"}, L" Trips of Aces"},
        {{"6c", "6d", "Ah", "7s", "2d"}, L" Pair of 6s"},
        {{"Tc", "Td", "Ah", "7s", "2d"}, L" Pair of 10s"},
        {{"4c", "Jd", "4h", "Js", "2d"}, L" Jacks and 4s"},  // higher pair first
        {{"4c", "Ad", "4h", "As", "Kd"}, L" Aces and 4s"},
        {{"Kc", "9d", "4h", "7s", "2d"}, L" King high"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.cards[0], c.cards[1], c.cards[2], c.cards[3], c.cards[4]), c.text)
            << c.cards[0] << c.cards[1] << c.cards[2] << c.cards[3] << c.cards[4];
    }
}

// The flag after the name goes with the verb form: true in the rows for "You", false for a name in
// the third person. For a raise the two numbers are the chips put in and the call they include, so
// 60 and 20 are told as $40.
TEST(GameTexts, VerbsAgreeWithTheName) {
    struct Case {
        // An owned string, because each builder runs while the array is being filled and the
        // comparison comes later.
        std::wstring got;
        const wchar_t* want;
    } cases[] = {
        {Written(FoldMessage, L"Fred", false), L"Fred folds"},
        {Written(FoldMessage, L"You", true), L"You fold"},
        {Written(CheckMessage, L"Annie", false), L"Annie checks"},
        {Written(CheckMessage, L"You", true), L"You check"},
        {Written(CallMessage, L"Fred", false, 20), L"Fred calls $20"},
        {Written(CallMessage, L"You", true, 20), L"You call $20"},
        {Written(BetMessage, L"Carlos", false, 40), L"Carlos bets $40"},
        {Written(BetMessage, L"You", true, 40), L"You bet $40"},
        {Written(RaiseMessage, L"Fred", false, 60, 20), L"Fred raises $40"},
        {Written(RaiseMessage, L"You", true, 60, 20), L"You raise $40"},
        {Written(AllInMessage, L"Fred", false), L"Fred goes All In!"},
        {Written(AllInMessage, L"You", true), L"You go All In!"},
        {Written(BlindPostedMessage, L"Fred", false, false), L"Fred posts Small Blind"},
        {Written(BlindPostedMessage, L"You", true, true), L"You post Big Blind"},
        {Written(WinMessage, L"You", true, 240), L"You win $240"},
        {Written(WinMessage, L"Roxie", false, 1234567), L"Roxie wins $1234567"},
        {Written(LoseMessage, L"Fred", false), L"Fred loses"},
        {Written(LoseMessage, L"You", true), L"You lose"},
        {Written(EliminatedMessage, L"Fred", false), L"Fred is eliminated"},
        {Written(EliminatedMessage, L"You", true), L"You are eliminated"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The hand description starts with a blank of its own and the verb is followed by another, which
// gives two. Trimming either one would change the line shown at the showdown.
TEST(GameTexts, RevealCarriesTwoBlanksAfterTheVerb) {
    Card five[5] = {C("Kc"), C("Kd"), C("9h"), C("4s"), C("2d")};
    const std::wstring hand = Written(DescribeHand, EvaluateFive(five));
    EXPECT_EQ(Written(RevealMessage, L"Fred", false, hand), L"Fred has  Pair of Kings");
    EXPECT_EQ(Written(RevealMessage, L"You", true, hand), L"You have  Pair of Kings");
}

TEST(GameTexts, StreetsBlindsAndCaptions) {
    EXPECT_EQ(Written(StreetMessage, 1), L"Here comes The Flop");
    EXPECT_EQ(Written(StreetMessage, 2), L"Here's The Turn");
    EXPECT_EQ(Written(StreetMessage, 3), L"The River");
    // Before the flop there is no street to announce, and the builder must still empty the string
    // instead of leaving the old text in it.
    EXPECT_EQ(Written(StreetMessage, 0), L"");
    EXPECT_EQ(kShowdownMessage, L"Showdown");
    // The builders get the big blind alone and work out the small one as half of it: 10 gives
    // $5-$10.
    EXPECT_EQ(Written(BlindsNotice, true, 10), L"Blinds are $5-$10");
    EXPECT_EQ(Written(BlindsNotice, false, 20), L"Blinds up to $10-$20");
    EXPECT_EQ(PotCaption(0), L"Pot: $0");
    EXPECT_EQ(BlindsCaption(200), L"Blinds: $100 - $200");
    // The flag selects the plural wording; the amount is printed as given.
    EXPECT_EQ(WinnerTakesCaption(240, false), L"Winner Takes $240");
    EXPECT_EQ(WinnerTakesCaption(120, true), L"Winners Take $120");
    EXPECT_EQ(CallButtonCaption(20), L"Call $20");
}

TEST(GameTexts, PanelTextsAreTheSamePiecesAsAPanelBuildsThem) {
    // The hand flow may build the text piece by piece on the panel or take it whole.
    SeatPanel panel;
    // The order of the pieces matters, as each one is added at the end of the panel's text.
    panel.AppendActionText(kPanelCall);
    panel.AppendActionText(kPanelAmount);
    panel.AppendActionNumber(20);
    EXPECT_EQ(panel.GetActionText(), Written(CallActionText, 20));
    EXPECT_EQ(Written(CallActionText, 20), L" Call $20");
    EXPECT_EQ(Written(BetActionText, 40), L" Bet $40");
    EXPECT_EQ(Written(RaiseActionText, 60, 20), L" Raise $40");
}

// One call fills both the message and the panel text from the outcome of a decision. Kind 0 is a
// fold; for 1 and 2, couldCheck separates a check from a call and a bet from a raise.
TEST(GameTexts, DescribeActionTellsTheOutcome) {
    struct Case {
        int32_t kind, amount, toCall;
        bool couldCheck, allIn;
        const wchar_t* message;
        const wchar_t* panel;
    } cases[] = {
        {0, 0, 20, false, false, L"Fred folds", L" Fold"},
        {1, 0, 0, true, false, L"Fred checks", L" Check"},
        {1, 20, 20, false, false, L"Fred calls $20", L" Call $20"},
        {2, 40, 0, true, false, L"Fred bets $40", L" Bet $40"},
        {2, 60, 20, false, false, L"Fred raises $40", L" Raise $40"},
        {0, 0, 20, false, true, L"Fred goes All In!", L" All In!"},  // all in wins over kind
    };
    // The all-in flag has to be looked at before the kind: the scripted host goes all in without
    // filling in an action, so the kind may say nothing about the move. The last row pairs the
    // flag with kind 0 to prove it.
    for (const Case& c : cases) {
        ActionTexts texts = {L"an old message", L"an old panel text"};
        DescribeAction(texts, L"Fred", false, c.kind, c.amount, c.toCall, c.couldCheck, c.allIn);
        EXPECT_EQ(texts.message, c.message);
        EXPECT_EQ(texts.panel, c.panel);
    }
    ActionTexts human;
    // The human's message changes its verb, while the panel text is the same as for an opponent
    // because it names nobody.
    DescribeAction(human, L"You", true, 2, 60, 20, false, false);
    EXPECT_EQ(human.message, L"You raise $40");
    EXPECT_EQ(human.panel, L" Raise $40");
}

}  // namespace
}  // namespace quendal
