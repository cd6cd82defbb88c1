// What the table shows for each seat: the name and chips block, the last action or the hand's
// result, two hole cards, the opponent's silhouette and the dealer marker, with where each goes.
// The views hang together as a list in seat order (seat 0, the human, first). A change is drawn
// at once on a context when it can be drawn over what is there (cards, the dealer marker), or
// its fixed-size rectangle is invalidated and repainted by the next paint.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cards.h"
#include "engine/hand_flow.h"
#include "engine/table.h"
#include "gfx/bitmap.h"
#include "gfx/card_images.h"
#include "gfx/text.h"
#include "platform/draw_context.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "platform/types.h"

namespace quendal {

// Colours of the table's texts (0x00BBGGRR).
constexpr platform::Colour kYellow = 0x00FFFF;
constexpr platform::Colour kWhite = 0xFFFFFF;
constexpr platform::Colour kGreen = 0x00FF00;
constexpr platform::Colour kRed = 0x0000FF;
constexpr platform::Colour kOrange = 0x0080FF;

// One card size of the table with its pictures. When the sheets could not be loaded the cards
// are drawn as plain plates with their rank and suit written on them (in the bold label font),
// so the game stays playable.
class TableCards {
  public:
    // `fonts` is kept, not owned.
    TableCards(int sizeClass, const LabelFonts& fonts) : images_(sizeClass), fonts_(fonts) {}
    TableCards(const TableCards&) = delete;
    TableCards& operator=(const TableCards&) = delete;

    bool Load() { return loaded_ = images_.Load(); }
    bool IsLoaded() const { return loaded_; }
    platform::Size CardSize() const { return images_.GetCardSize(); }

    void DrawFace(platform::DrawContext& dc, int x, int y, const Card& card) const;
    void DrawFaceStrip(platform::DrawContext& dc, int x, int y, const Card& card) const;
    void DrawBack(platform::DrawContext& dc, int x, int y) const;

  private:
    void DrawPlate(platform::DrawContext& dc, int x, int y, const Card* card) const;

    CardImageSet images_;
    const LabelFonts& fonts_;
    bool loaded_ = false;
};

// Top left corner of a block w x h placed at an anchor: x is the block's centre (halves rounded
// down), y >= 0 its bottom edge, y < 0 puts its top edge at -y.
platform::Rect AnchoredRect(int x, int y, int w, int h);

class SeatView {
  public:
    // The sample texts that fix the size of the rectangles a change invalidates.
    static constexpr std::wstring_view kActionSample = L"Raise $10000XXXXX";
    static constexpr std::wstring_view kChipsSample = L"$100000";

    SeatView() = default;
    ~SeatView();
    SeatView(const SeatView&) = delete;
    SeatView& operator=(const SeatView&) = delete;

    // Links `view` at the end of the list.
    void Append(std::unique_ptr<SeatView> view);
    // The n-th view of the list (0 is this one), or nullptr past the end.
    SeatView* SeatAt(int n);
    const SeatView* SeatAt(int n) const;
    SeatView* Next() const { return next_.get(); }

    // Sets the seat up for a match: the name ("You" when empty), the silhouette of (gender,
    // seat) and the seat's positions, chips and out flag. When the silhouette cannot be loaded
    // the view keeps no silhouette and answers false, but takes everything else.
    bool SetSeat(int seat, std::wstring_view name, int gender, int32_t chips, bool out);

    // Keeps card i (0 or 1); seat 0's cards are always face up. With a context the card is drawn
    // at once with the view's own card set, else `cards`.
    void SetCard(int i, const Card* card, platform::DrawContext* dc, const TableCards* cards);
    // Removes both cards; with a window (and the seat still in the match) the area of both is
    // invalidated.
    void ClearCards(platform::Window* window, const TableCards* cards);
    // An empty text removes it. With a window the fixed-width action area is invalidated.
    void SetActionText(std::wstring_view text, platform::Window* window,
                       const platform::Font* regular);
    // Nothing when unchanged; with a window the fixed-size chips block is invalidated.
    void SetChips(int32_t chips, platform::Window* window, const platform::Font* regular,
                  const platform::Font* bold);

    // ---- The whole list (called on the first view) ----
    void SetDealer(int seat);
    void InvalidateDealer(platform::Window& window, const Bitmap& marker) const;
    void DrawDealer(platform::DrawContext& dc, const Bitmap& marker) const;
    void ClearActionTexts();
    // Every view not yet out whose seat is out at the table becomes out; true when any did.
    bool MarkOutSeats(const Table& table);
    // The seat's hand text in green for a winner, else red.
    void ShowResult(int seat, const SeatPanels& panels, platform::Window* window,
                    const platform::Font* regular);
    void DrawSilhouettes(platform::DrawContext& dc) const;
    void DrawSeats(platform::DrawContext& dc, const platform::Font* regular,
                   const platform::Font* bold, const TableCards* defaultCards,
                   const Bitmap& marker) const;

    // ---- What the view holds ----
    int Seat() const { return seat_; }
    const std::wstring& Name() const { return name_; }
    int32_t Chips() const { return chips_; }
    bool Out() const { return out_; }
    void SetOut(bool out) { out_ = out; }
    bool Dealer() const { return dealer_; }
    const std::optional<Card>& CardAt(int i) const { return cards_[i & 1]; }
    const std::optional<std::wstring>& ActionText() const { return actionText_; }
    platform::Colour ActionColour() const { return actionColour_; }
    void SetActionColour(platform::Colour colour) { actionColour_ = colour; }
    const Bitmap* Silhouette() const { return silhouette_.get(); }
    platform::Point SilhouettePos() const { return silhouettePos_; }
    platform::Point NamePos() const { return namePos_; }
    platform::Point CardPos(int i) const { return cardPos_[i & 1]; }
    platform::Point ActionPos() const { return actionPos_; }
    platform::Point DealerPos() const { return dealerPos_; }
    const TableCards* OwnCards() const { return cardSet_; }
    void SetOwnCards(const TableCards* cards) { cardSet_ = cards; }

    // The rectangles a change invalidates.
    platform::Rect CardArea(const TableCards* cards) const;
    platform::Rect ActionArea(const platform::Font* regular) const;
    platform::Rect ChipsArea(const platform::Font* regular, const platform::Font* bold) const;

  private:
    void DrawSeat(platform::DrawContext& dc, const platform::Font* regular,
                  const platform::Font* bold, const TableCards* defaultCards,
                  const Bitmap& marker) const;
    const TableCards* CardsFor(const TableCards* fallback) const {
        return cardSet_ ? cardSet_ : fallback;
    }

    std::unique_ptr<SeatView> next_;
    int seat_ = 0;
    std::wstring name_;
    std::unique_ptr<Bitmap> silhouette_;
    platform::Point silhouettePos_;
    platform::Point namePos_;
    platform::Point cardPos_[2];
    std::optional<Card> cards_[2];
    int32_t chips_ = 10000;
    std::optional<std::wstring> actionText_;
    platform::Point actionPos_;
    platform::Colour actionColour_ = kYellow;
    bool dealer_ = false;
    platform::Point dealerPos_;
    const TableCards* cardSet_ = nullptr;
    bool out_ = false;
};

}  // namespace quendal
