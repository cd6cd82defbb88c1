// The program's text glyphs as the resource compiler renders them at build time from the pinned
// DejaVu Sans files (tools/rescomp, glyphs.cpp): every character the program can draw, in each
// face and at each stored size, so that the program needs no font file and no font library when
// it runs. Font (font.h) is the only reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quendal::platform {

// One face at one size, as one byte stream:
//   for each character of GlyphSet::chars in order, then the replacement glyph:
//     advance (u8), left (i8), top (i8), width (u8), rows (u8),
//     width * rows coverage bytes, row by row, where a 0 byte is followed by one more byte n
//     and stands for n + 1 zero coverage bytes;
//   then the kerning: count (u16, little endian) and that many pairs of
//     left index (u8), right index (u8), pixels (i8), sorted by left and then right index;
//     only the pairs that move the pen.
struct GlyphSize {
    int ppem;  // pixels per em
    const unsigned char* data;
    size_t size;
};

struct GlyphFace {
    // The font's design metrics in font units: the em and the line's extent above and below the
    // baseline, from which a description's cell height, ascent and em are worked out.
    int unitsPerEm;
    int ascent;
    int descent;
    const GlyphSize* sizes;  // ascending ppem
    int sizeCount;
};

struct GlyphSet {
    const char32_t* chars;  // ascending
    int charCount;
    GlyphFace regular;  // DejaVu Sans, for weights below 600
    GlyphFace bold;     // DejaVu Sans Bold
};

// Generated: build/resources/glyphs_data.cpp (library quendal_glyphs).
extern const GlyphSet kGlyphSet;

}  // namespace quendal::platform
