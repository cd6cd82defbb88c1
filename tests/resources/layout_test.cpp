// The pictures against the places the screens draw them at: every button look sits exactly over
// its button on the panel or picture under it, covers none of that panel's transparent corners,
// and the areas where the screens print their own text or digits are left plain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resource_entry.h"
#include "resources/resources.h"

namespace {

using quendal::platform::FindResource;
using quendal::platform::ResourceEntry;
using quendal::platform::ResourceKind;

class Layout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterQuendalResources(); }
};

constexpr int kNoKey = -1;
constexpr int kPanelKey = 0x143910;  // 0x00BBGGRR
constexpr int kVenueKey = 0x2E571A;

int Pixel(const ResourceEntry& e, int x, int y) {
    const unsigned char* p = e.data + (size_t(y) * e.width + x) * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

const ResourceEntry* Bitmap(int id) {
    const ResourceEntry* e = FindResource(id);
    return e && e->kind == ResourceKind::Bitmap ? e : nullptr;
}

// A look (focused, disabled or selected bitmap of a button, or a picture a panel copies over
// itself) and where it goes, relative to the top left corner of the picture under it.
struct Place {
    int look;
    int under;
    int x, y, w, h;
};

// Positions as the screens place their buttons; sizes where the screens fix them, otherwise the
// art's own choice (listed in resources/README.md, "Places the art fixes").
const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        // Main menu items over the menu picture.
        {105, 104, 0, 83, 240, 44},
        {106, 104, 0, 83, 240, 44},
        {107, 104, 0, 118, 240, 44},
        {108, 104, 0, 154, 240, 44},
        {109, 104, 0, 189, 240, 45},
        {110, 104, 0, 226, 240, 44},
        {111, 104, 0, 262, 240, 44},
        // Venue selection.
        {142, 139, 0, 5, 200, 44},
        {141, 139, 0, 41, 200, 44},
        {144, 139, 0, 78, 200, 45},
        {143, 139, 0, 115, 200, 44},
        {140, 139, 0, 150, 200, 44},
        // New-game question.
        {182, 181, 0, 114, 74, 48},
        {183, 181, 73, 114, 77, 48},
        // Options: focused and selected looks of each choice, then OK and Cancel.
        {188, 187, 23, 51, 38, 24},
        {189, 187, 23, 51, 38, 24},
        {190, 187, 89, 51, 38, 24},
        {191, 187, 89, 51, 38, 24},
        {192, 187, 26, 111, 23, 24},
        {193, 187, 26, 111, 23, 24},
        {194, 187, 51, 111, 23, 24},
        {195, 187, 51, 111, 23, 24},
        {196, 187, 76, 111, 23, 24},
        {197, 187, 76, 111, 23, 24},
        {198, 187, 101, 111, 23, 24},
        {199, 187, 101, 111, 23, 24},
        {200, 187, 0, 144, 75, 42},
        {201, 187, 55, 144, 95, 42},
        // Bet amount picker: dimmed and focused steps, OK and Cancel.
        {214, 223, 3, 48, 37, 40},
        {215, 223, 3, 48, 37, 40},
        {216, 223, 40, 48, 35, 40},
        {217, 223, 40, 48, 35, 40},
        {218, 223, 75, 48, 35, 40},
        {219, 223, 75, 48, 35, 40},
        {220, 223, 110, 48, 37, 40},
        {221, 223, 110, 48, 37, 40},
        {222, 223, 0, 96, 75, 47},
        {213, 223, 55, 96, 95, 47},
        // Eliminated question.
        {226, 224, 0, 115, 74, 48},
        {225, 224, 73, 115, 77, 48},
        // In-game statistics.
        {228, 227, 76, 174, 74, 32},
        // Statistics by venue: arrows, Reset, Close and the venue headers.
        {231, 229, 3, 51, 39, 24},
        {232, 229, 108, 51, 39, 24},
        {233, 229, 0, 172, 75, 34},
        {230, 229, 75, 172, 75, 34},
        {234, 229, 3, 26, 143, 22},
        {235, 229, 3, 26, 143, 22},
        {236, 229, 3, 26, 143, 22},
        // Game over: Close or Continue, and the Level Complete title.
        {238, 237, 0, 142, 200, 33},
        {239, 237, 0, 142, 200, 33},
        {240, 237, 0, 6, 200, 30},
        // Tournament stage: Play, the stage digits and the venue labels.
        {243, 242, 0, 117, 150, 48},
        {244, 242, 95, 43, 14, 22},
        {246, 242, 95, 43, 15, 23},
        {245, 242, 8, 73, 132, 22},
        {247, 242, 8, 73, 132, 27},
    };
    return places;
}

int KeyOf(int under) {
    if (under == 104) return kNoKey;
    if (under == 139) return kVenueKey;
    return kPanelKey;
}

TEST_F(Layout, EveryLookHasTheSizeOfItsButton) {
    for (const Place& p : Places()) {
        const ResourceEntry* look = Bitmap(p.look);
        ASSERT_NE(look, nullptr) << p.look;
        EXPECT_EQ(look->width, p.w) << p.look;
        EXPECT_EQ(look->height, p.h) << p.look;
    }
}

// A look is drawn opaque: over a transparent corner of its panel it would paint the corner.
TEST_F(Layout, EveryLookLiesInsideItsPanelClearOfTheTransparentCorners) {
    for (const Place& p : Places()) {
        SCOPED_TRACE("look " + std::to_string(p.look));
        const ResourceEntry* under = Bitmap(p.under);
        ASSERT_NE(under, nullptr);
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + p.w, under->width);
        ASSERT_LE(p.y + p.h, under->height);
        const int key = KeyOf(p.under);
        int covered = 0;
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) covered += Pixel(*under, x, y) == key;
        EXPECT_EQ(covered, 0) << "transparent corner pixels under the look";
    }
}

// Pictures that a panel copies over itself to change a word, rather than button looks.
bool IsReplacement(int look) {
    return look == 240 || (look >= 234 && look <= 236) || (look >= 244 && look <= 247);
}

int ChannelGap(int a, int b) {
    int gap = 0;
    for (int s = 0; s < 24; s += 8)
        gap = std::max(gap, std::abs(((a >> s) & 255) - ((b >> s) & 255)));
    return gap;
}

// Each look is cut from the picture under it at its own button's place: its outermost ring,
// which the highlight leaves alone, is the picture under it pixel for pixel. A look cut at
// another place shows a seam (or a shifted word) when the focus comes to it. The replaced words'
// own anti-aliasing may brush their edge by a few levels, never enough to show.
TEST_F(Layout, EveryLookIsCutFromThePictureUnderItAtItsButtonsPlace) {
    for (const Place& p : Places()) {
        const ResourceEntry* look = Bitmap(p.look);
        const ResourceEntry* under = Bitmap(p.under);
        ASSERT_TRUE(look && under) << p.look;
        if (look->width != p.w || look->height != p.h) continue;  // reported above
        const int tolerance = IsReplacement(p.look) ? 8 : 0;
        int differ = 0, first = -1;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                if (x != 0 && y != 0 && x != p.w - 1 && y != p.h - 1) continue;
                if (ChannelGap(Pixel(*look, x, y), Pixel(*under, p.x + x, p.y + y)) > tolerance) {
                    if (first < 0) first = y * 1000 + x;
                    ++differ;
                }
            }
        EXPECT_EQ(differ, 0) << "look " << p.look << ": ring differs from " << p.under
                             << " at its place, first at (" << first % 1000 << ", " << first / 1000
                             << ")";
    }
}

// The bounding box of the light lettering (cream or white: every channel above 180; the gold
// frames and blue or red plates stay below) inside a rectangle, or an empty box.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
Box Lettering(const ResourceEntry& e, int x0, int y0, int w, int h) {
    Box b;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const int p = Pixel(e, x, y);
            if ((p & 255) > 180 && ((p >> 8) & 255) > 180 && ((p >> 16) & 255) > 180) {
                b.left = std::min(b.left, x - x0), b.right = std::max(b.right, x - x0);
                b.top = std::min(b.top, y - y0), b.bottom = std::max(b.bottom, y - y0);
            }
        }
    return b;
}

// A focused or selected look writes its word where the panel writes it, so the word does not
// jump when the focus comes or goes (half a pixel is the anti-aliasing on another ground; a
// word moved by a whole pixel is not).
TEST_F(Layout, FocusedWordsSitWhereThePanelWritesThem) {
    for (const Place& p : Places()) {
        if (IsReplacement(p.look) || p.look == 106) continue;  // 106 dims its word
        const ResourceEntry* look = Bitmap(p.look);
        const ResourceEntry* under = Bitmap(p.under);
        ASSERT_TRUE(look && under) << p.look;
        if (look->width != p.w || look->height != p.h) continue;
        const Box a = Lettering(*look, 0, 0, p.w, p.h);
        const Box b = Lettering(*under, p.x, p.y, p.w, p.h);
        if (a.Empty() || b.Empty()) continue;  // a dimmed look has no light lettering
        EXPECT_LE(std::abs((a.left + a.right) - (b.left + b.right)), 1)
            << "look " << p.look << " word centre (twice, in pixels)";
        EXPECT_LE(std::abs(a.bottom - b.bottom), 0) << "look " << p.look << " word baseline";
    }
}

// The silhouettes are drawn opaque over the table at their seats and carry the table behind the
// figure: where the figure is not, they are the table picture itself. The busts sit behind the
// rail, so their whole edge is table; the tall figures stand in front of it, so only their top
// row is.
TEST_F(Layout, SilhouettesCarryTheTableAtTheirSeats) {
    const ResourceEntry* table = Bitmap(112);
    ASSERT_NE(table, nullptr);
    const struct {
        int id, x, y;
        bool bust;
    } seats[] = {
        {118, 0, 118, false},   {113, 0, 118, false},   {121, 0, 0, true},   {116, 0, 0, true},
        {120, 79, 0, true},     {115, 79, 0, true},     {122, 161, 0, true}, {117, 161, 0, true},
        {119, 161, 118, false}, {114, 161, 118, false},
    };
    for (const auto& s : seats) {
        const ResourceEntry* e = Bitmap(s.id);
        ASSERT_NE(e, nullptr) << s.id;
        ASSERT_LE(s.x + e->width, table->width) << s.id;
        ASSERT_LE(s.y + e->height, table->height) << s.id;
        int differ = 0;
        for (int y = 0; y < e->height; ++y)
            for (int x = 0; x < e->width; ++x) {
                const bool edge =
                    y == 0 || (s.bust && (x == 0 || x == e->width - 1 || y == e->height - 1));
                if (edge && Pixel(*e, x, y) != Pixel(*table, s.x + x, s.y + y)) ++differ;
            }
        EXPECT_EQ(differ, 0) << "silhouette " << s.id << " is not the table at its seat";
    }
}

// No pixel of the area differs from its right or lower neighbour by more than a gentle
// gradient does: no word, line or ornament.
bool IsPlain(const ResourceEntry& e, int x0, int y0, int w, int h, std::string* where) {
    auto channelsClose = [](int a, int b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(((a >> s) & 255) - ((b >> s) & 255)) > 6) return false;
        return true;
    };
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const int p = Pixel(e, x, y);
            if ((x + 1 < x0 + w && !channelsClose(p, Pixel(e, x + 1, y))) ||
                (y + 1 < y0 + h && !channelsClose(p, Pixel(e, x, y + 1)))) {
                *where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
        }
    return true;
}

// Where the screens print their own texts (measured with the program's 12-pixel label font,
// both passes of the shadowed text included, and with room for the widest values).
TEST_F(Layout, PrintingAreasAreLeftPlain) {
    const struct {
        int id, x, y, w, h;
        const char* what;
    } areas[] = {
        // Eight rows from y 32, 12 high; the block centred in the panel.
        {227, 5, 30, 140, 100, "in-game statistics rows"},
        // Four rows from y 84, 18 apart; the area redrawn when the venue changes.
        {229, 4, 76, 142, 92, "statistics-by-venue rows"},
        // Three lines from y 52, centred on x 116, at most 121 wide; the chips stay left of it.
        {237, 48, 48, 146, 66, "game-over lines"},
        // The amount field of the picker.
        {223, 8, 10, 130, 26, "amount field"},
        // The table's two captions: the pot on the near rail, the blinds on the floor below.
        {112, 50, 264, 140, 13, "pot caption"},
        {112, 50, 284, 140, 13, "blinds caption"},
    };
    for (const auto& a : areas) {
        const ResourceEntry* e = Bitmap(a.id);
        ASSERT_NE(e, nullptr) << a.id;
        std::string where;
        EXPECT_TRUE(IsPlain(*e, a.x, a.y, a.w, a.h, &where))
            << a.what << " of " << a.id << " not plain at " << where;
    }
}

// The digits are drawn opaque into the amount field: their ground is the field's own colour, and
// the field is that colour throughout, so the number shows no box round it.
TEST_F(Layout, DigitGlyphsShareTheAmountFieldsGround) {
    const ResourceEntry* panel = Bitmap(223);
    ASSERT_NE(panel, nullptr);
    const int field = Pixel(*panel, 8, 10);
    for (int y = 10; y < 36; ++y)
        for (int x = 8; x < 138; ++x) ASSERT_EQ(Pixel(*panel, x, y), field) << x << "," << y;
    for (int id = 202; id <= 212; ++id) {
        const ResourceEntry* g = Bitmap(id);
        ASSERT_NE(g, nullptr) << id;
        for (int x = 0; x < g->width; ++x) EXPECT_EQ(Pixel(*g, x, 0), field) << id;
        EXPECT_EQ(Pixel(*g, 0, g->height - 1), field) << id;
        EXPECT_EQ(Pixel(*g, g->width - 1, g->height - 1), field) << id;
    }
}

// The words that a copied picture replaces lie wholly inside it: the pixels just outside the
// replaced box carry no ink (a stroke reaching out of the box would stay visible beside the new
// word). Only the felt is looked at, not the panel's frame.
TEST_F(Layout, ReplacedWordsLieInsideTheirReplacements) {
    const struct {
        int id, x, y, w, h;
        const char* what;
    } boxes[] = {
        {242, 95, 43, 14, 22, "stage digit"},  // the smaller of 244 and 246
        {242, 8, 73, 132, 22, "stage venue"},  // the smaller of 245 and 247
        {237, 0, 6, 200, 30, "Game Over title"},
        {229, 3, 26, 143, 22, "venue header"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        const ResourceEntry* e = Bitmap(b.id);
        ASSERT_NE(e, nullptr);
        const int left = std::max(4, b.x - 1), right = std::min(e->width - 5, b.x + b.w);
        std::string where;
        EXPECT_TRUE(IsPlain(*e, left, b.y - 1, right - left + 1, 1, &where)) << where;
        EXPECT_TRUE(IsPlain(*e, left, b.y + b.h, right - left + 1, 1, &where)) << where;
        if (b.x - 1 >= 4) {
            EXPECT_TRUE(IsPlain(*e, b.x - 1, b.y, 1, b.h, &where)) << where;
        }
        if (b.x + b.w <= e->width - 5) {
            EXPECT_TRUE(IsPlain(*e, b.x + b.w, b.y, 1, b.h, &where)) << where;
        }
    }
}

}  // namespace
