// Turning a listed bitmap into its stored pixels: SVG rendering, bases, key colours.
#pragma once

#include <map>
#include <string>

#include "image.h"
#include "lists.h"

namespace rescomp {

// Renders the listed bitmap (whose base, if any, is already in `done`) into straight-alpha pixels
// of exactly the listed size: the base first (its key-coloured pixels left transparent), then the
// SVG over it. Answers false with a message on any fault (missing file, wrong root size).
bool RenderSource(const std::string& resourceDir, const BitmapLine& item,
                  const std::map<int, Image>& done, const std::map<int, BitmapLine>& lines,
                  Image* out, std::string* error);

// The stored form: every fully transparent pixel becomes the key colour (when there is one),
// every other pixel is composited over `behind`, and a shown pixel equal to the key is nudged
// one step in blue. Icons keep their alpha instead.
Image Flatten(const Image& rendered, const BitmapLine& item);

// The SVG at `path` scaled to `size` x `size` pixels and encoded as a PNG that keeps its alpha:
// the program's icon at the sizes the desktop's menus and launchers ask for.
bool RenderIconPng(const std::string& path, int size, std::string* png, std::string* error);

}  // namespace rescomp
