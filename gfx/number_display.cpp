/*
 * Draws an amount as a row of glyph bitmaps over a piece of the panel picture. Show measures the
 * text with TextWidth, builds the field in an off-screen image and copies it to the context at the
 * end; GlyphFor serves both passes, so measuring and drawing skip the same characters.
 */
#include "gfx/number_display.h"

#include <memory>
#include <string>

#include "common/floor_half.h"
#include "gfx/text.h"
#include "platform/image.h"

namespace quendal {

NumberDisplay::NumberDisplay(const Bitmap* background, int x, int y)
    : background_(background), x_(x), y_(y) {
    dollar_.LoadFromResource(kDollar);
    for (int d = 0; d < 10; ++d) digits_[size_t(d)].LoadFromResource(kFirstDigit + d);
}

const Bitmap* NumberDisplay::GlyphFor(wchar_t ch) const {
    if (ch == L'$') return &dollar_;
    if (ch >= L'0' && ch <= L'9') return &digits_[size_t(ch - L'0')];
    return nullptr;  // nothing else has a glyph
}

int NumberDisplay::TextWidth(int32_t amount) const {
    int width = 0;
    for (const wchar_t ch : FormatAmount(amount)) {
        if (const Bitmap* g = GlyphFor(ch)) width += g->Width();
    }
    return width;
}

void NumberDisplay::Show(platform::DrawContext& dc, int32_t amount) const {
    const std::wstring text = FormatAmount(amount);
    int left = FloorHalf(kFieldWidth - TextWidth(amount));
    // The dollar sign's height places the digits too, so all glyphs share one top edge.
    const int top = FloorHalf(kFieldHeight - dollar_.Height());
    std::unique_ptr<platform::Image> image = platform::Image::Create(kFieldWidth, kFieldHeight);
    if (!image) return;
    platform::DrawContext memory = platform::DrawContext::ForImage(*image);
    // The source position is relative to the panel's own corner; x_ and y_ come in only at the
    // final copy.
    if (background_) {
        background_->DrawPart(memory, 0, 0, kFieldLeft, kFieldTop, kFieldWidth, kFieldHeight);
    }
    for (const wchar_t ch : text) {
        const Bitmap* g = GlyphFor(ch);
        if (!g) continue;
        g->Draw(memory, left, top);
        left += g->Width();
    }
    dc.Copy(x_ + kFieldLeft, y_ + kFieldTop, *image);
}

}  // namespace quendal
