#include "engine/messages.h"

#include "common/number_text.h"
#include "engine/table.h"

namespace quendal {

namespace {

// Name + verb, with the agreement piece for an opponent ("Fred folds", "You fold").
std::wstring NameVerb(std::wstring_view name, bool isHuman, std::wstring_view verb) {
    std::wstring text(name);
    text += verb;
    if (!isHuman) text += kVerbAgreement;
    return text;
}

std::wstring NameVerbAmount(std::wstring_view name, bool isHuman, std::wstring_view verb,
                            int32_t amount) {
    std::wstring text = NameVerb(name, isHuman, verb);
    text += kMessageAmount;
    text += NumberText(amount).View();
    return text;
}

std::wstring PanelAmount(std::wstring_view piece, int32_t amount) {
    std::wstring text(piece);
    text += kPanelAmount;
    text += NumberText(amount).View();
    return text;
}

std::wstring DollarAmount(std::wstring_view prefix, int32_t amount) {
    std::wstring text(prefix);
    text += L"$";
    text += NumberText(amount).View();
    return text;
}

}  // namespace

std::wstring BlindsNotice(bool firstOfMatch, int32_t bigBlind) {
    std::wstring text =
        DollarAmount(firstOfMatch ? L"Blinds are " : L"Blinds up to ", bigBlind / 2);
    text += DollarAmount(L"-", bigBlind);
    return text;
}

std::wstring BlindPostedMessage(std::wstring_view name, bool isHuman, bool isBigBlind) {
    std::wstring text = NameVerb(name, isHuman, kVerbPost);
    text += isBigBlind ? kPanelBigBlind : kPanelSmallBlind;
    return text;
}

std::wstring AllInMessage(std::wstring_view name, bool isHuman) {
    std::wstring text;
    if (isHuman) {
        text = kHumanGoes;
    } else {
        text = name;
        text += kVerbGoes;
    }
    text += kPanelAllIn;
    return text;
}

std::wstring FoldMessage(std::wstring_view name, bool isHuman) {
    return NameVerb(name, isHuman, kVerbFold);
}

std::wstring CheckMessage(std::wstring_view name, bool isHuman) {
    return NameVerb(name, isHuman, kVerbCheck);
}

std::wstring CallMessage(std::wstring_view name, bool isHuman, int32_t amount) {
    return NameVerbAmount(name, isHuman, kVerbCall, amount);
}

std::wstring BetMessage(std::wstring_view name, bool isHuman, int32_t amount) {
    return NameVerbAmount(name, isHuman, kVerbBet, amount);
}

std::wstring RaiseMessage(std::wstring_view name, bool isHuman, int32_t amountPutIn,
                          int32_t amountToCall) {
    return NameVerbAmount(name, isHuman, kVerbRaise, amountPutIn - amountToCall);
}

std::wstring StreetMessage(int32_t street) {
    switch (street) {
        case 1:
            return std::wstring(kFlopMessage);
        case 2:
            return std::wstring(kTurnMessage);
        case 3:
            return std::wstring(kRiverMessage);
        default:
            return std::wstring();
    }
}

std::wstring RevealMessage(std::wstring_view name, bool isHuman, std::wstring_view handText) {
    std::wstring text(name);
    text += isHuman ? L" have " : L" has ";
    text += handText;
    return text;
}

std::wstring WinMessage(std::wstring_view name, bool isHuman, int32_t amount) {
    std::wstring text(name);
    text += isHuman ? L" win $" : L" wins $";
    text += NumberText(amount).View();
    return text;
}

std::wstring LoseMessage(std::wstring_view name, bool isHuman) {
    std::wstring text(name);
    text += isHuman ? L" lose" : L" loses";
    return text;
}

std::wstring EliminatedMessage(std::wstring_view name, bool isHuman) {
    std::wstring text(name);
    text += isHuman ? L" are eliminated" : L" is eliminated";
    return text;
}

std::wstring CallActionText(int32_t amount) {
    return PanelAmount(kPanelCall, amount);
}

std::wstring BetActionText(int32_t amount) {
    return PanelAmount(kPanelBet, amount);
}

std::wstring RaiseActionText(int32_t amountPutIn, int32_t amountToCall) {
    return PanelAmount(kPanelRaise, amountPutIn - amountToCall);
}

ActionTexts DescribeAction(std::wstring_view name, bool isHuman, int32_t kind, int32_t amount,
                           int32_t amountToCall, bool couldCheck, bool wentAllIn) {
    ActionTexts texts;
    if (wentAllIn) {
        texts.message = AllInMessage(name, isHuman);
        texts.panel = kPanelAllIn;
    } else if (kind == FoldAction) {
        texts.message = FoldMessage(name, isHuman);
        texts.panel = kPanelFold;
    } else if (kind == CallAction) {
        if (amount > 0) {
            texts.message = CallMessage(name, isHuman, amount);
            texts.panel = CallActionText(amount);
        } else {
            texts.message = CheckMessage(name, isHuman);
            texts.panel = kPanelCheck;
        }
    } else if (couldCheck) {
        texts.message = BetMessage(name, isHuman, amount);
        texts.panel = BetActionText(amount);
    } else {
        texts.message = RaiseMessage(name, isHuman, amount, amountToCall);
        texts.panel = RaiseActionText(amount, amountToCall);
    }
    return texts;
}

std::wstring DescribeHand(const HandValue& hand) {
    const std::wstring_view r1 = RankName(hand.values[0]);
    const std::wstring_view r2 = RankName(hand.values[1]);
    std::wstring text = L" ";
    switch (hand.category) {
        case StraightFlush:
            text += r1;
            text += L" high straight flush";
            break;
        case Quads:
            text += L"Quads of ";
            text += r1;
            text += L"s";
            break;
        case FullHouse:
            text += r1;
            text += L"s over ";
            text += r2;
            text += L"s";
            break;
        case Flush:
            text += r1;
            text += L" high flush";
            break;
        case Straight:
            text += r1;
            text += L" high straight";
            break;
        case Trips:
            text += L"Trips of ";
            text += r1;
            text += L"s";
            break;
        case Pairs:
            if (hand.pairCount == 2) {
                text += r1;
                text += L"s and ";
                text += r2;
                text += L"s";
            } else {
                text += L"Pair of ";
                text += r1;
                text += L"s";
            }
            break;
        default:
            text += r1;
            text += L" high";
            break;
    }
    return text;
}

std::wstring PotCaption(int32_t potTotal) {
    return DollarAmount(L"Pot: ", potTotal);
}

std::wstring BlindsCaption(int32_t bigBlind) {
    std::wstring text = DollarAmount(L"Blinds: ", bigBlind / 2);
    text += DollarAmount(L" - ", bigBlind);
    return text;
}

std::wstring WinnerTakesCaption(int32_t amount, bool tie) {
    return DollarAmount(tie ? L"Winners Take " : L"Winner Takes ", amount);
}

std::wstring CallButtonCaption(int32_t amountToCall) {
    return DollarAmount(L"Call ", amountToCall);
}

}  // namespace quendal
