/*
 * Cuts the pieces of a playing card out of the sprite sheets at one card size and draws faces and
 * backs from them. The constructor settles the card and glyph sizes, Load fills the bitmaps
 * through the rectangle methods, and the draw methods pick from those by rank and suit. An empty
 * piece draws nothing, so drawing before Load leaves the context as it was.
 */
#include "gfx/card_images.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;

namespace {

Rect ToRect(card_layout::PieceRect r) {
    return Rect::FromSize(r.x, r.y, r.w, r.h);
}

constexpr bool IsRed(int suit) {
    return suit == 0 || suit == 1;
}

}  // namespace

CardImageSet::CardImageSet(int sizeClass) : class_(sizeClass) {
    // A class out of range keeps the sizes at 0, and Load refuses it before cutting anything.
    if (sizeClass < 0 || sizeClass >= kClassCount) return;
    const card_layout::ClassSizes& c = card_layout::kClasses[sizeClass];
    glyphIndex_ = c.glyphIndex;
    width_ = c.width;
    height_ = c.height;
}

int CardImageSet::GlyphIndex(int rank) {
    return card_layout::GlyphOfRank(rank);
}

Rect CardImageSet::FrontRect() const {
    if (class_ < 0 || class_ >= kClassCount) return Rect::FromSize(0, 0, 0, 0);
    return ToRect(card_layout::FrontRect(class_));
}

// Offsets are halved only after multiplying: in class 0 a cell is 37 half pixels, so glyphs 1, 2
// and 3 start at 18, 37 and 55 and the rounding does not add up.
Rect CardImageSet::GlyphRect(int glyph) const {
    return ToRect(card_layout::GlyphRect(glyphIndex_, glyph));
}

// Sheet columns run in another order than suits: hearts (suit 0) lie in column 3, which in class 0
// starts at x 30.
Rect CardImageSet::PipRect(int suit) const {
    return ToRect(card_layout::PipRect(glyphIndex_, card_layout::kPipColumnOfSuit[suit]));
}

Rect CardImageSet::PictureRect(int suit) const {
    if (class_ < 0 || class_ >= kClassCount) return Rect::FromSize(0, 0, 0, 0);
    return ToRect(card_layout::PictureRect(class_, suit));
}

bool CardImageSet::Load() {
    if (class_ < 0 || class_ >= kClassCount) return false;
    if (!Bitmap::CutFromResource(kFronts, FrontRect(), front_)) return false;
    if (!Bitmap::CutFromResource(kBacks, FrontRect(), back_)) return false;
    for (int i = 0; i < 13; ++i) {
        if (!Bitmap::CutFromResource(kRedGlyphs, GlyphRect(i), redGlyphs_[size_t(i)])) {
            return false;
        }
    }
    for (int i = 0; i < 13; ++i) {
        if (!Bitmap::CutFromResource(kBlackGlyphs, GlyphRect(i), blackGlyphs_[size_t(i)])) {
            return false;
        }
    }
    for (int s = 0; s < 4; ++s) {
        if (!Bitmap::CutFromResource(kPips, PipRect(s), pips_[size_t(s)])) return false;
    }
    const struct {
        int32_t sheet;
        std::array<Bitmap, 4>* pieces;
    } pictures[3] = {{kJacks, &jacks_}, {kQueens, &queens_}, {kKings, &kings_}};
    for (const auto& p : pictures) {
        for (int s = 0; s < 4; ++s) {
            if (!Bitmap::CutFromResource(p.sheet, PictureRect(s), (*p.pieces)[size_t(s)])) {
                return false;
            }
        }
    }
    return true;
}

const Bitmap* CardImageSet::Glyph(const Card& card) const {
    if (card.rank < 0 || card.rank > 12 || card.suit < 0 || card.suit > 3) return nullptr;
    const auto& glyphs = IsRed(card.suit) ? redGlyphs_ : blackGlyphs_;
    return &glyphs[size_t(GlyphIndex(card.rank))];
}

const Bitmap* CardImageSet::Pip(const Card& card) const {
    if (card.suit < 0 || card.suit > 3) return nullptr;
    return &pips_[size_t(card.suit)];
}

const Bitmap* CardImageSet::Picture(const Card& card) const {
    if (card.suit < 0 || card.suit > 3) return nullptr;
    switch (card.rank) {
        case 1:
            return &kings_[size_t(card.suit)];
        case 2:
            return &queens_[size_t(card.suit)];
        case 3:
            return &jacks_[size_t(card.suit)];
        default:
            return nullptr;
    }
}

void CardImageSet::DrawFace(DrawContext& dc, int x, int y, const Card& card) const {
    front_.DrawTransparent(dc, x, y, kCardKey);
    // An invalid suit leaves the front blank, since both lookups give null; an invalid rank alone
    // still gets its pip.
    if (const Bitmap* glyph = Glyph(card)) glyph->Draw(dc, x + 1, y + 1);
    const Bitmap* pip = Pip(card);
    if (!pip) return;
    if (const Bitmap* picture = Picture(card)) {
        // In class 0 (31 x 43) the 10 pixel pip starts 19 from the left, leaving 2 free at the
        // right. The picture, 21 high, starts 20 down, so the pip goes to the top corner to stay
        // clear of it.
        pip->Draw(dc, x + width_ - pip->Width() - 2, y + 2);
        picture->Draw(dc, x + 1, y + height_ - picture->Height() - 2);
    } else {
        pip->Draw(dc, x + width_ - pip->Width() - 2, y + height_ - pip->Height() - 2);
    }
}

void CardImageSet::DrawFaceStrip(DrawContext& dc, int x, int y, const Card& card) const {
    front_.DrawTransparent(dc, x, y, kCardKey);
    if (const Bitmap* glyph = Glyph(card)) glyph->Draw(dc, x + 1, y + 1);
    // Court cards get no picture here: the pip takes the place of its lower left part.
    if (const Bitmap* pip = Pip(card)) pip->Draw(dc, x + 1, y + height_ - pip->Height() - 2);
}

void CardImageSet::DrawBack(DrawContext& dc, int x, int y) const {
    back_.DrawTransparent(dc, x, y, kCardKey);
}

}  // namespace quendal
