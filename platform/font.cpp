#include "platform/font.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/glyph_set.h"

namespace quendal::platform {

namespace {

int RoundDiv(int64_t a, int64_t b) {
    return int((2 * a + b) / (2 * b));
}

// The stored size nearest to `ppem`; between two, the smaller.
const GlyphSize* NearestSize(const GlyphFace& face, int ppem) {
    const GlyphSize* best = nullptr;
    for (int i = 0; i < face.sizeCount; ++i) {
        const GlyphSize& s = face.sizes[i];
        if (!best || std::abs(s.ppem - ppem) < std::abs(best->ppem - ppem)) best = &s;
    }
    return best;
}

}  // namespace

struct Font::Impl {
    const GlyphSet* set = nullptr;
    std::vector<Glyph> glyphs;  // by the set's index; the replacement last
    std::vector<uint8_t> coverage;
    const unsigned char* kerns = nullptr;  // pairs of 3 bytes
    int kernCount = 0;
    Glyph blank;  // control characters: no ink, no advance

    // The set's index of `ch`, or -1 outside the set.
    int IndexOf(char32_t ch) const {
        const char32_t* end = set->chars + set->charCount;
        const char32_t* it = std::lower_bound(set->chars, end, ch);
        return it != end && *it == ch ? int(it - set->chars) : -1;
    }
    bool Read(const GlyphSize& size);
};

// The stored stream of one size (layout: glyph_set.h) into glyphs; false when it is cut short or
// does not add up, which a build of the program never makes.
bool Font::Impl::Read(const GlyphSize& size) {
    const unsigned char* p = size.data;
    const unsigned char* const end = size.data + size.size;
    struct Header {
        int advance, left, top, width, rows;
        size_t offset;
    };
    std::vector<Header> headers;
    const int count = set->charCount + 1;
    headers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (end - p < 5) return false;
        Header h{p[0], int8_t(p[1]), int8_t(p[2]), p[3], p[4], coverage.size()};
        p += 5;
        const size_t bytes = size_t(h.width) * size_t(h.rows);
        while (coverage.size() - h.offset < bytes) {
            if (p == end) return false;
            if (*p != 0) {
                coverage.push_back(*p++);
                continue;
            }
            if (end - p < 2) return false;
            const size_t run = size_t(p[1]) + 1;
            if (coverage.size() - h.offset + run > bytes) return false;
            coverage.insert(coverage.end(), run, 0);
            p += 2;
        }
        headers.push_back(h);
    }
    if (end - p < 2) return false;
    kernCount = p[0] | (p[1] << 8);
    p += 2;
    if (end - p != 3 * kernCount) return false;
    kerns = p;
    // Pointers only now that the coverage no longer moves.
    glyphs.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const Header& h = headers[size_t(i)];
        Glyph& g = glyphs[size_t(i)];
        g.advance = h.advance;
        g.left = h.left;
        g.top = h.top;
        g.width = h.width;
        g.rows = h.rows;
        g.coverage = h.width > 0 && h.rows > 0 ? coverage.data() + h.offset : nullptr;
    }
    return true;
}

std::unique_ptr<Font> Font::Create(const FontDesc& desc) {
    const GlyphSet& set = kGlyphSet;
    const GlyphFace& face = desc.weight >= 600 ? set.bold : set.regular;
    const int64_t upem = face.unitsPerEm > 0 ? face.unitsPerEm : 2048;
    const int64_t ascentUnits = face.ascent;
    // The cell is measured with the font's own line extent (ascent + descent as the system
    // tables give them), the way a positive height is meant.
    const int64_t cellUnits = std::max<int64_t>(face.ascent + face.descent, 1);
    const int height = desc.height == 0 ? 12 : desc.height;
    int ppem, cell, ascent;
    if (height > 0) {
        cell = height;
        ppem = std::max(1, RoundDiv(int64_t(height) * upem, cellUnits));
        ascent = RoundDiv(int64_t(height) * ascentUnits, cellUnits);
    } else {
        // Beyond what the int arithmetic below holds, the nearest stored size serves anyway.
        ppem = height < -4096 ? 4096 : -height;
        cell = std::max(1, RoundDiv(int64_t(ppem) * cellUnits, upem));
        ascent = RoundDiv(int64_t(ppem) * ascentUnits, upem);
    }
    const GlyphSize* size = NearestSize(face, ppem);
    if (!size) return nullptr;
    if (size->ppem != ppem) {
        // Another size is served whole by the nearest stored one, as its em height asks it.
        ppem = size->ppem;
        cell = std::max(1, RoundDiv(int64_t(ppem) * cellUnits, upem));
        ascent = RoundDiv(int64_t(ppem) * ascentUnits, upem);
    }
    auto impl = std::make_unique<Impl>();
    impl->set = &set;
    if (!impl->Read(*size)) return nullptr;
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
    if (ch < 0x20 || ch == 0x7F) return impl_->blank;
    const int index = impl_->IndexOf(ch);
    return impl_->glyphs[index >= 0 ? size_t(index) : impl_->glyphs.size() - 1];
}

int Font::Kerning(char32_t left, char32_t right) const {
    const int a = impl_->IndexOf(left), b = impl_->IndexOf(right);
    if (a < 0 || b < 0) return 0;
    // The pairs are sorted by left and then right index: a binary search over them.
    const unsigned key = unsigned(a) << 8 | unsigned(b);
    int lo = 0, hi = impl_->kernCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const unsigned char* pair = impl_->kerns + 3 * mid;
        const unsigned k = unsigned(pair[0]) << 8 | pair[1];
        if (k == key) return int8_t(pair[2]);
        if (k < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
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
