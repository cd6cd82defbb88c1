// Fonts made from a description, drawn from glyphs rendered at build time (glyph_set.h) from the
// pinned DejaVu Sans files: whatever face is asked for, DejaVu Sans serves it (regular below
// weight 600, bold from 600 on), so that text looks the same on every machine, and the program
// opens no font file and needs no font library when it runs.
//
// The stored glyphs cover printable ASCII and Latin-1 (U+0020 to U+007E, U+00A0 to U+00FF), the
// card suits, U+FFFD and a few typographic marks (dashes, curly quotes, bullet, ellipsis, euro).
// Any other character draws the font's replacement glyph, an outlined box with the advance of its
// own, and never kerns. They are stored at 9 to 13 pixels per em; a description of another size
// gets the nearest stored size, whole: its em, cell height and ascent are that size's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace quendal::platform {

struct FontDesc {
    std::wstring face = L"Verdana";
    // Positive: the character cell height (ascent + descent) in pixels. Negative: the em
    // height in pixels. 0: 12.
    int height = 12;
    int weight = 400;  // 400 regular, 700 bold
    int charset = 0;
    int pitchAndFamily = 0;
};

class Font {
  public:
    // nullptr only when the built-in glyphs are missing or damaged, which a build never makes.
    static std::unique_ptr<Font> Create(const FontDesc& desc);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontDesc& Desc() const { return desc_; }
    bool IsBold() const;
    int CellHeight() const { return cellHeight_; }
    int Ascent() const { return ascent_; }  // from the cell's top to the baseline
    int PixelsPerEm() const { return ppem_; }

    // Text is laid out as the font says: each glyph's advance (its design width at this size,
    // rounded to whole pixels) and the font's kerning between neighbours (fitted to whole
    // pixels). The width is the pens' run, widened by any ink that overhangs the start or the
    // end of the line (a "j" reaching left, say), so that a text drawn in its measured box is
    // never cut.
    int TextWidth(std::wstring_view text) const;
    // How far right of the box's left edge the first glyph's pen starts (the left overhang).
    int LeadingOverhang(std::wstring_view text) const;
    Size Measure(std::wstring_view text) const { return {TextWidth(text), cellHeight_}; }

    // One rendered glyph: 8-bit coverage, `width` x `rows`, its top left corner `left`
    // pixels right of the pen and `top` pixels above the baseline.
    struct Glyph {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        const uint8_t* coverage = nullptr;  // rows * width bytes
    };
    // Control characters (below U+0020, and U+007F) have no ink and no advance. The answer
    // stays valid as long as the font.
    const Glyph& GetGlyph(char32_t ch) const;
    // How much the pen moves between `left` and `right` besides the advance of `left`
    // (negative: closer), in whole pixels.
    int Kerning(char32_t left, char32_t right) const;

  private:
    struct Impl;
    Font(const FontDesc& desc, std::unique_ptr<Impl> impl);

    FontDesc desc_;
    std::unique_ptr<Impl> impl_;
    int cellHeight_ = 0;
    int ascent_ = 0;
    int ppem_ = 0;
};

}  // namespace quendal::platform
