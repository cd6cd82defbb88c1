// The card sprite sheets, drawn by code because their layout is fixed to the pixel by formulas:
// blank fronts, backs, rank characters, suit pips and the jack, queen and king pictures, cut by
// the game at ten card sizes.
#pragma once

#include <map>

#include "gfx/card_layout.h"
#include "image.h"

namespace rescomp::cards {

using quendal::card_layout::kClassCount;
constexpr uint32_t kKey = Opaque(0xCC, 0x99, 0x66);  // round the card shapes

// Where the game cuts each piece (sheet coordinates): the game's own layout.
using Rect = quendal::card_layout::PieceRect;
using quendal::card_layout::FrontRect;    // sheets 124 and 126
using quendal::card_layout::GlyphRect;    // sheets 128 and 130; glyph 0..12 = A 2..10 J Q K
using quendal::card_layout::PictureRect;  // sheets 134, 136, 138
using quendal::card_layout::PipRect;      // sheet 132; columns clubs, spades, diamonds, hearts

bool IsCardSheet(int id);
// The sheet's exact size, or 0 x 0 for a number that is no card sheet.
void SheetSize(int id, int* width, int* height);
// Draws sheet 124, 126, ..., 138 (opaque; key colour round the card shapes of 124 and 126).
Image DrawSheet(int id);

enum class Look { Face, Strip, Back };
// Composes one card from the cut pieces of `sheets` (all eight) as the game does: DrawFace,
// DrawFaceStrip or DrawBack at (x, y). Suit 0 to 3 (hearts, diamonds, clubs, spades); rank 0 the
// ace, 1 king, 2 queen, 3 jack, 4 ten, ... 12 two.
void DrawCard(Image& dst, const std::map<int, Image>& sheets, int sizeClass, int suit, int rank,
              int x, int y, Look look);

// Cards as the game composes them from the cut pieces (for the contact sheet): a full deck at
// classes 0 and 3, face strips, and the fronts and backs of every class, on table felt, at 1x.
Image ComposeDeck(const std::map<int, Image>& sheets);

}  // namespace rescomp::cards
