/*
 * Edits one seat's display state, chiefly its action, hand and amount texts. Pointer arguments
 * become views first, so the pointer and view overloads share the same two helpers and treat empty
 * input alike. Numbers are formatted to digits and copied into the same kind of slot.
 */
#include "engine/seat_panel.h"

#include "common/number_text.h"

namespace quendal {
namespace {

// Building a wstring_view from a null pointer is undefined, so null becomes an empty view here.
std::wstring_view ViewOf(const wchar_t* text) {
    return text ? std::wstring_view(text) : std::wstring_view();
}

void SetText(PanelText& slot, std::wstring_view text) {
    if (text.empty()) {
        // Set would mark even an empty text as present, and a search for "" would then succeed.
        slot.reset();
    } else {
        slot.Set(text);
    }
}

void AppendText(PanelText& slot, std::wstring_view text) {
    if (!text.empty()) slot.Append(text);
}

}  // namespace

void ChipPile::Empty(bool withAmount) {
    if (withAmount) amount = 0;
    columnCounts.fill(0);
    for (auto& column : columnEntries) column.fill(0);
}

void SeatPanel::SetActionText(const wchar_t* text) {
    SetText(actionText, ViewOf(text));
}
void SeatPanel::SetActionText(std::wstring_view text) {
    SetText(actionText, text);
}
void SeatPanel::AppendActionText(const wchar_t* text) {
    AppendText(actionText, ViewOf(text));
}
void SeatPanel::AppendActionText(std::wstring_view text) {
    AppendText(actionText, text);
}
void SeatPanel::AppendActionNumber(int32_t n) {
    // The NumberText temporary lives until the statement ends, so its view outlasts the copy.
    AppendText(actionText, NumberText(n).View());
}
bool SeatPanel::ActionTextContains(std::wstring_view text) const {
    return actionText && actionText->find(text) != std::wstring::npos;
}
const std::wstring& SeatPanel::GetActionText() const {
    return *actionText;
}

void SeatPanel::SetHandText(const wchar_t* text) {
    SetText(handText, ViewOf(text));
}
void SeatPanel::SetHandText(std::wstring_view text) {
    SetText(handText, text);
}
void SeatPanel::AppendHandText(const wchar_t* text) {
    AppendText(handText, ViewOf(text));
}
void SeatPanel::AppendHandText(std::wstring_view text) {
    AppendText(handText, text);
}
const std::wstring& SeatPanel::GetHandText() const {
    return *handText;
}

void SeatPanel::SetAmountText(int32_t n) {
    amountText.Set(NumberText(n).View());
}
// The reference is to the panel's own string, so later changes show through it.
const std::wstring& SeatPanel::GetAmountText() const {
    return *amountText;
}

// The action text, bet pile and cardsShown keep their values.
void SeatPanel::ResetResult() {
    revealCards = 0;
    isWinner = 0;
    resultShown = 0;
    handText.reset();
    amountText.reset();
}

}  // namespace quendal
