/*
 * Draws pixels, images and text into a target image. The rectangle operations move their logical
 * rectangle by the origin, cut it to what the source or text box allows, then intersect it with
 * each clip rectangle in turn. Their row loops write to the target without bounds checks, which
 * rests on the constructor having cut the clip to the target's bounds. A drawing call that gets
 * past its early returns ends with Touch, even when the clip left no pixel to write.
 */
#include "platform/draw_context.h"

#include <cstring>

#include "platform/font.h"

namespace quendal::platform {
namespace {

// Text wider than its box leaves a negative slack: -3 / 2 is -1 in C++ but -2 here, so centring
// rounds the same way whether the text fits or not.
int FloorDiv(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The part of `dst` (image pixels) whose source pixels, src pixel (sx, sy) lying under
// dst.left/top, exist in a source of the given size.
Rect SourceLimited(const Rect& dst, int sx, int sy, int srcWidth, int srcHeight) {
    // Places the whole source in target coordinates: with dst.left 10 and sx -2 it starts at 12,
    // so the two columns that do not exist are dropped instead of read.
    return Intersect(dst, Rect::FromSize(dst.left - sx, dst.top - sy, srcWidth, srcHeight));
}

// Mixes each channel by weights that add up to 255, so a result stays within 0 to 255. Adding 127
// rounds to nearest: dst 0, src 50 and a 100 give 5127 / 255 = 20, where 5000 / 255 would be cut
// to 19. The top byte comes out as 0.
inline uint32_t Blend(uint32_t dst, uint32_t src, unsigned a) {
    const unsigned inv = 255 - a;
    const unsigned r = ((dst & 0xFF) * inv + (src & 0xFF) * a + 127) / 255;
    const unsigned g = (((dst >> 8) & 0xFF) * inv + ((src >> 8) & 0xFF) * a + 127) / 255;
    const unsigned b = (((dst >> 16) & 0xFF) * inv + ((src >> 16) & 0xFF) * a + 127) / 255;
    return r | (g << 8) | (b << 16);
}

}  // namespace

DrawContext::DrawContext(Image* target, const Region& clip, bool* touched)
    : target_(target), clip_(clip), touched_(touched) {
    // Cuts the context's own copy, not the caller's region. The target must not be null here,
    // unlike in the drawing calls, which test it.
    clip_.IntersectWith(target->Bounds());
}

// Passes no touched flag, so Touch does nothing for such a context.
DrawContext DrawContext::ForImage(Image& image) {
    return DrawContext(&image, Region(image.Bounds()), nullptr);
}

Size DrawContext::TargetSize() const {
    return target_ ? Size{target_->Width(), target_->Height()} : Size{};
}

Point DrawContext::SetOrigin(int x, int y) {
    const Point old = origin_;
    origin_ = {x, y};
    return old;
}

void DrawContext::Copy(int x, int y, const Image& src) {
    Copy(x, y, src.Width(), src.Height(), src, 0, 0, RasterOp::Copy);
}

void DrawContext::Copy(int x, int y, int w, int h, const Image& src, int sx, int sy, RasterOp op) {
    if (!target_ || w <= 0 || h <= 0) return;
    const Rect whole = Rect::FromSize(x + origin_.x, y + origin_.y, w, h);
    // Source pixel of image pixel (dx, dy) is (dx + shiftX, dy + shiftY).
    const int shiftX = sx - whole.left;
    const int shiftY = sy - whole.top;
    const Rect dst = SourceLimited(whole, sx, sy, src.Width(), src.Height());
    if (dst.IsEmpty()) return;
    const bool sameImage = &src == target_;
    for (const Rect& c : clip_.Rects()) {
        const Rect d = Intersect(dst, c);
        if (d.IsEmpty()) continue;
        const int width = d.Width();
        // Copying within one image downwards must walk bottom-up so no row is read after
        // it was overwritten.
        const bool upward = sameImage && shiftY < 0;
        for (int i = 0; i < d.Height(); ++i) {
            // Rows 1 to 4 with shiftY -1 go 4, 3, 2, 1: row 4 reads row 3 before row 3 is written.
            const int dy = upward ? d.bottom - 1 - i : d.top + i;
            uint32_t* out = target_->Row(dy) + d.left;
            const uint32_t* in = src.Row(dy + shiftY) + d.left + shiftX;
            switch (op) {
                case RasterOp::Copy:
                    // A copy sideways within one image overlaps inside the row, which memmove
                    // allows and memcpy does not. All 32 bits are copied, while Xor and And clear
                    // those outside kColourMask.
                    std::memmove(out, in, size_t(width) * sizeof(uint32_t));
                    break;
                case RasterOp::Xor:
                    for (int k = 0; k < width; ++k) out[k] = (out[k] ^ in[k]) & kColourMask;
                    break;
                case RasterOp::And:
                    for (int k = 0; k < width; ++k) out[k] = out[k] & in[k] & kColourMask;
                    break;
            }
        }
    }
    Touch();
}

// The source's origin is added here and this context's own in Copy. The source's clip is not
// consulted, so pixels outside it are copied too.
void DrawContext::CopyFrom(int x, int y, int w, int h, const DrawContext& src, int sx, int sy) {
    if (!src.target_) return;
    Copy(x, y, w, h, *src.target_, sx + src.origin_.x, sy + src.origin_.y, RasterOp::Copy);
}

void DrawContext::CopyStretched(int x, int y, int w, int h, const Image& src, int sx, int sy,
                                int sw, int sh) {
    if (!target_ || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const Rect whole = Rect::FromSize(x + origin_.x, y + origin_.y, w, h);
    const Rect srcBounds = src.Bounds();
    for (const Rect& c : clip_.Rects()) {
        const Rect d = Intersect(whole, c);
        if (d.IsEmpty()) continue;
        for (int dy = d.top; dy < d.bottom; ++dy) {
            // Counted from the top of the whole rectangle, not of the clipped part, so a partial
            // redraw picks the same source rows as a full one. With sh 3 and h 6, rows 0 to 5 take
            // source rows 0, 0, 1, 1, 2, 2. The product is 64-bit so that it cannot overflow an
            // int.
            const int row = sy + int(int64_t(dy - whole.top) * sh / h);
            // SourceLimited works only at equal scale, so here each row and column is tested;
            // those outside the source leave the target as it was.
            if (row < srcBounds.top || row >= srcBounds.bottom) continue;
            const uint32_t* in = src.Row(row);
            uint32_t* out = target_->Row(dy);
            for (int dx = d.left; dx < d.right; ++dx) {
                const int col = sx + int(int64_t(dx - whole.left) * sw / w);
                if (col < srcBounds.left || col >= srcBounds.right) continue;
                out[dx] = in[col];
            }
        }
    }
    Touch();
}

void DrawContext::CopyTransparent(int x, int y, int w, int h, const Image& src, int sx, int sy,
                                  Colour key) {
    if (!target_ || w <= 0 || h <= 0) return;
    const Rect whole = Rect::FromSize(x + origin_.x, y + origin_.y, w, h);
    const int shiftX = sx - whole.left;
    const int shiftY = sy - whole.top;
    const Rect dst = SourceLimited(whole, sx, sy, src.Width(), src.Height());
    if (dst.IsEmpty()) return;
    // Key and source pixel are both reduced to the colour bits; otherwise a difference in the
    // upper bits would make a matching pixel count as opaque.
    key &= kColourMask;
    for (const Rect& c : clip_.Rects()) {
        const Rect d = Intersect(dst, c);
        if (d.IsEmpty()) continue;
        for (int dy = d.top; dy < d.bottom; ++dy) {
            uint32_t* out = target_->Row(dy) + d.left;
            const uint32_t* in = src.Row(dy + shiftY) + d.left + shiftX;
            for (int k = 0; k < d.Width(); ++k) {
                const uint32_t p = in[k] & kColourMask;
                if (p != key) out[k] = p;
            }
        }
    }
    Touch();
}

void DrawContext::FillRect(const Rect& r, Colour colour) {
    if (!target_) return;
    const Rect whole = ToDevice(r);
    colour &= kColourMask;
    for (const Rect& c : clip_.Rects()) {
        const Rect d = Intersect(whole, c);
        for (int dy = d.top; dy < d.bottom; ++dy) {
            uint32_t* out = target_->Row(dy);
            for (int dx = d.left; dx < d.right; ++dx) out[dx] = colour;
        }
    }
    Touch();
}

// The clip limits reading as well as writing, so an answer of 0 is either black or a pixel outside
// the clip.
Colour DrawContext::GetPixel(int x, int y) const {
    if (!target_) return 0;
    const int dx = x + origin_.x;
    const int dy = y + origin_.y;
    if (!clip_.Contains(dx, dy)) return 0;
    return target_->GetPixel(dx, dy);
}

void DrawContext::SetPixel(int x, int y, Colour c) {
    if (!target_) return;
    const int dx = x + origin_.x;
    const int dy = y + origin_.y;
    if (!clip_.Contains(dx, dy)) return;
    target_->SetPixel(dx, dy, c);
    Touch();
}

// Keeps only the pointer: the font must outlive its selection. Null is allowed and makes
// MeasureText and DrawText answer zero.
const Font* DrawContext::SelectFont(const Font* font) {
    const Font* old = font_;
    font_ = font;
    return old;
}

Colour DrawContext::SetTextColour(Colour c) {
    const Colour old = textColour_;
    // Masked here because DrawText writes this value straight into the target where a glyph covers
    // a pixel fully.
    textColour_ = c & kColourMask;
    return old;
}

Colour DrawContext::SetBackgroundColour(Colour c) {
    const Colour old = backgroundColour_;
    backgroundColour_ = c & kColourMask;
    return old;
}

BackgroundMode DrawContext::SetBackgroundMode(BackgroundMode mode) {
    const BackgroundMode old = backgroundMode_;
    backgroundMode_ = mode;
    return old;
}

Size DrawContext::MeasureText(std::wstring_view text) const {
    if (!font_) return {};
    return font_->Measure(text);
}

int DrawContext::DrawText(std::wstring_view text, const Rect& rect, uint32_t format) {
    if (!font_) return 0;
    const Size size = font_->Measure(text);
    // Without a target the height is still answered, but nothing is drawn.
    if (!target_) return size.height;
    const Rect box = ToDevice(rect);
    int left = box.left;
    if (format & DT_CENTER) {
        left = box.left + FloorDiv(box.Width() - size.width, 2);
    } else if (format & DT_RIGHT) {
        left = box.right - size.width;
    }
    int top = box.top;
    // DT_VCENTER counts only together with DT_SINGLELINE; alone it leaves the text at the top.
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE)) {
        top = box.top + FloorDiv(box.Height() - size.height, 2);
    }
    // Limits background and glyphs alike. DT_NOCLIP lifts only the box; the context's clip still
    // applies below.
    const Rect limit = (format & DT_NOCLIP) ? target_->Bounds() : box;
    if (backgroundMode_ == BackgroundMode::Opaque) {
        // Only the measured text's cell is filled, not the whole box. This must come before the
        // glyphs, whose soft edges blend with what is already in the target.
        const Rect cell = Intersect(Rect::FromSize(left, top, size.width, size.height), limit);
        for (const Rect& c : clip_.Rects()) {
            const Rect d = Intersect(cell, c);
            for (int dy = d.top; dy < d.bottom; ++dy) {
                uint32_t* out = target_->Row(dy);
                for (int dx = d.left; dx < d.right; ++dx) out[dx] = backgroundColour_;
            }
        }
    }
    const int baseline = top + font_->Ascent();
    // Moves the pen right by the overhang: if the first glyph's left is -2, the pen starts 2
    // pixels in and the ink begins exactly at the cell's edge. The kerning and advance steps below
    // must match those the font measures with, or the text would leave its cell.
    int pen = left + font_->LeadingOverhang(text);
    char32_t previous = 0;
    for (const wchar_t ch : text) {
        if (previous != 0) pen += font_->Kerning(previous, char32_t(ch));
        previous = char32_t(ch);
        const Font::Glyph& g = font_->GetGlyph(char32_t(ch));
        if (g.width > 0 && g.rows > 0) {
            const Rect glyphBox = Rect::FromSize(pen + g.left, baseline - g.top, g.width, g.rows);
            const Rect visible = Intersect(glyphBox, limit);
            for (const Rect& c : clip_.Rects()) {
                const Rect d = Intersect(visible, c);
                for (int dy = d.top; dy < d.bottom; ++dy) {
                    uint32_t* out = target_->Row(dy);
                    // Indexed from the glyph's full box, not the visible part: with the two top
                    // rows cut off, reading starts at byte 2 * g.width.
                    const uint8_t* cov = g.coverage + size_t(dy - glyphBox.top) * size_t(g.width);
                    for (int dx = d.left; dx < d.right; ++dx) {
                        const unsigned a = cov[dx - glyphBox.left];
                        if (a == 0) continue;
                        out[dx] = a == 255 ? textColour_ : Blend(out[dx], textColour_, a);
                    }
                }
            }
        }
        pen += g.advance;
    }
    Touch();
    return size.height;
}

}  // namespace quendal::platform
