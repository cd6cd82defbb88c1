#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace quendal::platform {

const char* const kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return FT_Library(nullptr);
        // The fonts' hinting in its modern form: outlines snap to whole pixels vertically
        // (crisp baselines and x-heights) but keep their designed widths, so the glyphs fit
        // the font's own advances. The older, both-ways hinting changes the advances (a "C"
        // one pixel wider, an "l" one narrower), which spaces labels unevenly. Pinned, so that
        // text is the same on every machine and the same as the pictures' text.
        FT_UInt version = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(lib, "truetype", "interpreter-version", &version);
        return lib;
    }();
    return library;
}

int RoundDiv(int64_t a, int64_t b) {
    return int((2 * a + b) / (2 * b));
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    struct Entry {
        Glyph glyph;
        FT_UInt index = 0;  // in the face, for kerning
        std::vector<uint8_t> coverage;
    };
    const Entry& Get(char32_t ch);
    std::unordered_map<char32_t, std::unique_ptr<Entry>> cache;
    Entry blank;  // control characters: no ink, no advance

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

std::unique_ptr<Font> Font::Create(const FontDesc& desc) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    const char* path = desc.weight >= 600 ? kBoldFontFile : kRegularFontFile;
    auto impl = std::make_unique<Impl>();
    // FreeType maps the file and reads only the tables and glyphs it needs, which keeps the
    // start-up quick (reading a whole font file into memory first cost several milliseconds).
    if (FT_New_Face(lib, path, 0, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = impl->face;
    const int64_t upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    int64_t ascentUnits = face->ascender;
    int64_t descentUnits = -face->descender;
    // The cell is measured with the font's own line extent (ascent + descent as the system
    // tables give them), the way a positive height is meant.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            descentUnits = os2->usWinDescent;
        }
    }
    const int64_t cellUnits = std::max<int64_t>(ascentUnits + descentUnits, 1);
    const int height = desc.height == 0 ? 12 : desc.height;
    int ppem, cell, ascent;
    if (height > 0) {
        cell = height;
        ppem = std::max(1, RoundDiv(int64_t(height) * upem, cellUnits));
        ascent = RoundDiv(int64_t(height) * ascentUnits, cellUnits);
    } else {
        ppem = -height;
        cell = std::max(1, RoundDiv(int64_t(ppem) * cellUnits, upem));
        ascent = RoundDiv(int64_t(ppem) * ascentUnits, upem);
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) != 0) return nullptr;
    std::unique_ptr<Font> font(new Font(desc, std::move(impl)));
    font->cellHeight_ = cell;
    font->ascent_ = ascent;
    font->ppem_ = ppem;
    return font;
}

Font::Font(const FontDesc& desc, std::unique_ptr<Impl> impl)
    : desc_(desc), impl_(std::move(impl)) {}

Font::~Font() = default;

bool Font::IsBold() const {
    return desc_.weight >= 600;
}

const Font::Glyph& Font::GetGlyph(char32_t ch) const {
    return impl_->Get(ch).glyph;
}

int Font::Kerning(char32_t left, char32_t right) const {
    const FT_UInt a = impl_->Get(left).index;
    const FT_UInt b = impl_->Get(right).index;
    if (a == 0 || b == 0 || !FT_HAS_KERNING(impl_->face)) return 0;
    FT_Vector kern{0, 0};
    // The font's kerning pair, scaled and fitted to whole pixels as FreeType does it.
    if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_DEFAULT, &kern) != 0) return 0;
    return int((kern.x + 32) >> 6);
}

const Font::Impl::Entry& Font::Impl::Get(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F) return blank;
    auto it = cache.find(ch);
    if (it != cache.end()) return *it->second;
    auto entry = std::make_unique<Entry>();
    // Hinted outlines rendered with grey anti-aliasing: crisp at small sizes.
    entry->index = FT_Get_Char_Index(face, FT_ULong(ch));
    if (FT_Load_Glyph(face, entry->index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph& g = entry->glyph;
        // The font's own advance (its design width at this size), rounded to whole pixels
        // glyph by glyph, so a letter takes the same room wherever it stands.
        g.advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = int(bm.width);
            g.rows = int(bm.rows);
            entry->coverage.resize(size_t(g.width) * size_t(g.rows));
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* row = bm.pitch >= 0
                                               ? bm.buffer + y * bm.pitch
                                               : bm.buffer + (g.rows - 1 - y) * (-bm.pitch);
                for (int x = 0; x < g.width; ++x) {
                    const unsigned v = row[x];
                    entry->coverage[size_t(y) * size_t(g.width) + size_t(x)] =
                        uint8_t(bm.num_grays == 256 || bm.num_grays <= 1
                                    ? v
                                    : v * 255 / unsigned(bm.num_grays - 1));
                }
            }
            g.coverage = entry->coverage.data();
        }
    }
    const Entry& result = *entry;
    cache.emplace(ch, std::move(entry));
    return result;
}

namespace {

struct Layout {
    int width = 0;
    int lead = 0;
};

Layout LayOut(const Font& font, std::wstring_view text) {
    int pen = 0, minX = 0, maxX = 0;
    char32_t previous = 0;
    for (const wchar_t ch : text) {
        if (previous != 0) pen += font.Kerning(previous, char32_t(ch));
        previous = char32_t(ch);
        const Font::Glyph& g = font.GetGlyph(char32_t(ch));
        if (g.width > 0) {
            minX = std::min(minX, pen + g.left);
            maxX = std::max(maxX, pen + g.left + g.width);
        }
        pen += g.advance;
        maxX = std::max(maxX, pen);
    }
    return {maxX - minX, -minX};
}

}  // namespace

int Font::TextWidth(std::wstring_view text) const {
    return LayOut(*this, text).width;
}

int Font::LeadingOverhang(std::wstring_view text) const {
    return LayOut(*this, text).lead;
}

}  // namespace quendal::platform
