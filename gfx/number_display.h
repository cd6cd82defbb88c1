// The amount of the bet picker drawn with digit bitmaps, like a scoreboard: "$" and the digits
// centred in a 130 x 26 field that lies 8 pixels right of and 10 below the panel's corner.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/bitmap.h"
#include "platform/draw_context.h"

namespace quendal {

class NumberDisplay {
  public:
    static constexpr int kFieldLeft = 8;
    static constexpr int kFieldTop = 10;
    static constexpr int kFieldWidth = 130;
    static constexpr int kFieldHeight = 26;
    static constexpr int32_t kFirstDigit = 202;  // digit d is resource 202 + d
    static constexpr int32_t kDollar = 212;

    // `background` is the panel picture (not owned) whose top left corner lies at (x, y).
    NumberDisplay(const Bitmap* background, int x, int y);
    NumberDisplay(const NumberDisplay&) = delete;
    NumberDisplay& operator=(const NumberDisplay&) = delete;

    // Rebuilds the whole field from the background and draws "$<amount>" centred on it, in one
    // copy to `dc` (the window's context). A glyph that failed to load takes no room.
    void Show(platform::DrawContext& dc, int32_t amount) const;

    // Total width of the glyphs for the amount's text.
    int TextWidth(int32_t amount) const;

  private:
    const Bitmap* GlyphFor(wchar_t ch) const;

    const Bitmap* background_;
    int x_;
    int y_;
    Bitmap dollar_;
    std::array<Bitmap, 10> digits_;
};

}  // namespace quendal
