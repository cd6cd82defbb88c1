// Writing the compiler's outputs: the generated source, the manifest and the contact sheets.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace rescomp {

struct Resource {
    int id = 0;
    int kind = 1;  // 1 bitmap, 2 wave, 3 icon (as platform::ResourceKind)
    int width = 0;
    int height = 0;
    std::vector<unsigned char> data;
    std::string size;    // as the manifest shows it
    std::string source;  // as listed
};

// Bytes as one string literal, split into pieces that every compiler accepts (adjacent pieces
// join), each on its own line after four blanks.
void AppendLiteral(std::string& out, const std::vector<unsigned char>& data);

// Pixels as the program stores them: R, G, B, 0 (icons: R, G, B, A).
std::vector<unsigned char> PackPixels(const Image& img, bool withAlpha);

// Each writer answers false with a message when the file cannot be written. A file whose
// content is unchanged is left untouched, so nothing that depends on it rebuilds.
bool WriteSource(const std::string& path, const std::vector<Resource>& resources,
                 std::string* error);
bool WriteManifest(const std::string& path, const std::vector<Resource>& resources,
                   std::string* error);
bool WritePng(const std::string& path, const Image& img, std::string* error);
// Any bytes, under the same rule.
bool WriteIfChanged(const std::string& path, const std::string& content, std::string* error);

struct Labelled {
    int id;
    const Image* image;
};
// Every bitmap at twice its size with its number above it, on a neutral ground.
Image ContactSheet(const std::vector<Labelled>& bitmaps);
// Nearest-neighbour enlargement by a whole factor.
Image Enlarge(const Image& img, int factor);

}  // namespace rescomp
