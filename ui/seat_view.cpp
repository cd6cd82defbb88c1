/*
 * Keeps and draws what the table shows of each player: figure, name, chips, action text, two cards
 * and the dealer marker. The views form a linked list owned from its head, and a view's position
 * in it is its seat number for the calls that walk the list. SetSeat copies the fixed places for a
 * seat into its view, so it comes before anything that draws or invalidates there. Most setters
 * store the new state and, given a window, invalidate the area it covers for a later DrawSeats;
 * SetCard instead draws at once on the context it is given. The invalidated areas repeat the
 * measuring done in DrawSeat, so the two must change together. A seat marked out keeps its state
 * but is neither drawn nor invalidated.
 */
#include "ui/seat_view.h"

#include <algorithm>

#include "common/floor_half.h"
#include "gfx/text.h"

namespace quendal {

using platform::DrawContext;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::Window;

namespace {

// Where each seat's pieces go, and its silhouettes for gender 0 and 1 (0: none).
struct SeatLayout {
    Point silhouette;
    int32_t figure[2];
    // Name and action are anchors for AnchoredRect, not corners: x is the middle of the text, and
    // the sign of y tells whether it is the bottom or the top edge.
    Point name;
    Point card[2];
    Point action;
    Point dealer;
};

// Indexed by seat number. Both cards of a seat share one y and the second lies to the right of the
// first; CardArea depends on that.
constexpr SeatLayout kLayout[kSeatCount] = {
    {{0, 0}, {0, 0}, {120, -234}, {{88, 190}, {120, 190}}, {120, 190}, {152, 221}},
    {{0, 118}, {118, 113}, {22, -206}, {{30, 179}, {50, 179}}, {50, 177}, {70, 194}},
    {{0, 0}, {121, 116}, {30, 67}, {{20, 70}, {40, 70}}, {40, -96}, {60, 85}},
    {{79, 0}, {120, 115}, {120, 59}, {{100, 62}, {120, 62}}, {120, -88}, {140, 77}},
    {{161, 0}, {122, 117}, {204, 67}, {{180, 70}, {200, 70}}, {200, -96}, {220, 85}},
    {{161, 118}, {119, 114}, {193, -206}, {{170, 179}, {190, 179}}, {190, 177}, {210, 192}},
};

// Without a font the size is zero, so the areas built from it are empty and not invalidated.
Size Measure(const platform::Font* font, std::wstring_view text) {
    return font ? font->Measure(text) : Size{};
}

// Ranks run downwards from 0 for the ace to 12 for the two.
const wchar_t* RankLetters(int32_t rank) {
    static constexpr const wchar_t* kRanks[kRankCount] = {L"A", L"K", L"Q", L"J", L"10", L"9", L"8",
                                                          L"7", L"6", L"5", L"4", L"3",  L"2"};
    return rank >= 0 && rank < kRankCount ? kRanks[rank] : L"?";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cards

void TableCards::DrawFace(DrawContext& dc, int x, int y, const Card& card) const {
    if (loaded_) {
        images_.DrawFace(dc, x, y, card);
    } else {
        DrawPlate(dc, x, y, &card);
    }
}

void TableCards::DrawFaceStrip(DrawContext& dc, int x, int y, const Card& card) const {
    if (loaded_) {
        images_.DrawFaceStrip(dc, x, y, card);
    } else {
        DrawPlate(dc, x, y, &card);  // the next card covers the rest
    }
}

void TableCards::DrawBack(DrawContext& dc, int x, int y) const {
    if (loaded_) {
        images_.DrawBack(dc, x, y);
    } else {
        DrawPlate(dc, x, y, nullptr);
    }
}

void TableCards::DrawPlate(DrawContext& dc, int x, int y, const Card* card) const {
    const Size size = CardSize();
    if (size.width <= 2 || size.height <= 2) return;
    const Rect r = Rect::FromSize(x, y, size.width, size.height);
    dc.FillRect(r, card ? 0x404040 : 0xFFFFFF);
    const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    dc.FillRect(inner, card ? 0xFFFFFF : 0x802010);
    if (!card) return;
    static constexpr const wchar_t* kSuits[kSuitCount] = {L"\u2663", L"\u2666", L"\u2665",
                                                          L"\u2660"};
    // Suits 1 and 2 are diamonds and hearts, following the order of kSuits.
    const bool red = card->suit == 1 || card->suit == 2;
    TextStyle style(dc, fonts_.Bold(), red ? 0x0000C0 : 0x000000);
    const Rect text{inner.left + 1, inner.top, inner.right, inner.bottom};
    // The height of the rank line places the suit just below it.
    const int h = dc.DrawText(RankLetters(card->rank), text, platform::DT_NOPREFIX);
    if (card->suit >= 0 && card->suit < kSuitCount) {
        dc.DrawText(kSuits[card->suit], Rect{text.left, text.top + h, text.right, text.bottom},
                    platform::DT_NOPREFIX);
    }
}

// Centres a text of size w by h on x. A y of zero or more is the bottom edge, a negative one gives
// the top edge as -y, so texts grow away from their anchor. For a 50 by 30 text, (120, 59) gives
// left 95 and top 29, while (120, -234) gives left 95 and top 234.
Rect AnchoredRect(int x, int y, int w, int h) {
    const int left = x - FloorHalf(w);
    const int top = y >= 0 ? y - h : -y;
    return Rect::FromSize(left, top, w, h);
}

// ---------------------------------------------------------------------------------------------
// One view

SeatView::~SeatView() {
    // Unlink iteratively so that a long list never recurses deeply.
    std::unique_ptr<SeatView> next = std::move(next_);
    while (next) next = std::move(next->next_);
}

// Takes ownership and walks to the end, so views must be appended in seat order.
void SeatView::Append(std::unique_ptr<SeatView> view) {
    SeatView* last = this;
    while (last->next_) last = last->next_.get();
    last->next_ = std::move(view);
}

// Null for a negative n and for one past the end of the list.
SeatView* SeatView::SeatAt(int n) {
    SeatView* view = this;
    for (int i = 0; view && i < n; ++i) view = view->next_.get();
    return n >= 0 ? view : nullptr;
}

const SeatView* SeatView::SeatAt(int n) const {
    return const_cast<SeatView*>(this)->SeatAt(n);
}

// False has two meanings. For a seat out of range only the name has changed and the old figure is
// gone; for a figure that fails to load the seat is otherwise fully set up.
bool SeatView::SetSeat(int seat, std::wstring_view name, int gender, int32_t chips, bool out) {
    name_ = name.empty() ? std::wstring(L"You") : std::wstring(name);
    silhouette_.reset();
    if (seat < 0 || seat >= kSeatCount) return false;
    const SeatLayout& layout = kLayout[seat];
    // Any gender but 1 takes the first figure. Seat 0 has none, which is no failure.
    const int32_t figure = layout.figure[gender == 1 ? 1 : 0];
    bool loaded = true;
    if (figure != 0) {
        auto bitmap = std::make_unique<Bitmap>();
        loaded = bitmap->LoadFromResource(figure);
        if (loaded) silhouette_ = std::move(bitmap);
    }
    // The seat takes its places even without its figure, so that its name, chips and cards
    // still show where they belong.
    seat_ = seat;
    silhouettePos_ = layout.silhouette;
    namePos_ = layout.name;
    cardPos_[0] = layout.card[0];
    cardPos_[1] = layout.card[1];
    actionPos_ = layout.action;
    dealerPos_ = layout.dealer;
    out_ = out;
    chips_ = chips;
    return loaded;
}

// A null card is ignored, not taken as a removal; ClearCards does that. The card is stored even
// when there is nothing to draw it with or the seat is out.
void SeatView::SetCard(int i, const Card* card, DrawContext* dc, const TableCards* cards) {
    if ((i != 0 && i != 1) || !card) return;
    Card shown = *card;
    if (seat_ == 0) shown.faceUp = 1;  // the human always sees their own cards
    // The turned-up state goes into the stored copy, not the caller's card, so DrawSeat shows the
    // same side on the next repaint.
    cards_[i] = shown;
    const TableCards* set = CardsFor(cards);
    if (!dc || !set || out_) return;
    if (shown.faceUp) {
        set->DrawFace(*dc, cardPos_[i].x, cardPos_[i].y, shown);
    } else {
        set->DrawBack(*dc, cardPos_[i].x, cardPos_[i].y);
    }
}

// Spans both cards. For seat 1, with cards at x 30 and 50 and y 179, a card size of 40 by 60 gives
// 30, 179 to 90, 239. Without a card set the height is zero and the area empty.
Rect SeatView::CardArea(const TableCards* cards) const {
    const TableCards* set = CardsFor(cards);
    const Size size = set ? set->CardSize() : Size{};
    return Rect{cardPos_[0].x, cardPos_[0].y, cardPos_[1].x + size.width,
                cardPos_[0].y + size.height};
}

void SeatView::ClearCards(Window* window, const TableCards* cards) {
    // Must be read before the resets, which wipe out the answer.
    const bool shown = cards_[0] || cards_[1];
    cards_[0].reset();
    cards_[1].reset();
    // Nothing of a seat without cards is on the screen to take away.
    if (!window || out_ || !shown) return;
    const Rect area = CardArea(cards);
    if (!area.IsEmpty()) window->Invalidate(area);
}

Rect SeatView::ActionArea(const platform::Font* regular) const {
    const Size sample = Measure(regular, kActionSample);
    Rect area = AnchoredRect(actionPos_.x, actionPos_.y, sample.width, sample.height);
    // A result text can be wider than the sample; its own extent goes too.
    if (actionText_) {
        const Size own = Measure(regular, *actionText_);
        area =
            platform::Union(area, AnchoredRect(actionPos_.x, actionPos_.y, own.width, own.height));
    }
    return area;
}

void SeatView::SetActionText(std::wstring_view text, Window* window,
                             const platform::Font* regular) {
    const bool drawn = window && !out_;
    Rect area;
    // Measured before the text is replaced. When a long text gives way to a short one, the new
    // extent alone would leave the ends of the old one on the screen.
    if (drawn) area = ActionArea(regular);  // the old text's extent
    if (text.empty()) {
        actionText_.reset();
    } else {
        actionText_ = std::wstring(text);
    }
    if (!drawn) return;
    area = platform::Union(area, ActionArea(regular));
    if (!area.IsEmpty()) window->Invalidate(area);
}

// Area to repaint when the chips change, measured from a sample amount and not the current one, so
// the old and new figures need no separate measuring. It takes in the name line above as well.
Rect SeatView::ChipsArea(const platform::Font* regular, const platform::Font* bold) const {
    const int hx = Measure(bold, L"X").height;
    const Size chips = Measure(regular, kChipsSample);
    Rect area = AnchoredRect(namePos_.x, namePos_.y, chips.width, hx + chips.height);
    // Same shift as in DrawSeat: a 60-pixel line anchored at x 22 would start at -8, so it moves
    // to 0.
    if (area.left < 0) area = area.Offset(-area.left, 0);
    // The chip line starts at the name's left edge when the name is the wider line.
    const int nameWidth = Measure(bold, name_).width;
    // With the anchor at 120, a sample 40 wide covers 100 to 140, but a name 90 wide starts at 75
    // and the chip line starts there with it; the union is then 75 to 165.
    if (nameWidth > chips.width) {
        Rect block = AnchoredRect(namePos_.x, namePos_.y, nameWidth, hx + chips.height);
        if (block.left < 0) block = block.Offset(-block.left, 0);
        area = platform::Union(area, block);
    }
    return area;
}

void SeatView::SetChips(int32_t chips, Window* window, const platform::Font* regular,
                        const platform::Font* bold) {
    if (chips == chips_) return;
    chips_ = chips;
    if (!window || out_) return;
    const Rect area = ChipsArea(regular, bold);
    if (!area.IsEmpty()) window->Invalidate(area);
}

// ---------------------------------------------------------------------------------------------
// The list

void SeatView::SetDealer(int seat) {
    // Clears the flag on the other views as it sets the one, so at most one seat has the marker; a
    // seat of -1 takes it off the table. Nothing is invalidated here: moving the marker on the
    // screen takes InvalidateDealer before this call for the old place and after it for the new.
    int i = 0;
    for (SeatView* v = this; v; v = v->next_.get(), ++i) v->dealer_ = i == seat;
}

void SeatView::InvalidateDealer(Window& window, const Bitmap& marker) const {
    for (const SeatView* v = this; v; v = v->next_.get()) {
        if (!v->dealer_) continue;
        if (!v->out_ && marker.IsLoaded())
            marker.InvalidateAt(window, v->dealerPos_.x, v->dealerPos_.y);
        return;
    }
}

void SeatView::DrawDealer(DrawContext& dc, const Bitmap& marker) const {
    for (const SeatView* v = this; v; v = v->next_.get()) {
        if (!v->dealer_) continue;
        if (!v->out_) marker.DrawTransparent(dc, v->dealerPos_.x, v->dealerPos_.y, kTableKey);
        return;
    }
}

// The colour goes back to yellow too, or the next action text would keep the green or red left by
// ShowResult. The caller has to repaint.
void SeatView::ClearActionTexts() {
    for (SeatView* v = this; v; v = v->next_.get()) {
        v->actionText_.reset();
        v->actionColour_ = kYellow;
    }
}

// Only ever marks seats out; SetSeat is what brings one back. True means a seat went out since the
// last call, so seats already marked don't count again.
bool SeatView::MarkOutSeats(const Table& table) {
    bool any = false;
    int i = 0;
    for (SeatView* v = this; v && i < kSeatCount; v = v->next_.get(), ++i) {
        if (!v->out_ && table.Seats()[i].out) {
            v->out_ = true;
            any = true;
        }
    }
    return any;
}

void SeatView::ShowResult(int seat, const SeatPanels& panels, Window* window,
                          const platform::Font* regular) {
    SeatView* view = SeatAt(seat);
    // SeatAt has already turned away negative seats, so the index into panels below is in range.
    if (!view || seat >= kSeatCount) return;
    const SeatPanel& panel = panels[size_t(seat)];
    // Set before the text, because SetActionText invalidates but leaves the colour alone.
    view->actionColour_ = panel.isWinner == 1 ? kGreen : kRed;
    view->SetActionText(panel.GetHandText(), window, regular);
}

void SeatView::DrawSilhouettes(DrawContext& dc) const {
    for (const SeatView* v = this; v; v = v->next_.get()) {
        // A seat without a figure, or whose figure failed to load, is passed over.
        if (!v->out_ && v->silhouette_)
            v->silhouette_->Draw(dc, v->silhouettePos_.x, v->silhouettePos_.y);
    }
}

void SeatView::DrawSeats(DrawContext& dc, const platform::Font* regular, const platform::Font* bold,
                         const TableCards* defaultCards, const Bitmap& marker) const {
    for (const SeatView* v = this; v; v = v->next_.get()) {
        if (!v->out_) v->DrawSeat(dc, regular, bold, defaultCards, marker);
    }
}

void SeatView::DrawSeat(DrawContext& dc, const platform::Font* regular, const platform::Font* bold,
                        const TableCards* defaultCards, const Bitmap& marker) const {
    {
        // This scope closes the text style before the cards are drawn, since DrawPlate opens one
        // of its own.
        TextStyle style(dc, bold, kYellow);
        const std::wstring chipText = FormatAmount(chips_);
        const Size name = Measure(bold, name_);
        const Size chips = Measure(regular, chipText);
        // The wider line is centred on the anchor and both lines share its left edge: a name 80
        // wide and chips 50 wide at x 120 both start at 80.
        Rect block = AnchoredRect(namePos_.x, namePos_.y, std::max(name.width, chips.width),
                                  name.height + chips.height);
        if (block.left < 0) block = block.Offset(-block.left, 0);
        dc.DrawText(name_, Rect::FromSize(block.left, block.top, name.width, name.height),
                    platform::DT_NOPREFIX);
        dc.SelectFont(regular);
        dc.DrawText(chipText,
                    Rect::FromSize(block.left, block.top + name.height, chips.width, chips.height),
                    platform::DT_NOPREFIX);
        if (actionText_) {
            const Size action = Measure(regular, *actionText_);
            // Changed only after the name and chips are drawn, so those stay yellow whatever the
            // result.
            dc.SetTextColour(actionColour_);
            dc.DrawText(*actionText_,
                        AnchoredRect(actionPos_.x, actionPos_.y, action.width, action.height),
                        platform::DT_NOPREFIX);
        }
    }
    if (const TableCards* set = CardsFor(defaultCards)) {
        // Stops at the first empty place, so a second card without a first is not drawn. The
        // second goes on top where they overlap.
        for (int i = 0; i < 2 && cards_[i]; ++i) {
            if (cards_[i]->faceUp) {
                set->DrawFace(dc, cardPos_[i].x, cardPos_[i].y, *cards_[i]);
            } else {
                set->DrawBack(dc, cardPos_[i].x, cardPos_[i].y);
            }
        }
    }
    // Drawn last, so the marker lies over the cards where they meet.
    if (dealer_) marker.DrawTransparent(dc, dealerPos_.x, dealerPos_.y, kTableKey);
}

}  // namespace quendal
