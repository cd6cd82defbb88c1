// Text as the whole program draws it: one typeface at one size, regular or bold; the shared pair
// of label fonts; a scoped text state that is always restored; the "$%d" amount form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/draw_context.h"
#include "platform/font.h"
#include "platform/types.h"

namespace quendal {

// Verdana, cell height 12, weight 400 (regular) or 700 (bold), ANSI, variable pitch swiss.
platform::FontDesc TextFontDesc(bool bold);

// The label fonts shared by every button label and the table's texts. Created by the table
// screen (bold first) and kept for the whole run. False when a font cannot be made; whatever was
// made is kept until DeleteLabelFonts.
bool CreateLabelFonts();
void DeleteLabelFonts();
// nullptr before CreateLabelFonts (text then draws nothing).
const platform::Font* LabelFont(bool bold);

// Selects a font, transparent background and a text colour for the life of the object, then
// puts back the font, colour and background mode that were there before.
class TextStyle {
  public:
    TextStyle(platform::DrawContext& dc, const platform::Font* font, platform::Colour colour);
    ~TextStyle();
    TextStyle(const TextStyle&) = delete;
    TextStyle& operator=(const TextStyle&) = delete;

  private:
    platform::DrawContext& dc_;
    const platform::Font* oldFont_;
    platform::Colour oldColour_;
    platform::BackgroundMode oldMode_;
};

// "$%d": a dollar sign and the whole number in decimal, no separators.
std::wstring FormatAmount(int32_t amount);

}  // namespace quendal
