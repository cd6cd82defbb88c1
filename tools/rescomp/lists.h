// The two source lists: resources/bitmaps.txt and resources/waves.txt.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace rescomp {

struct BitmapLine {
    int id = 0;
    int width = 0;
    int height = 0;
    std::string source;  // a path under resources/, "@cards:<id>" or "@crop"
    bool hasKey = false;
    Rgb key;
    Rgb behind;  // black unless given
    bool hasBase = false;
    int baseId = 0, baseX = 0, baseY = 0;
    bool icon = false;  // stored with its alpha (the program's icon)
    int line = 0;
};

struct WaveLine {
    int id = 0;
    std::string recipe;
    int line = 0;
};

// Both answer false with a message naming the file and line at the first fault.
bool ReadBitmapList(const std::string& path, std::vector<BitmapLine>* out, std::string* error);
bool ReadWaveList(const std::string& path, std::vector<WaveLine>* out, std::string* error);

}  // namespace rescomp
