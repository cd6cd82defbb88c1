// The statistics panels: the game's counters (opened with Stats at the table, and at the end of a
// match with endOfMatch 1) and the records by venue (opened from the main menu, with Reset).
//
// Both print their rows in two columns, values then labels, centred as one block in the panel,
// each text drawn twice: black one pixel up and to the left, then white in its place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/popup.h"
#include "platform/font.h"
#include "progress/match.h"

namespace quendal {

// Where the two columns of a statistics block lie on the window, for the first row.
struct StatsColumns {
    platform::Rect values;
    platform::Rect labels;
};

// The block of the widest value (V), the widest label (L) and the gap (the width of `gapText`)
// centred in a panel `panelWidth` wide whose corner is at (panelX, panelY), its first row at
// `top` in the panel; each row is as high as `gapText`.
StatsColumns CenterStatsColumns(const platform::Font& font, const std::wstring* values,
                                const wchar_t* const* labels, int rows, const wchar_t* gapText,
                                int panelWidth, int panelX, int panelY, int top);

class GameStatsPanel : public ButtonPopup {
  public:
    static constexpr int32_t kClose = 228;
    static constexpr int32_t kBitmap = 227;
    static constexpr int kRows = kGameCounterCount + 1;  // the seven counters and "Win %"

    GameStatsPanel(Match& match, int32_t endOfMatch);
    ~GameStatsPanel() override;

    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool Create(platform::Window& window) override;
    bool CreateButtons(ButtonGroup& group) override;
    // Escape closes, as Close does.
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    // The panel and Close; once opened also the rows, whose texts are taken from the match on
    // the first paint and kept while the panel stays open.
    void Paint(platform::DrawContext& dc) override;

    // 1 when the panel closes a finished match (its Close then leaves the table).
    int32_t EndOfMatch() const { return endOfMatch_; }
    // Empty until the first paint of the opened panel.
    const std::array<std::wstring, kRows>& ValueTexts() const { return values_; }
    const StatsColumns& Columns() const { return columns_; }

  private:
    Match& match_;
    int32_t endOfMatch_;
    std::unique_ptr<platform::Font> font_;
    std::array<std::wstring, kRows> values_;
    bool textsBuilt_ = false;
    StatsColumns columns_{};
};

// The records by venue, one at a time, with arrows to step through them and Reset. The keyboard
// works either in the bottom row (Reset, Close) or on the arrows; Up and Down switch.
class VenueStatsPanel : public Popup {
  public:
    static constexpr int32_t kClose = 230;
    static constexpr int32_t kPrevious = 231;
    static constexpr int32_t kNext = 232;
    static constexpr int32_t kReset = 233;
    static constexpr int32_t kBitmap = 229;
    static constexpr int kRows = 4;

    explicit VenueStatsPanel(Match& match);
    ~VenueStatsPanel() override;

    int32_t BitmapId() const override;
    platform::Colour KeyColor() const override;
    bool Create(platform::Window& window) override;
    void Paint(platform::DrawContext& dc) override;
    ScreenCode OnKey(platform::Window& window, int key, platform::LParam flags) override;
    ScreenCode OnPenDown(platform::Window& window, int x, int y, platform::WParam flags) override;
    ScreenCode OnPenUp(platform::Window& window, int x, int y, platform::WParam flags) override;

    // The record shown: 0 to 2 the venues, 3 the tournament.
    int32_t Venue() const { return venue_; }
    bool BottomFocus() const { return bottomFocus_; }
    const ButtonGroup* Arrows() const { return arrows_.get(); }
    const ButtonGroup* Bottom() const { return bottom_.get(); }
    // Empty until the rows of the shown record were drawn.
    const std::array<std::wstring, kRows>& ValueTexts() const { return values_; }
    const StatsColumns& Columns() const { return columns_; }

  private:
    void DrawTexts(platform::DrawContext& dc);
    void BuildTexts();
    // Shows the record `step` away (wrapping round), redrawing the header and the rows at once.
    void StepRecord(platform::Window& window, int step);
    void RedrawRecord(platform::Window& window);
    // Clears all four records and stores the zeros straight away.
    void Reset(platform::Window& window);
    void KeysToArrows(platform::Window& window);
    void KeysToBottom(platform::Window& window, int32_t focus);

    Match& match_;
    int32_t venue_ = 0;
    bool bottomFocus_ = true;
    std::unique_ptr<ButtonGroup> arrows_;
    std::unique_ptr<ButtonGroup> bottom_;
    // Headers of records 1, 2 and 3; record 0's is printed in the panel.
    std::array<std::unique_ptr<Bitmap>, kRows> headers_;
    int32_t pressed_ = 0;
    std::unique_ptr<platform::Font> font_;
    std::array<std::wstring, kRows> values_;
    bool textsBuilt_ = false;
    StatsColumns columns_{};
};

}  // namespace quendal
