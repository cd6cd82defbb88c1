// Every text the game shows about the play: the message line under the board, the seats' action
// texts, the hand descriptions at the showdown and the table's captions. Each text is assembled
// from the fixed pieces below, so the panels and the message line always agree word for word.
//
// Names: the caller passes the seat's name (SeatName: "You" for seat 0, else the opponent's first
// name) and whether the seat is the human, because the verbs agree with the name ("You fold",
// "Fred folds"). Numbers are plain decimal with no separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cards.h"

namespace quendal {

// ---- Fixed pieces ----

// Verbs of the message line, appended to a name; an opponent's verb takes the agreement piece.
inline constexpr std::wstring_view kVerbPost = L" post";
inline constexpr std::wstring_view kVerbGoes = L" goes";
inline constexpr std::wstring_view kVerbFold = L" fold";
inline constexpr std::wstring_view kVerbCheck = L" check";
inline constexpr std::wstring_view kVerbCall = L" call";
inline constexpr std::wstring_view kVerbBet = L" bet";
inline constexpr std::wstring_view kVerbRaise = L" raise";
inline constexpr std::wstring_view kVerbAgreement = L"s";
// The human's all-in reads "You go" + " All In!".
inline constexpr std::wstring_view kHumanGoes = L"You go";
// The message line's amount piece is " $" followed by the number.
inline constexpr std::wstring_view kMessageAmount = L" $";

// Panel action texts; an amount follows as kPanelAmount and the number.
inline constexpr std::wstring_view kPanelSmallBlind = L" Small Blind";
inline constexpr std::wstring_view kPanelBigBlind = L" Big Blind";
inline constexpr std::wstring_view kPanelFold = L" Fold";
inline constexpr std::wstring_view kPanelCheck = L" Check";
inline constexpr std::wstring_view kPanelCall = L" Call";
inline constexpr std::wstring_view kPanelBet = L" Bet";
inline constexpr std::wstring_view kPanelRaise = L" Raise";
inline constexpr std::wstring_view kPanelAllIn = L" All In!";
inline constexpr std::wstring_view kPanelAmount = L" $";

// Street and showdown messages.
inline constexpr std::wstring_view kFlopMessage = L"Here comes The Flop";
inline constexpr std::wstring_view kTurnMessage = L"Here's The Turn";
inline constexpr std::wstring_view kRiverMessage = L"The River";
inline constexpr std::wstring_view kShowdownMessage = L"Showdown";

// ---- Message line ----
//
// The builders of the message line, the panels' action texts and the hand descriptions write
// their text into `out`, replacing what it held; no piece passed in may be a view of `out`. The
// hand flow writes into the message line itself and into storage it keeps, so the texts of a
// step are made without allocating.

// "Blinds are $5-$10" for the first notice of a match, "Blinds up to $10-$20" later. The first
// number is the small blind, bigBlind / 2.
void BlindsNotice(std::wstring& out, bool firstOfMatch, int32_t bigBlind);

// "Fred posts Small Blind", "You post Big Blind".
void BlindPostedMessage(std::wstring& out, std::wstring_view name, bool isHuman, bool isBigBlind);

// "Fred goes All In!"; the human: "You go All In!" (the name is then not used).
void AllInMessage(std::wstring& out, std::wstring_view name, bool isHuman);

// "Fred folds" / "You fold"; "Fred checks" / "You check".
void FoldMessage(std::wstring& out, std::wstring_view name, bool isHuman);
void CheckMessage(std::wstring& out, std::wstring_view name, bool isHuman);
// "Fred calls $20" with the amount put in.
void CallMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amount);
// "Fred bets $40" with the amount put in (checking was possible before the decision).
void BetMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amount);
// "Fred raises $40": the amount put in minus the amount that had to be called.
void RaiseMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amountPutIn,
                  int32_t amountToCall);

// The message for a street just dealt (1 flop, 2 turn, 3 river); "" for any other number.
void StreetMessage(std::wstring& out, int32_t street);

// "Fred has  Pair of Kings" / "You have  Pair of Kings": handText keeps its leading blank.
void RevealMessage(std::wstring& out, std::wstring_view name, bool isHuman,
                   std::wstring_view handText);
// "Fred wins $240" / "You win $240".
void WinMessage(std::wstring& out, std::wstring_view name, bool isHuman, int32_t amount);
// "Fred loses" / "You lose".
void LoseMessage(std::wstring& out, std::wstring_view name, bool isHuman);
// "Fred is eliminated" / "You are eliminated".
void EliminatedMessage(std::wstring& out, std::wstring_view name, bool isHuman);

// ---- Panel action texts (built from the same pieces: text, then " $", then the number) ----

void CallActionText(std::wstring& out, int32_t amount);  // " Call $20"
void BetActionText(std::wstring& out, int32_t amount);   // " Bet $40"
// " Raise $40": the amount put in minus the amount that had to be called.
void RaiseActionText(std::wstring& out, int32_t amountPutIn, int32_t amountToCall);

// ---- One decided action, told both ways ----

struct ActionTexts {
    std::wstring message;  // the message line
    std::wstring panel;    // the seat's action text
};

// The texts for a seat's applied action: wentAllIn takes precedence; otherwise kind 0 fold,
// kind 1 call (amount > 0) or check, kind 2 a bet when couldCheck (checking was possible before
// the decision) else a raise, shown as amount - amountToCall. amountToCall and couldCheck are
// taken before the action was applied.
void DescribeAction(ActionTexts& out, std::wstring_view name, bool isHuman, int32_t kind,
                    int32_t amount, int32_t amountToCall, bool couldCheck, bool wentAllIn);

// ---- Hand description ----

// " Pair of Kings", " Kings over 3s", " Ace high straight flush", " 5 high straight" ...:
// a leading blank, then the class's wording with the rank names of the deciding values.
void DescribeHand(std::wstring& out, const HandValue& hand);

// ---- Captions of the table screen (made as the screen draws them) ----

std::wstring PotCaption(int32_t potTotal);     // "Pot: $120"
std::wstring BlindsCaption(int32_t bigBlind);  // "Blinds: $5 - $10" (bigBlind / 2, bigBlind)
// "Winner Takes $240" for one winner, "Winners Take $240" for a tie (amount: the tied winnings).
std::wstring WinnerTakesCaption(int32_t amount, bool tie);
std::wstring CallButtonCaption(int32_t amountToCall);  // "Call $20"

}  // namespace quendal
