// The program's text glyphs, rendered with FreeType from the pinned font files into the
// generated source that platform/font.cpp reads (layout: platform/glyph_set.h).
#pragma once

#include <string>

namespace rescomp {

struct GlyphReport {
    int chars = 0;         // characters in the set (the replacement glyph besides)
    int sizes = 0;         // sizes per face
    size_t dataBytes = 0;  // bytes of glyph data in both faces, as the program holds them
    int kernPairs = 0;     // in both faces at every size
};

// Renders every character of the set in both faces at every stored size into the text of
// glyphs_data.cpp. Answers false with a message when a file cannot be read or a glyph does not
// fit the stored form.
bool RenderGlyphs(const std::string& regularFile, const std::string& boldFile, std::string* source,
                  GlyphReport* report, std::string* error);

}  // namespace rescomp
