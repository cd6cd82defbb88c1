/*
 * Builds the label fonts, ties a context's text settings to an object's lifetime and formats
 * amounts.
 */
#include "gfx/text.h"

#include <memory>

#include "common/number_text.h"

namespace quendal {

platform::FontDesc TextFontDesc(bool bold) {
    platform::FontDesc desc;
    desc.face = L"Verdana";
    desc.height = 12;
    desc.weight = bold ? 700 : 400;
    desc.charset = 0;
    desc.pitchAndFamily = 0x20;
    return desc;
}

bool LabelFonts::Create() {
    bold_ = platform::Font::Create(TextFontDesc(true));
    regular_ = platform::Font::Create(TextFontDesc(false));
    // Both fonts are tried even if the first fails, so one may be usable when this answers false.
    return bold_ && regular_;
}

// Each call puts in the new setting and returns the one it replaced, which the destructor puts
// back.
TextStyle::TextStyle(platform::DrawContext& dc, const platform::Font* font, platform::Colour colour)
    : dc_(dc),
      oldFont_(dc.SelectFont(font)),
      oldColour_(dc.SetTextColour(colour)),
      oldMode_(dc.SetBackgroundMode(platform::BackgroundMode::Transparent)) {}

TextStyle::~TextStyle() {
    dc_.SelectFont(oldFont_);
    dc_.SetTextColour(oldColour_);
    dc_.SetBackgroundMode(oldMode_);
}

std::wstring FormatAmount(int32_t amount) {
    return L"$" + std::wstring(NumberText(amount).View());
}

}  // namespace quendal
