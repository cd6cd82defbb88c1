#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "emit.h"

namespace rescomp {

namespace {

// The stored sizes in pixels per em: the labels' 12-pixel cell is 10, the demo's 13-pixel cell
// 11, the em of 12 that the text tests ask for, and one size either side. A font of another size
// is served by the nearest of these.
constexpr int kFirstPpem = 9;
constexpr int kLastPpem = 13;

// Every character the program can draw: printable ASCII and Latin-1, the suit symbols of the
// cards' fallback faces, the replacement character that a damaged save's text decodes to, and
// the typographic marks a saved message or name may carry. Anything else draws the font's own
// replacement glyph.
std::vector<char32_t> CharacterSet() {
    std::vector<char32_t> chars;
    for (char32_t c = 0x20; c <= 0x7E; ++c) chars.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) chars.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                       0x2660, 0x2663, 0x2665, 0x2666, 0xFFFD})
        chars.push_back(c);
    std::sort(chars.begin(), chars.end());
    return chars;
}

int RoundHalfUp16(FT_Fixed v) {
    return int((v + 0x8000) >> 16);
}

struct Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// One glyph of the loaded size in the stored form. The same steps as the program took when it
// rendered at run time: hinted outlines, grey anti-aliasing, the linear advance rounded.
bool AppendGlyph(FT_Face face, FT_UInt index, std::vector<unsigned char>* out, std::string* error) {
    int advance = 0, left = 0, top = 0, width = 0, rows = 0;
    std::vector<unsigned char> coverage;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        *error = "glyph " + std::to_string(index) + " cannot be rendered";
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    advance = RoundHalfUp16(slot->linearHoriAdvance);
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
        left = slot->bitmap_left;
        top = slot->bitmap_top;
        width = int(bm.width);
        rows = int(bm.rows);
        for (int y = 0; y < rows; ++y) {
            const unsigned char* row =
                bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (rows - 1 - y) * (-bm.pitch);
            for (int x = 0; x < width; ++x) {
                const unsigned v = row[x];
                coverage.push_back(uint8_t(bm.num_grays == 256 || bm.num_grays <= 1
                                               ? v
                                               : v * 255 / unsigned(bm.num_grays - 1)));
            }
        }
    }
    if (advance < 0 || advance > 255 || left < -128 || left > 127 || top < -128 || top > 127 ||
        width > 255 || rows > 255) {
        *error = "glyph " + std::to_string(index) + " does not fit the stored form";
        return false;
    }
    out->push_back(uint8_t(advance));
    out->push_back(uint8_t(int8_t(left)));
    out->push_back(uint8_t(int8_t(top)));
    out->push_back(uint8_t(width));
    out->push_back(uint8_t(rows));
    for (size_t i = 0; i < coverage.size();) {
        if (coverage[i] != 0) {
            out->push_back(coverage[i++]);
            continue;
        }
        size_t run = 1;
        while (run < 256 && i + run < coverage.size() && coverage[i + run] == 0) ++run;
        out->push_back(0);
        out->push_back(uint8_t(run - 1));
        i += run;
    }
    return true;
}

bool RenderFace(FT_Library lib, const std::string& path, const std::vector<char32_t>& chars,
                const std::string& name, std::string* source, GlyphReport* report,
                std::string* error) {
    Face f;
    if (FT_New_Face(lib, path.c_str(), 0, &f.face) != 0) {
        *error = path + ": cannot be read as a font";
        return false;
    }
    FT_Face face = f.face;
    const int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    int ascent = face->ascender, descent = -face->descender;
    // The line's extent as the system tables give it, which is what a cell height measures.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    std::vector<FT_UInt> indices;
    for (char32_t c : chars) {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
        if (index == 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, ": has no glyph for U+%04X", unsigned(c));
            *error = path + buf;
            return false;
        }
        indices.push_back(index);
    }
    std::string table;
    for (int ppem = kFirstPpem; ppem <= kLastPpem; ++ppem) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) != 0) {
            *error = path + ": cannot be set to " + std::to_string(ppem) + " pixels per em";
            return false;
        }
        std::vector<unsigned char> data;
        for (FT_UInt index : indices) {
            if (!AppendGlyph(face, index, &data, error)) {
                *error = path + ": " + *error;
                return false;
            }
        }
        // The font's own replacement glyph (DejaVu's is an outlined box) for everything else.
        if (!AppendGlyph(face, 0, &data, error)) {
            *error = path + ": " + *error;
            return false;
        }
        std::vector<unsigned char> kerns;
        int pairs = 0;
        if (FT_HAS_KERNING(face)) {
            for (size_t a = 0; a < indices.size(); ++a) {
                for (size_t b = 0; b < indices.size(); ++b) {
                    FT_Vector kern{0, 0};
                    if (FT_Get_Kerning(face, indices[a], indices[b], FT_KERNING_DEFAULT, &kern) !=
                        0)
                        continue;
                    // Fitted to whole pixels as the grid-fitted pairs are.
                    const int pixels = int((kern.x + 32) >> 6);
                    if (pixels == 0) continue;
                    if (pixels < -128 || pixels > 127) {
                        *error = path + ": a kerning pair does not fit the stored form";
                        return false;
                    }
                    kerns.push_back(uint8_t(a));
                    kerns.push_back(uint8_t(b));
                    kerns.push_back(uint8_t(int8_t(pixels)));
                    ++pairs;
                }
            }
        }
        if (pairs > 0xFFFF) {
            *error = path + ": too many kerning pairs";
            return false;
        }
        data.push_back(uint8_t(pairs & 0xFF));
        data.push_back(uint8_t(pairs >> 8));
        data.insert(data.end(), kerns.begin(), kerns.end());
        report->dataBytes += data.size();
        report->kernPairs += pairs;
        const std::string var = "k" + name + std::to_string(ppem);
        *source += "const unsigned char " + var + "[] =\n";
        AppendLiteral(*source, data);
        *source += "    ;\n\n";
        table += "    {" + std::to_string(ppem) + ", " + var + ", " + std::to_string(data.size()) +
                 "},\n";
    }
    *source += "const GlyphSize k" + name + "Sizes[] = {\n" + table + "};\n";
    *source += "constexpr GlyphFace k" + name + "Face = {" + std::to_string(upem) + ", " +
               std::to_string(ascent) + ", " + std::to_string(descent) + ", k" + name + "Sizes, " +
               std::to_string(kLastPpem - kFirstPpem + 1) + "};\n\n";
    return true;
}

}  // namespace

bool RenderGlyphs(const std::string& regularFile, const std::string& boldFile, std::string* source,
                  GlyphReport* report, std::string* error) {
    const std::vector<char32_t> chars = CharacterSet();
    if (chars.size() > 255) {
        *error = "too many characters for the stored kerning pairs";
        return false;
    }
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        *error = "FreeType cannot be started";
        return false;
    }
    // The fonts' hinting in its modern form: outlines snap to whole pixels vertically (crisp
    // baselines and x-heights) but keep their designed widths, so the glyphs fit the font's own
    // advances. The older, both-ways hinting changes the advances (a "C" one pixel wider, an "l"
    // one narrower), which spaces labels unevenly.
    FT_UInt version = TT_INTERPRETER_VERSION_40;
    FT_Property_Set(lib, "truetype", "interpreter-version", &version);

    std::string s;
    s += "// Generated by the resource compiler from the pinned DejaVu Sans files. Do not edit.\n";
    s += "#include \"platform/glyph_set.h\"\n\n";
    s += "namespace quendal::platform {\n\nnamespace {\n\n";
    s += "const char32_t kChars[] = {";
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i % 12 == 0) s += "\n   ";
        char buf[16];
        std::snprintf(buf, sizeof buf, " 0x%04X,", unsigned(chars[i]));
        s += buf;
    }
    s += "\n};\n\n";
    report->chars = int(chars.size());
    report->sizes = kLastPpem - kFirstPpem + 1;
    const bool ok = RenderFace(lib, regularFile, chars, "Regular", &s, report, error) &&
                    RenderFace(lib, boldFile, chars, "Bold", &s, report, error);
    FT_Done_FreeType(lib);
    if (!ok) return false;
    s += "}  // namespace\n\n";
    s += "const GlyphSet kGlyphSet = {kChars, " + std::to_string(chars.size()) +
         ", kRegularFace, kBoldFace};\n\n";
    s += "}  // namespace quendal::platform\n";
    *source = std::move(s);
    return true;
}

}  // namespace rescomp
