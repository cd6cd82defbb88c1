// A picture of the table as the game composes it, made from the resources alone, for judging
// how the art fits together.
#pragma once

#include <map>

#include "image.h"

namespace rescomp {

// The table at 1x with its silhouettes, a board, hole cards, the dealer marker, buttons and
// captions (with sample labels). Pieces whose bitmap is missing are left out.
Image TablePreview(const std::map<int, Image>& images);

}  // namespace rescomp
