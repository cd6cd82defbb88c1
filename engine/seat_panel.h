// What the game has to say about one seat during a hand: its last action, its hand description
// at the showdown, its result, how many hole cards are showing and the chips it has put in on the
// current street. The hand flow and the table screen write these; the table view draws them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quendal {

// A pile of chips as bookkeeping: only the amount changes during play. The layout values and
// the column tables are kept (and saved) with the game so that a saved game reads back whole.
struct ChipPile {
    static constexpr int kColumns = 8;
    static constexpr int kEntriesPerColumn = 8;

    int32_t amount = 0;
    // 4 and 7 for a seat's pile, 8 and 7 for the pot's; the match sets them.
    int32_t layoutColumns = 0;
    int32_t layoutHeight = 0;
    std::array<int32_t, kColumns> columnCounts{};
    std::array<std::array<int32_t, kEntriesPerColumn>, kColumns> columnEntries{};

    void SetLayout(int32_t columns, int32_t height) {
        layoutColumns = columns;
        layoutHeight = height;
    }
    // Clears the column tables, and the amount too when asked; the layout values stay.
    void Empty(bool withAmount);
};

// A text the panel owns, or none at all: "none" and "" differ only in that "none" is never
// found by a search, and both read back as "". Read like a std::optional text; unlike one it
// keeps its storage when the text goes, so the texts a panel is given hand after hand are
// copied in without allocating.
class PanelText {
  public:
    PanelText() = default;
    PanelText(std::nullopt_t) {}
    PanelText(std::wstring text) : text_(std::move(text)), present_(true) {}

    bool has_value() const { return present_; }
    explicit operator bool() const { return present_; }
    // The text; "" when there is none.
    const std::wstring& operator*() const { return text_; }
    const std::wstring* operator->() const { return &text_; }

    // No text (the storage stays for the next one).
    void reset() {
        text_.clear();
        present_ = false;
    }
    // The text, even an empty one; `text` may be a view of this text.
    void Set(std::wstring_view text) {
        text_.assign(text);
        present_ = true;
    }
    // Appends; with no text yet this is a Set.
    void Append(std::wstring_view text) {
        text_.append(text);
        present_ = true;
    }

    friend bool operator==(const PanelText& a, const PanelText& b) {
        return a.present_ == b.present_ && a.text_ == b.text_;
    }

  private:
    std::wstring text_;  // empty while there is no text
    bool present_ = false;
};

struct SeatPanel {
    int32_t revealCards = 0;  // 1: show the hole cards face up
    int32_t isWinner = 0;     // 1: announced as a winner
    int32_t resultShown = 0;  // 1: the result has been announced
    PanelText handText;       // hand description written at the reveal
    PanelText amountText;     // amount won, decimal
    int32_t cardsShown = 0;   // hole cards dealt so far: 0, 1 or 2
    ChipPile betPile;         // chips put in on the current street
    PanelText actionText;     // last action, " All In!" included

    SeatPanel() { betPile.Empty(true); }

    // A null or empty text leaves no text at all.
    void SetActionText(const wchar_t* text);
    void SetActionText(std::wstring_view text);
    // Appends; with no text yet this is a set. A null or empty text changes nothing.
    void AppendActionText(const wchar_t* text);
    void AppendActionText(std::wstring_view text);
    void AppendActionNumber(int32_t n);
    // False when there is no action text.
    bool ActionTextContains(std::wstring_view text) const;
    const std::wstring& GetActionText() const;

    void SetHandText(const wchar_t* text);
    void SetHandText(std::wstring_view text);
    void AppendHandText(const wchar_t* text);
    void AppendHandText(std::wstring_view text);
    const std::wstring& GetHandText() const;

    // The amount in decimal; 0 gives "0", never an empty text.
    void SetAmountText(int32_t n);
    const std::wstring& GetAmountText() const;

    // Forgets the showdown: not revealed, not a winner, no result, no hand or amount text.
    void ResetResult();
};

}  // namespace quendal
