// A drawing context: a target image (the window's framebuffer or an off-screen image), a
// movable coordinate origin, a clip, and the text state (font, colours, background mode).
//
// Coordinates passed to a context are logical: a logical point (x, y) is the image pixel
// (x + origin.x, y + origin.y). The clip is kept in image pixels. The copies never allocate.
#pragma once

#include <string_view>

#include "platform/image.h"
#include "platform/region.h"
#include "platform/types.h"

namespace quendal::platform {

class Font;

enum class RasterOp : uint8_t {
    Copy,  // destination = source
    Xor,   // destination ^= source
    And,   // destination &= source
};

enum class BackgroundMode : uint8_t {
    Transparent = 1,  // text draws only its glyphs
    Opaque = 2,       // text fills its cell with the background colour first
};

class DrawContext {
  public:
    // An empty context: every operation does nothing.
    DrawContext() = default;

    // A memory context drawing into `image` (which must outlive the context), clipped to the
    // image itself.
    static DrawContext ForImage(Image& image);

    bool IsValid() const { return target_ != nullptr; }
    Image* Target() const { return target_; }
    Size TargetSize() const;

    // Moves the logical origin: logical (0, 0) becomes image pixel (x, y). Answers the old one.
    Point SetOrigin(int x, int y);
    Point Origin() const { return origin_; }

    // Image pixels that drawing may touch.
    const Region& Clip() const { return clip_; }

    // Plain copy of a whole image with its top left corner at (x, y).
    void Copy(int x, int y, const Image& src);
    // Copies the w x h part of src at (sx, sy) to (x, y), combined with `op`.
    void Copy(int x, int y, int w, int h, const Image& src, int sx, int sy,
              RasterOp op = RasterOp::Copy);
    // Copies from another context (its origin applies to sx, sy). Source and target may be the
    // same image, overlapping or not.
    void CopyFrom(int x, int y, int w, int h, const DrawContext& src, int sx, int sy);
    // Scales the sw x sh part of src at (sx, sy) into the w x h rectangle at (x, y), nearest
    // neighbour: destination column i takes source column sx + i * sw / w (rounded down),
    // likewise for rows.
    void CopyStretched(int x, int y, int w, int h, const Image& src, int sx, int sy, int sw,
                       int sh);
    // Copies the w x h part of src at (sx, sy) to (x, y), leaving every destination pixel
    // whose source pixel equals `key` exactly (in its 24 colour bits) unchanged.
    void CopyTransparent(int x, int y, int w, int h, const Image& src, int sx, int sy, Colour key);
    void FillRect(const Rect& r, Colour c);
    // Outside the target or the clip: 0 answered, nothing written.
    Colour GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Colour c);

    // Text state. Each setter answers the previous value, to be restored afterwards.
    const Font* SelectFont(const Font* font);
    const Font* SelectedFont() const { return font_; }
    Colour SetTextColour(Colour c);
    Colour TextColour() const { return textColour_; }
    Colour SetBackgroundColour(Colour c);
    BackgroundMode SetBackgroundMode(BackgroundMode mode);
    BackgroundMode GetBackgroundMode() const { return backgroundMode_; }

    // Width of the text in the selected font and the font's cell height; (0, 0) without a font.
    Size MeasureText(std::wstring_view text) const;
    // Draws the text on one line in `rect`: at its top, at its left or centred (DT_CENTER) or
    // right-aligned (DT_RIGHT), vertically centred with DT_VCENTER; clipped to the rectangle
    // unless DT_NOCLIP. Ampersands are never taken as prefixes; line breaks are not honoured.
    // Answers the height drawn (the cell height), 0 without a font.
    int DrawText(std::wstring_view text, const Rect& rect, uint32_t format);

  private:
    friend class Window;

    DrawContext(Image* target, const Region& clip, bool* touched);
    void Touch() const {
        if (touched_) *touched_ = true;
    }
    // The logical rectangle as image pixels.
    Rect ToDevice(const Rect& r) const { return r.Offset(origin_.x, origin_.y); }

    Image* target_ = nullptr;
    Region clip_;
    Point origin_;
    bool* touched_ = nullptr;  // set when the window's framebuffer was drawn on
    const Font* font_ = nullptr;
    Colour textColour_ = 0;
    Colour backgroundColour_ = 0xFFFFFF;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
};

}  // namespace quendal::platform
