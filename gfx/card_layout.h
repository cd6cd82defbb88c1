// Where every piece of a playing card lies in the card sprite sheets, at each of the ten card
// sizes: the game cuts the pieces there and the resource compiler draws them there. Plain
// constexpr data and arithmetic only, so that the host tool can include it without the toolkit.
#pragma once

namespace quendal::card_layout {

// Sprite sheets: fronts, backs, red and black ranks, pips, jacks, queens, kings.
constexpr int kFronts = 124;
constexpr int kBacks = 126;
constexpr int kRedGlyphs = 128;
constexpr int kBlackGlyphs = 130;
constexpr int kPips = 132;
constexpr int kJacks = 134;
constexpr int kQueens = 136;
constexpr int kKings = 138;

constexpr int kClassCount = 10;
constexpr int kGlyphSizeCount = 6;
constexpr int kPictureSizeCount = 7;

struct ClassSizes {
    int width;
    int height;
    int glyphIndex;  // also the pips'
    int pictureIndex;
};

// Class 0 is the largest card (the board's), class 9 the smallest.
constexpr ClassSizes kClasses[kClassCount] = {
    {31, 43, 0, 0}, {25, 35, 1, 1}, {22, 31, 1, 2}, {19, 26, 2, 3}, {18, 25, 2, 3},
    {15, 21, 2, 4}, {13, 18, 3, 5}, {12, 17, 3, 5}, {12, 16, 5, 6}, {11, 15, 5, 6},
};

// Glyph and pip sizes are kept in half pixels, so that cells of odd half-widths interleave
// without drift, as the sheets were laid out.
constexpr int kGlyphCellHalf[kGlyphSizeCount] = {37, 22, 18, 13, 10, 8};
constexpr int kGlyphRowHalf[kGlyphSizeCount] = {28, 18, 14, 10, 9, 8};
constexpr int kPipWidthHalf[kGlyphSizeCount] = {20, 16, 12, 11, 10, 9};
constexpr int kPipHeightHalf[kGlyphSizeCount] = {20, 16, 12, 12, 10, 9};
constexpr int kPictureWidth[kPictureSizeCount] = {30, 24, 21, 17, 14, 11, 10};
constexpr int kPictureHeight[kPictureSizeCount] = {21, 17, 15, 12, 10, 8, 7};

// Pip sheet columns are clubs, spades, diamonds, hearts; suits are hearts, diamonds, clubs,
// spades.
constexpr int kPipColumnOfSuit[4] = {3, 2, 0, 1};

struct PieceRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The rank's position in a glyph sheet row (A 2 3 ... 10 J Q K): 0 for the ace (rank 0), else
// 13 - rank (rank 1 is the king, 12 the two).
constexpr int GlyphOfRank(int rank) {
    return rank == 0 ? 0 : 13 - rank;
}

// The blank front (and the back) of a card of class `sizeClass`, 0 to 9.
constexpr PieceRect FrontRect(int sizeClass) {
    int left = 0;
    for (int c = 0; c < sizeClass; ++c) left += kClasses[c].width;
    return {left, 0, kClasses[sizeClass].width, kClasses[sizeClass].height};
}

// Glyph `glyph` (0 to 12, see GlyphOfRank) of glyph size `glyphIndex`.
constexpr PieceRect GlyphRect(int glyphIndex, int glyph) {
    int topHalf = 0;
    for (int g = 0; g < glyphIndex; ++g) topHalf += kGlyphRowHalf[g];
    const int cell = kGlyphCellHalf[glyphIndex];
    return {glyph * cell / 2, topHalf / 2, cell / 2, kGlyphRowHalf[glyphIndex] / 2};
}

// The pip in sheet column `column` (see kPipColumnOfSuit) of glyph size `glyphIndex`.
constexpr PieceRect PipRect(int glyphIndex, int column) {
    int top = 0;
    for (int g = 0; g < glyphIndex; ++g) top += kPipHeightHalf[g] / 2;
    const int w = kPipWidthHalf[glyphIndex] / 2;
    return {column * w, top, w, kPipHeightHalf[glyphIndex] / 2};
}

// The picture of suit `suit` (0 to 3) for a card of class `sizeClass`.
constexpr PieceRect PictureRect(int sizeClass, int suit) {
    const int p = kClasses[sizeClass].pictureIndex;
    int left = 0;
    for (int i = 0; i < p; ++i) left += kPictureWidth[i];
    PieceRect r{left, suit * kPictureHeight[p], kPictureWidth[p], kPictureHeight[p]};
    // The two largest pictures carry a one-pixel frame column on their left in the sheet.
    if (sizeClass <= 1) {
        ++r.x;
        --r.w;
    }
    return r;
}

}  // namespace quendal::card_layout
