// The words a panel changes by copying a picture over itself look like the word they replace:
// the stage panel's venue (Local Bar printed in the panel, Card Room 245, Vegas 247).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/resource_entry.h"
#include "resources/resources.h"

namespace {

using quendal::platform::FindResource;
using quendal::platform::ResourceEntry;
using quendal::platform::ResourceKind;

int Pixel(const ResourceEntry& e, int x, int y) {
    const unsigned char* p = e.data + (size_t(y) * e.width + x) * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

// The venue words' ink where fully covered: #f3e6c4 as 0x00BBGGRR.
constexpr int kInk = 0xC4E6F3;

struct Ink {
    int pixels = 0;
    int top = 1 << 20;
    int bottom = -1;
};

// The ink of the w x h area at (x, y) of a picture.
Ink InkOf(const ResourceEntry& e, int x0, int y0, int w, int h) {
    Ink ink;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (Pixel(e, x, y) != kInk) continue;
            ++ink.pixels;
            ink.top = std::min(ink.top, y - y0);
            ink.bottom = std::max(ink.bottom, y - y0);
        }
    }
    return ink;
}

TEST(StageLabels, CardRoomAndVegasShareTheStyleOfThePanelsLocalBar) {
    RegisterQuendalResources();
    const ResourceEntry* panel = FindResource(242);
    ASSERT_TRUE(panel && panel->kind == ResourceKind::Bitmap);
    const Ink localBar = InkOf(*panel, 8, 73, 132, 22);
    ASSERT_GT(localBar.pixels, 40);
    for (const int id : {245, 247}) {
        SCOPED_TRACE("label " + std::to_string(id));
        const ResourceEntry* label = FindResource(id);
        ASSERT_TRUE(label && label->kind == ResourceKind::Bitmap);
        // The same ink colour, the capitals' tops on the same row (a slanted V may start a row
        // lower).
        const Ink ink = InkOf(*label, 0, 0, label->width, label->height);
        EXPECT_GT(ink.pixels, 40);
        EXPECT_NEAR(ink.top, localBar.top, 1);
        // Beside the word, the same ornaments at the same places, pixel for pixel, and the rows
        // below the panel's own word's band are the panel's felt.
        for (int y = 0; y < 22; ++y) {
            for (const int x : {4, 8, 12, 118, 122, 126}) {
                EXPECT_EQ(Pixel(*label, x, y), Pixel(*panel, 8 + x, 73 + y)) << x << ", " << y;
            }
        }
        for (int y = 22; y < label->height; ++y) {
            for (int x = 0; x < label->width; x += 11) {
                const int a = Pixel(*label, x, y), b = Pixel(*panel, 8 + x, 73 + y);
                for (int s = 0; s < 24; s += 8)
                    EXPECT_LE(std::abs(((a >> s) & 255) - ((b >> s) & 255)), 2);
            }
        }
    }
}

}  // namespace
