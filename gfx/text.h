// Text as the whole program draws it: one typeface at one size, regular or bold; the pair of
// label fonts; a scoped text state that is always restored; the "$%d" amount form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw_context.h"
#include "platform/font.h"
#include "platform/types.h"

namespace quendal {

// Verdana, cell height 12, weight 400 (regular) or 700 (bold), ANSI, variable pitch swiss.
platform::FontDesc TextFontDesc(bool bold);

// The two label fonts of the button labels and the table's texts. Made once by their owner (the
// table screen) and handed by pointer or reference to what draws with them, which must not
// outlive it.
class LabelFonts {
  public:
    // Without fonts: every Get is nullptr (text then draws nothing) until Create.
    LabelFonts() = default;
    LabelFonts(const LabelFonts&) = delete;
    LabelFonts& operator=(const LabelFonts&) = delete;

    // Makes the bold font, then the regular one. False when one cannot be made; whatever was
    // made is kept.
    bool Create();
    // nullptr before Create or when that font could not be made.
    const platform::Font* Get(bool bold) const { return bold ? bold_.get() : regular_.get(); }
    const platform::Font* Bold() const { return bold_.get(); }
    const platform::Font* Regular() const { return regular_.get(); }

  private:
    std::unique_ptr<platform::Font> bold_;
    std::unique_ptr<platform::Font> regular_;
};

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
