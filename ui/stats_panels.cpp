/*
 * Turns the match's counters and records into texts, measures these to place two columns, and
 * draws them on a popup. Texts and columns are a cache built together at the first draw: the game
 * panel keeps it, while the venue panel drops it in StepRecord, which has the next DrawTexts build
 * it again. A key or pen step in the venue panel does not wait for a paint but composes header and
 * rows straight onto the window. There bottomFocus_ says which button group has the keys and must
 * change together with the looks of both groups.
 */
#include "ui/stats_panels.h"

#include <algorithm>

#include "common/floor_half.h"
#include "gfx/text.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;
using platform::Window;

namespace {

constexpr platform::Colour kShadow = 0x000000;
constexpr platform::Colour kInk = 0xFFFFFF;
constexpr uint32_t kRowFormat = platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_NOPREFIX;

// Row i of the values is counter i of the match, so the first seven labels must stay in the order
// of the counters; the last belongs to the win percentage that Paint adds.
const wchar_t* const kGameLabels[GameStatsPanel::kRows] = {
    L"Hands Played", L"Flops Seen",       L"Turns Seen",       L"Rivers Seen",
    L"Showdowns",    L"Won at Showdowns", L"Won w/o Showdown", L"Win %"};
// In the order in which BuildTexts fills the values.
const wchar_t* const kVenueLabels[VenueStatsPanel::kRows] = {L"Games Entered", L"Games Won",
                                                             L"Percent Won", L"Average Placement"};

// The headers of records 1, 2 and 3 (Card Room, Vegas, Tournament).
constexpr int32_t kHeaderBitmaps[VenueStatsPanel::kRows] = {0, 234, 236, 235};
// Where a header goes on the panel, and the area the rows are printed in.
constexpr Rect kHeaderArea = Rect::FromSize(3, 26, 143, 22);
// RedrawRecord clears just this area, so the four rows must fit in it. They start at 84 and step
// by one and a half heights: with a height of 15 the last ends at 84 + 3 * 22 + 15 = 165, above
// the area's bottom at 168, but with 16 it would reach 172.
constexpr Rect kRowsArea = Rect::FromSize(3, 76, 143, 92);

// The rows, the black pass one pixel up and left, then the white one in place; each row `step`
// below the one before.
void DrawRows(DrawContext& dc, const platform::Font* font, const std::wstring* values,
              const wchar_t* const* labels, int rows, const StatsColumns& columns, int step) {
    // A font that could not be made leaves the panel without rows, which is no error.
    if (!font) return;
    // The black pass runs over all rows before the white one starts, so no shadow can land on a
    // white letter drawn earlier.
    for (const bool shadow : {true, false}) {
        TextStyle style(dc, font, shadow ? kShadow : kInk);
        const int d = shadow ? -1 : 0;
        Rect value = columns.values.Offset(d, d);
        Rect label = columns.labels.Offset(d, d);
        for (int i = 0; i < rows; ++i) {
            dc.DrawText(values[i], value, kRowFormat);
            dc.DrawText(labels[i], label, kRowFormat);
            value = value.Offset(0, step);
            label = label.Offset(0, step);
        }
    }
}

}  // namespace

// Both arrays must hold `rows` entries. With a panel 150 wide, a gap of 10, labels up to 80 and
// values up to 20, left is (150 - 110) / 2 = 20: the values lie at 20 to 40 and the labels at 50
// to 130, which leaves 20 on either side. A block wider than the panel gives a negative left and
// overhangs both edges.
StatsColumns CenterStatsColumns(const platform::Font& font, const std::wstring* values,
                                const wchar_t* const* labels, int rows, const wchar_t* gapText,
                                int panelWidth, int panelX, int panelY, int top) {
    int widestValue = 0;
    int widestLabel = 0;
    for (int i = 0; i < rows; ++i) {
        widestValue = std::max(widestValue, font.TextWidth(values[i]));
        widestLabel = std::max(widestLabel, font.TextWidth(labels[i]));
    }
    const platform::Size gap = font.Measure(gapText);
    // A wide value pushes both columns left, so the block as a whole stays centred.
    const int left = FloorHalf(panelWidth - gap.width - widestLabel - widestValue);
    // Both rectangles are moved by the panel's corner, as the rows are drawn in window
    // coordinates; DrawRows derives the later rows from this first one.
    StatsColumns c;
    c.values = Rect{left, top, left + widestValue, top + gap.height}.Offset(panelX, panelY);
    const int labelLeft = left + widestValue + gap.width;
    c.labels =
        Rect{labelLeft, top, labelLeft + widestLabel, top + gap.height}.Offset(panelX, panelY);
    return c;
}

// ---------------------------------------------------------------------------------------------
// GameStatsPanel

GameStatsPanel::GameStatsPanel(Match& match, int32_t endOfMatch)
    : match_(match), endOfMatch_(endOfMatch) {}

GameStatsPanel::~GameStatsPanel() = default;

int32_t GameStatsPanel::BitmapId() const {
    return kBitmap;
}

platform::Colour GameStatsPanel::KeyColor() const {
    return kPanelKey;
}

bool GameStatsPanel::Create(Window& window) {
    if (!ButtonPopup::Create(window)) return false;
    // Without the font the panel still opens and closes; it only shows no rows.
    font_ = platform::Font::Create(TextFontDesc(false));
    return true;
}

bool GameStatsPanel::CreateButtons(ButtonGroup& group) {
    // Button positions are window coordinates too, hence the panel's corner in them.
    group.AddButton(kClose, X() + 76, Y() + 174, kClose, 0, 0, 0);
    group.FocusButton(kClose, nullptr, nullptr, 0, 0);
    return true;
}

ScreenCode GameStatsPanel::OnKey(Window& window, int key, platform::LParam flags) {
    if (key != platform::VK_ESCAPE || !IsOpened() || !Buttons()) {
        return ButtonPopup::OnKey(window, key, flags);
    }
    // The panel is taken off the window before the code is returned, because the table screen
    // destroys the panel as soon as it gets a closing code.
    Erase(window);
    return kClose;
}

void GameStatsPanel::Paint(DrawContext& dc) {
    ButtonPopup::Paint(dc);
    if (!IsOpened() || !font_ || !Panel()) return;
    // Built here and not in Create, so the texts show the counters as they stand when the opened
    // panel is first painted.
    if (!textsBuilt_) {
        for (int i = 0; i < kGameCounterCount; ++i)
            values_[size_t(i)] = FormatCount(match_.counters[size_t(i)]);
        // The eighth and last row, computed from the counters and not one of them.
        values_[kGameCounterCount] = FormatWinPercent(match_.counters);
        columns_ = CenterStatsColumns(*font_, values_.data(), kGameLabels, kRows, L"X",
                                      Panel()->Width(), X(), Y(), 32);
        textsBuilt_ = true;
    }
    // The step equals the row height, so the rows follow each other without space between them.
    DrawRows(dc, font_.get(), values_.data(), kGameLabels, kRows, columns_,
             columns_.values.Height());
}

// ---------------------------------------------------------------------------------------------
// VenueStatsPanel

VenueStatsPanel::VenueStatsPanel(Match& match) : match_(match) {}

VenueStatsPanel::~VenueStatsPanel() = default;

int32_t VenueStatsPanel::BitmapId() const {
    return kBitmap;
}

platform::Colour VenueStatsPanel::KeyColor() const {
    return kPanelKey;
}

bool VenueStatsPanel::Create(Window& window) {
    if (!Popup::Create(window)) return false;
    arrows_ = std::make_unique<ButtonGroup>();
    arrows_->AddButton(kPrevious, X() + 3, Y() + 51, kPrevious, 0, 0, kPrevious);
    arrows_->AddButton(kNext, X() + 108, Y() + 51, kNext, 0, 0, kNext);
    bottom_ = std::make_unique<ButtonGroup>();
    bottom_->AddButton(kReset, X() + 0, Y() + 172, kReset, 0, 0, 0);
    bottom_->AddButton(kClose, X() + 75, Y() + 172, kClose, 0, 0, 0);
    // The keys start on Close, so a Return pressed right after opening closes the panel and does
    // not clear the records.
    bottom_->FocusButton(kClose, nullptr, nullptr, 0, 0);
    bottomFocus_ = true;
    // Starts at 1: entry 0 stays null, which Paint and RedrawRecord take as "use the heading in
    // the panel's own picture". A header that failed to load ends up the same way.
    for (int record = 1; record < kRows; ++record) {
        auto header = std::make_unique<Bitmap>();
        // A missing header leaves the panel's own (Local Bar) showing; the rows still change.
        if (header->LoadFromResource(kHeaderBitmaps[record]))
            headers_[size_t(record)] = std::move(header);
    }
    venue_ = 0;
    return true;
}

// Fills the texts alone. The columns depend on their widths, so the caller has to measure again
// afterwards, as DrawTexts does.
void VenueStatsPanel::BuildTexts() {
    const VenueRecords& r = match_.records;
    const size_t v = size_t(venue_);
    values_ = {FormatCount(r.Entered[v]), FormatCount(r.Won[v]),
               FormatPercentWon(r.Won[v], r.Entered[v]), FormatAveragePlacement(r.Placement[v])};
    textsBuilt_ = true;
}

void VenueStatsPanel::DrawTexts(DrawContext& dc) {
    // Made at the first draw and not in Create; after a failure the next draw tries again.
    if (!font_) font_ = platform::Font::Create(TextFontDesc(false));
    if (!font_ || !Panel()) return;
    if (!textsBuilt_) {
        BuildTexts();
        columns_ = CenterStatsColumns(*font_, values_.data(), kVenueLabels, kRows, L"XX",
                                      Panel()->Width(), X(), Y(), 84);
    }
    // One and a half row heights in whole pixels, so a height of 13 gives a step of 19.
    DrawRows(dc, font_.get(), values_.data(), kVenueLabels, kRows, columns_,
             columns_.values.Height() * 3 / 2);
}

void VenueStatsPanel::Paint(DrawContext& dc) {
    Popup::Paint(dc);
    if (!IsOpened()) return;
    if (const Bitmap* header = headers_[size_t(venue_)].get()) {
        header->Draw(dc, X() + kHeaderArea.left, Y() + kHeaderArea.top);
    }
    if (arrows_) arrows_->PaintAll(dc);
    if (bottom_) bottom_->PaintAll(dc);
    DrawTexts(dc);
}

void VenueStatsPanel::RedrawRecord(Window& window) {
    const Bitmap* panel = Panel();
    if (!panel) return;
    // The header, or the panel's own for record 0.
    ComposeOnWindow(window, kHeaderArea.Offset(X(), Y()), [&](DrawContext& memory) {
        if (const Bitmap* header = headers_[size_t(venue_)].get()) {
            header->Draw(memory, 0, 0);
        } else {
            panel->DrawPart(memory, 0, 0, kHeaderArea.left, kHeaderArea.top, kHeaderArea.Width(),
                            kHeaderArea.Height());
        }
    });
    // The old numbers cleared with the panel's own felt, the new ones over it.
    const Rect rows = kRowsArea.Offset(X(), Y());
    // Felt and numbers are put together in memory and reach the window as one picture, so the rows
    // are not seen empty in between.
    ComposeOnWindow(window, rows, [&](DrawContext& memory) {
        panel->DrawPart(memory, 0, 0, kRowsArea.left, kRowsArea.top, kRowsArea.Width(),
                        kRowsArea.Height());
        // DrawTexts works in window coordinates, but the memory picture begins at the area's
        // corner. With the area at (43, 136), a text for (50, 144) lands at (7, 8). The origin
        // goes back to zero afterwards so that the shift does not outlast the drawing of the
        // texts.
        memory.SetOrigin(-rows.left, -rows.top);
        DrawTexts(memory);
        memory.SetOrigin(0, 0);
    });
}

// Moves by -1, 0 or 1: from 3 a step of 1 gives 4 and wraps to 0, from 0 a step of -1 wraps to 3.
// Step 0 stays on the record and prints it afresh, which Reset uses.
void VenueStatsPanel::StepRecord(Window& window, int step) {
    // Must come before the redraw, or DrawTexts would print the previous record's numbers under
    // the new header.
    textsBuilt_ = false;
    for (std::wstring& text : values_) text.clear();
    venue_ += step;
    if (venue_ < 0) venue_ = kRows - 1;
    if (venue_ >= kRows) venue_ = 0;
    RedrawRecord(window);
}

void VenueStatsPanel::Reset(Window& window) {
    VenueRecords& r = match_.records;
    r.Entered.fill(0);
    r.Won.fill(0);
    r.Placement.fill(0.0f);
    // Stored at once, the saved game too (its records win at the next start): the player asked
    // for it, and it must hold even if the game is killed.
    match_.StoreGameAndRecords();
    // The zeros are in the records but the cached texts still hold the old numbers.
    StepRecord(window, 0);
}

// Both arrows are selected together, since Left and Right step at once and no single arrow has the
// focus.
void VenueStatsPanel::KeysToArrows(Window& window) {
    bottom_->SetFocusedState(ButtonState::Normal, &window, Panel(), X(), Y());
    arrows_->SelectButton(kPrevious, &window, Panel(), X(), Y());
    arrows_->SelectButton(kNext, &window, Panel(), X(), Y());
    bottomFocus_ = false;
}

void VenueStatsPanel::KeysToBottom(Window& window, int32_t focus) {
    bottom_->FocusButton(focus, &window, Panel(), X(), Y());
    arrows_->DeselectButton(kPrevious, &window, Panel(), X(), Y());
    arrows_->DeselectButton(kNext, &window, Panel(), X(), Y());
    bottomFocus_ = true;
}

ScreenCode VenueStatsPanel::OnKey(Window& window, int key, platform::LParam) {
    // Keys are swallowed until the panel is open and both groups exist, so the code below may use
    // them unchecked.
    if (!IsOpened() || !arrows_ || !bottom_) return kHandled;
    switch (key) {
        case platform::VK_RETURN:
            // On the arrows Return steps forward, as Right does.
            if (!bottomFocus_) {
                StepRecord(window, 1);
                return kHandled;
            }
            if (bottom_->FocusedId() == kReset) {
                Reset(window);
                return kHandled;
            }
            Erase(window);
            return kClose;
        case platform::VK_ESCAPE:
            // Close wherever the keys are, Reset never.
            Erase(window);
            return kClose;
        case platform::VK_LEFT:
            if (bottomFocus_) {
                bottom_->FocusPrevious(&window, Panel(), X(), Y());
            } else {
                StepRecord(window, -1);
            }
            return kHandled;
        case platform::VK_RIGHT:
            if (bottomFocus_) {
                bottom_->FocusNext(&window, Panel(), X(), Y());
            } else {
                StepRecord(window, 1);
            }
            return kHandled;
        case platform::VK_UP:
        case platform::VK_DOWN:
            if (bottomFocus_) {
                KeysToArrows(window);
            } else {
                // Coming back from the arrows the keys land on Close, not on Reset, so a following
                // Return does no harm to the records.
                KeysToBottom(window, kClose);
            }
            return kHandled;
        default:
            return kNotHandled;
    }
}

ScreenCode VenueStatsPanel::OnPenDown(Window&, int x, int y, platform::WParam) {
    if (IsOpened() && arrows_ && bottom_) {
        // The button under the pen is only remembered here; 0 stands for none. OnPenUp acts on it.
        pressed_ = arrows_->HitTest(x, y);
        if (pressed_ == 0) pressed_ = bottom_->HitTest(x, y);
    }
    return kHandled;
}

ScreenCode VenueStatsPanel::OnPenUp(Window& window, int x, int y, platform::WParam) {
    if (!IsOpened() || !arrows_ || !bottom_) return kHandled;
    int32_t hit = arrows_->HitTest(x, y);
    if (hit == 0) hit = bottom_->HitTest(x, y);
    // A pen lifted over another button than it went down on does nothing, so sliding off cancels
    // the press.
    if (hit != pressed_) hit = 0;
    pressed_ = 0;
    switch (hit) {
        case kPrevious:
        case kNext:
            // The keys follow the pen to the group it used, so the next key press works where the
            // player last was.
            if (bottomFocus_) KeysToArrows(window);
            StepRecord(window, hit == kPrevious ? -1 : 1);
            return kHandled;
        case kReset:
            if (!bottomFocus_) KeysToBottom(window, kReset);
            Reset(window);
            return kHandled;
        case kClose:
            Erase(window);
            return kClose;
        default:
            return kHandled;
    }
}

}  // namespace quendal
