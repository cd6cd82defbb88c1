// Playing cards composed from sprite-sheet pieces: a blank front (or a back), the rank in red or
// black, the suit's pip, and for jacks, queens and kings their picture, cut at one of ten card
// sizes. Only the card's plain data (suit and rank) is used here.
#pragma once

#include <array>
#include <cstdint>

#include "engine/cards.h"
#include "gfx/bitmap.h"
#include "gfx/card_layout.h"
#include "platform/draw_context.h"
#include "platform/types.h"

namespace quendal {

class CardImageSet {
  public:
    static constexpr int kClassCount = card_layout::kClassCount;
    // Sprite sheets: fronts, backs, red and black ranks, pips, jacks, queens, kings.
    static constexpr int32_t kFronts = card_layout::kFronts;
    static constexpr int32_t kBacks = card_layout::kBacks;
    static constexpr int32_t kRedGlyphs = card_layout::kRedGlyphs;
    static constexpr int32_t kBlackGlyphs = card_layout::kBlackGlyphs;
    static constexpr int32_t kPips = card_layout::kPips;
    static constexpr int32_t kJacks = card_layout::kJacks;
    static constexpr int32_t kQueens = card_layout::kQueens;
    static constexpr int32_t kKings = card_layout::kKings;

    // A class outside 0 to 9 gives a set of size 0 x 0 that never loads.
    explicit CardImageSet(int sizeClass);
    CardImageSet(const CardImageSet&) = delete;
    CardImageSet& operator=(const CardImageSet&) = delete;

    // Cuts every piece (front, back, glyphs, pips, jacks, queens, kings); false at the first
    // sheet that can't be loaded, keeping what was cut before it.
    bool Load();

    int SizeClass() const { return class_; }
    platform::Size GetCardSize() const { return {width_, height_}; }

    // A whole face-up card with its top left corner at (x, y).
    void DrawFace(platform::DrawContext& dc, int x, int y, const Card& card) const;
    // The left part of a face that the next card covers: front, rank, pip at the bottom left.
    void DrawFaceStrip(platform::DrawContext& dc, int x, int y, const Card& card) const;
    void DrawBack(platform::DrawContext& dc, int x, int y) const;

    // The rank's position in a sheet row (A 2 3 ... 10 J Q K): 0 for the Ace, else 13 - rank.
    static int GlyphIndex(int rank);

    // Where each piece comes from in its sheet, for this set's class.
    platform::Rect FrontRect() const;
    platform::Rect GlyphRect(int glyph) const;
    platform::Rect PipRect(int suit) const;
    platform::Rect PictureRect(int suit) const;

  private:
    const Bitmap* Glyph(const Card& card) const;
    const Bitmap* Picture(const Card& card) const;
    const Bitmap* Pip(const Card& card) const;

    int class_;
    int glyphIndex_ = 0;
    int width_ = 0;
    int height_ = 0;
    Bitmap front_;
    Bitmap back_;
    std::array<Bitmap, 13> redGlyphs_;
    std::array<Bitmap, 13> blackGlyphs_;
    std::array<Bitmap, 4> pips_;
    std::array<Bitmap, 4> jacks_;
    std::array<Bitmap, 4> queens_;
    std::array<Bitmap, 4> kings_;
};

}  // namespace quendal
