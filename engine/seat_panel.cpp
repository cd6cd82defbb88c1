#include "engine/seat_panel.h"

#include "common/number_text.h"

namespace quendal {
namespace {

const std::wstring kNoText;

std::wstring_view ViewOf(const wchar_t* text) {
    return text ? std::wstring_view(text) : std::wstring_view();
}

// The copy is made before the old text goes, because the new text may be a view of it.
void SetText(PanelText& slot, std::wstring_view text) {
    if (text.empty()) {
        slot.reset();
    } else {
        slot = std::wstring(text);
    }
}

void AppendText(PanelText& slot, std::wstring_view text) {
    if (text.empty()) return;
    if (slot) {
        slot->append(text);
    } else {
        slot.emplace(text);
    }
}

const std::wstring& TextOf(const PanelText& slot) {
    return slot ? *slot : kNoText;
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
    AppendText(actionText, NumberText(n).View());
}
bool SeatPanel::ActionTextContains(std::wstring_view text) const {
    return actionText && actionText->find(text) != std::wstring::npos;
}
const std::wstring& SeatPanel::GetActionText() const {
    return TextOf(actionText);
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
    return TextOf(handText);
}

void SeatPanel::SetAmountText(int32_t n) {
    amountText.emplace(NumberText(n).View());
}
const std::wstring& SeatPanel::GetAmountText() const {
    return TextOf(amountText);
}

void SeatPanel::ResetResult() {
    revealCards = 0;
    isWinner = 0;
    resultShown = 0;
    handText.reset();
    amountText.reset();
}

}  // namespace quendal
