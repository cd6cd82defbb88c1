/*
 * Turns names, actions, amounts and hand values into the game's wording, and keeps no state
 * between calls. The message line, panel and hand builders each begin by replacing or clearing the
 * caller's string and then append, so one string can be reused from step to step. DescribeAction
 * picks the wording for an applied action and fills both texts through the single-purpose
 * builders, which share a few private helpers. The captions work differently: they return a new
 * string.
 */
#include "engine/messages.h"

#include "common/number_text.h"
#include "engine/table.h"

namespace quendal {

using namespace std::string_view_literals;

namespace {

// Name + verb, with the agreement piece for an opponent ("Fred folds", "You fold").
void NameVerb(std::wstring& out, std::wstring_view name, bool isHuman, std::wstring_view verb) {
    // Has to come first, since assign discards the old text and the rest only appends. Callers add
    // their own pieces after the agreement letter, as in "Fred" + " post" + "s" + " Small Blind".
    out.assign(name);
    out += verb;
    if (!isHuman) out += kVerbAgreement;
}

void NameVerbAmount(std::wstring& out, std::wstring_view name, bool isHuman, std::wstring_view verb,
                    int32_t amount) {
    NameVerb(out, name, isHuman, verb);
    out += kMessageAmount;
    // The NumberText temporary lives until the end of this statement, which covers the append;
    // don't keep its view for later.
    out += NumberText(amount).View();
}

void PanelAmount(std::wstring& out, std::wstring_view piece, int32_t amount) {
    out.assign(piece);
    out += kPanelAmount;
    out += NumberText(amount).View();
}

// The dollar sign follows the prefix directly, so the prefix has to bring its own trailing blank:
// "Pot: " and 120 give "Pot: $120".
std::wstring DollarAmount(std::wstring_view prefix, int32_t amount) {
    std::wstring text(prefix);
    text += L"$";
    text += NumberText(amount).View();
    return text;
}

}  // namespace

void BlindsNotice(std::wstring& out, bool firstOfMatch, int32_t bigBlind) {
    out.assign(firstOfMatch ? L"Blinds are $"sv : L"Blinds up to $"sv);
    // Integer division drops a half: a big blind of 25 reads "$12-$25".
    out += NumberText(bigBlind / 2).View();
    out += L"-$"sv;
    out += NumberText(bigBlind).View();
}

void BlindPostedMessage(std::wstring& out, std::wstring_view name, bool isHuman, bool isBigBlind) {
    NameVerb(out, name, isHuman, kVerbPost);
    out += isBigBlind ? kPanelBigBlind : kPanelSmallBlind;
}

void AllInMessage(std::wstring& out, std::wstring_view name, bool isHuman) {
    if (isHuman) {
        out.assign(kHumanGoes);
    } else {
        // Bypasses NameVerb because kVerbGoes already has its ending; the agreement piece would
        // add a second "s".
        out.assign(name);
        out += kVerbGoes;
    }
    out += kPanelAllIn;
}

void FoldMessage(std::wstring& out, std::wstring_view name, bool isHuman) {
    NameVerb(out, name, isHuman, kVerbFold);
}

void CheckMessage(std::wstring& out, std::wstring_view name, bool isHuman) {
    NameVerb(out, name, isHuman, kVerbCheck);
}

void CallMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amount) {
    NameVerbAmount(out, name, isHuman, kVerbCall, amount);
}

void BetMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amount) {
    NameVerbAmount(out, name, isHuman, kVerbBet, amount);
}

void RaiseMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amountPutIn,
                  int32_t amountToCall) {
    // With 60 put in and 20 to call, the raise shown is 40. RaiseActionText does the same
    // subtraction, and the two must stay alike or the panel and the message line would disagree.
    NameVerbAmount(out, name, isHuman, kVerbRaise, amountPutIn - amountToCall);
}

void StreetMessage(std::wstring& out, int32_t street) {
    switch (street) {
        case 1:
            out.assign(kFlopMessage);
            break;
        case 2:
            out.assign(kTurnMessage);
            break;
        case 3:
            out.assign(kRiverMessage);
            break;
        default:
            // Clearing matters because the string may still hold an earlier message; an empty
            // message line shows nothing.
            out.clear();
            break;
    }
}

void RevealMessage(std::wstring& out, std::wstring_view name, bool isHuman,
                   std::wstring_view handText) {
    out.assign(name);
    out += isHuman ? L" have "sv : L" has "sv;
    out += handText;
}

void WinMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amount) {
    out.assign(name);
    out += isHuman ? L" win $"sv : L" wins $"sv;
    out += NumberText(amount).View();
}

void LoseMessage(std::wstring& out, std::wstring_view name, bool isHuman) {
    out.assign(name);
    out += isHuman ? L" lose"sv : L" loses"sv;
}

void EliminatedMessage(std::wstring& out, std::wstring_view name, bool isHuman) {
    out.assign(name);
    out += isHuman ? L" are eliminated"sv : L" is eliminated"sv;
}

void CallActionText(std::wstring& out, int32_t amount) {
    PanelAmount(out, kPanelCall, amount);
}

void BetActionText(std::wstring& out, int32_t amount) {
    PanelAmount(out, kPanelBet, amount);
}

void RaiseActionText(std::wstring& out, int32_t amountPutIn, int32_t amountToCall) {
    PanelAmount(out, kPanelRaise, amountPutIn - amountToCall);
}

void DescribeAction(ActionTexts& out, std::wstring_view name, bool isHuman, int32_t kind,
                    int32_t amount, int32_t amountToCall, bool couldCheck, bool wentAllIn) {
    // Tested first because an all-in can come with any kind; the kind and the amounts are then
    // ignored.
    if (wentAllIn) {
        AllInMessage(out.message, name, isHuman);
        out.panel.assign(kPanelAllIn);
    } else if (kind == FoldAction) {
        FoldMessage(out.message, name, isHuman);
        out.panel.assign(kPanelFold);
    } else if (kind == CallAction) {
        // A call that puts in nothing is worded as a check.
        if (amount > 0) {
            CallMessage(out.message, name, isHuman, amount);
            CallActionText(out.panel, amount);
        } else {
            CheckMessage(out.message, name, isHuman);
            out.panel.assign(kPanelCheck);
        }
    } else if (couldCheck) {
        // Reached by every kind other than fold and call. Nothing had to be called, so the whole
        // amount is shown, while the raise below takes off the part that only matched the bet.
        BetMessage(out.message, name, isHuman, amount);
        BetActionText(out.panel, amount);
    } else {
        RaiseMessage(out.message, name, isHuman, amount, amountToCall);
        RaiseActionText(out.panel, amount, amountToCall);
    }
}

void DescribeHand(std::wstring& out, const HandValue& hand) {
    // Both names are looked up before the category is known, so RankName also receives values[1]
    // for hands whose text uses only r1.
    const std::wstring_view r1 = RankName(hand.values[0]);
    const std::wstring_view r2 = RankName(hand.values[1]);
    out.assign(L" "sv);
    switch (hand.category) {
        case StraightFlush:
            out += r1;
            out += L" high straight flush"sv;
            break;
        case Quads:
            out += L"Quads of "sv;
            out += r1;
            out += L"s"sv;
            break;
        case FullHouse:
            out += r1;
            out += L"s over "sv;
            out += r2;
            out += L"s"sv;
            break;
        case Flush:
            out += r1;
            out += L" high flush"sv;
            break;
        case Straight:
            out += r1;
            out += L" high straight"sv;
            break;
        case Trips:
            out += L"Trips of "sv;
            out += r1;
            out += L"s"sv;
            break;
        case Pairs:
            // One category covers one pair and two pairs, and pairCount tells them apart; a count
            // other than 2 is worded as a single pair.
            if (hand.pairCount == 2) {
                out += r1;
                out += L"s and "sv;
                out += r2;
                out += L"s"sv;
            } else {
                out += L"Pair of "sv;
                out += r1;
                out += L"s"sv;
            }
            break;
        default:
            out += r1;
            out += L" high"sv;
            break;
    }
}

std::wstring PotCaption(int32_t potTotal) {
    return DollarAmount(L"Pot: ", potTotal);
}

std::wstring BlindsCaption(int32_t bigBlind) {
    // Halves the big blind just as BlindsNotice does; change both together so that caption and
    // notice agree.
    std::wstring text = DollarAmount(L"Blinds: ", bigBlind / 2);
    text += DollarAmount(L" - ", bigBlind);
    return text;
}

std::wstring WinnerTakesCaption(int32_t amount, bool tie) {
    // The tie flag only selects the wording; the amount is printed as passed, not divided among
    // the winners.
    return DollarAmount(tie ? L"Winners Take " : L"Winner Takes ", amount);
}

std::wstring CallButtonCaption(int32_t amountToCall) {
    // Zero gets no special wording here, unlike in DescribeAction, where it becomes a check.
    return DollarAmount(L"Call ", amountToCall);
}

}  // namespace quendal
