#include "gfx/card_images.h"

namespace quendal {

using platform::DrawContext;
using platform::Rect;

namespace {

struct ClassSizes {
    int width;
    int height;
    int glyphIndex;  // also the pips'
    int pictureIndex;
};

constexpr ClassSizes kClasses[CardImageSet::kClassCount] = {
    {31, 43, 0, 0}, {25, 35, 1, 1}, {22, 31, 1, 2}, {19, 26, 2, 3}, {18, 25, 2, 3},
    {15, 21, 2, 4}, {13, 18, 3, 5}, {12, 17, 3, 5}, {12, 16, 5, 6}, {11, 15, 5, 6},
};

// Glyph and pip sizes are kept in half pixels, as the sheets were laid out.
constexpr int kGlyphCellHalf[6] = {37, 22, 18, 13, 10, 8};
constexpr int kGlyphRowHalf[6] = {28, 18, 14, 10, 9, 8};
constexpr int kPipWidthHalf[6] = {20, 16, 12, 11, 10, 9};
constexpr int kPipHeightHalf[6] = {20, 16, 12, 12, 10, 9};
constexpr int kPictureWidth[7] = {30, 24, 21, 17, 14, 11, 10};
constexpr int kPictureHeight[7] = {21, 17, 15, 12, 10, 8, 7};

// Sheet columns are clubs, spades, diamonds, hearts; suits are hearts, diamonds, clubs, spades.
constexpr int kPipColumnOfSuit[4] = {3, 2, 0, 1};

constexpr bool IsRed(int suit) {
    return suit == 0 || suit == 1;
}

}  // namespace

CardImageSet::CardImageSet(int sizeClass) : class_(sizeClass) {
    if (sizeClass < 0 || sizeClass >= kClassCount) return;
    const ClassSizes& c = kClasses[sizeClass];
    glyphIndex_ = c.glyphIndex;
    pictureIndex_ = c.pictureIndex;
    width_ = c.width;
    height_ = c.height;
}

int CardImageSet::GlyphIndex(int rank) {
    return rank == 0 ? 0 : 13 - rank;
}

Rect CardImageSet::FrontRect() const {
    int left = 0;
    for (int c = 0; c < class_; ++c) left += kClasses[c].width;
    return Rect::FromSize(left, 0, width_, height_);
}

Rect CardImageSet::GlyphRect(int glyph) const {
    int rowsHalf = 0;
    for (int g = 0; g < glyphIndex_; ++g) rowsHalf += kGlyphRowHalf[g];
    const int cell = kGlyphCellHalf[glyphIndex_];
    return Rect::FromSize(glyph * cell / 2, rowsHalf / 2, cell / 2, kGlyphRowHalf[glyphIndex_] / 2);
}

Rect CardImageSet::PipRect(int suit) const {
    int top = 0;
    for (int g = 0; g < glyphIndex_; ++g) top += kPipHeightHalf[g] / 2;
    const int w = kPipWidthHalf[glyphIndex_] / 2;
    const int h = kPipHeightHalf[glyphIndex_] / 2;
    return Rect::FromSize(kPipColumnOfSuit[suit] * w, top, w, h);
}

Rect CardImageSet::PictureRect(int suit) const {
    int left = 0;
    for (int p = 0; p < pictureIndex_; ++p) left += kPictureWidth[p];
    int width = kPictureWidth[pictureIndex_];
    const int height = kPictureHeight[pictureIndex_];
    // The two largest pictures carry a one-pixel frame column on their left in the sheet.
    if (class_ <= 1) {
        ++left;
        --width;
    }
    return Rect::FromSize(left, suit * height, width, height);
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
    if (const Bitmap* glyph = Glyph(card)) glyph->Draw(dc, x + 1, y + 1);
    const Bitmap* pip = Pip(card);
    if (!pip) return;
    if (const Bitmap* picture = Picture(card)) {
        pip->Draw(dc, x + width_ - pip->Width() - 2, y + 2);
        picture->Draw(dc, x + 1, y + height_ - picture->Height() - 2);
    } else {
        pip->Draw(dc, x + width_ - pip->Width() - 2, y + height_ - pip->Height() - 2);
    }
}

void CardImageSet::DrawFaceStrip(DrawContext& dc, int x, int y, const Card& card) const {
    front_.DrawTransparent(dc, x, y, kCardKey);
    if (const Bitmap* glyph = Glyph(card)) glyph->Draw(dc, x + 1, y + 1);
    if (const Bitmap* pip = Pip(card)) pip->Draw(dc, x + 1, y + height_ - pip->Height() - 2);
}

void CardImageSet::DrawBack(DrawContext& dc, int x, int y) const {
    back_.DrawTransparent(dc, x, y, kCardKey);
}

}  // namespace quendal
