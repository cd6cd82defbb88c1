// The built-in resources as the program sees them: every number loaded through the registry,
// with the sizes, sound formats and key colours the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resource_entry.h"
#include "resources/resources.h"

namespace {

using quendal::platform::FindResource;
using quendal::platform::ResourceEntry;
using quendal::platform::ResourceKind;

class Resources : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterQuendalResources(); }
};

// Every number the game loads (bitmaps, waves, icon), with the size the game expects where it
// depends on one (0 x 0: any size).
struct Expected {
    int id;
    int width;
    int height;
};

std::vector<Expected> AllBitmaps() {
    std::vector<Expected> v = {
        {104, 240, 320}, {105, 240, 44},  {106, 240, 44},  {107, 240, 44},  {108, 240, 44},
        {109, 240, 45},  {110, 240, 44},  {111, 240, 44},  {112, 240, 320}, {124, 178, 43},
        {126, 178, 43},  {128, 241, 43},  {130, 241, 43},  {132, 40, 42},   {134, 127, 84},
        {136, 127, 84},  {138, 127, 84},  {139, 200, 200}, {140, 200, 44},  {141, 200, 44},
        {142, 200, 44},  {143, 200, 44},  {144, 200, 45},  {145, 44, 13},   {146, 44, 13},
        {147, 92, 13},   {148, 92, 13},   {149, 140, 13},  {150, 15, 12},   {181, 150, 170},
        {182, 74, 48},   {183, 77, 48},   {187, 150, 190}, {212, 11, 20},   {223, 150, 147},
        {224, 150, 170}, {227, 150, 210}, {229, 150, 210}, {234, 143, 22},  {235, 143, 22},
        {236, 143, 22},  {237, 200, 180}, {238, 200, 33},  {239, 200, 33},  {240, 200, 30},
        {241, 150, 210}, {242, 150, 170}, {244, 14, 22},   {245, 132, 22},  {246, 15, 23},
        {247, 132, 27},
    };
    // Silhouettes: checked for their height and width range separately.
    for (int id = 113; id <= 122; ++id) v.push_back({id, 0, 0});
    // Focused and selected looks whose sizes follow from the panels' layouts.
    for (int id = 188; id <= 201; ++id) v.push_back({id, 0, 0});
    const int digitWidths[10] = {11, 7, 11, 11, 10, 11, 10, 10, 11, 10};
    for (int d = 0; d < 10; ++d) v.push_back({202 + d, digitWidths[d], 20});
    for (int id :
         {213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 225, 226, 228, 230, 231, 232, 233, 243})
        v.push_back({id, 0, 0});
    return v;
}

const int kPanelKey = 0x143910;  // 0x00BBGGRR, as the game names colours
const int kVenueKey = 0x2E571A;
const int kCardKey = 0x6699CC;
const int kButtonKey = 0x0000FF;

int KeyOf(int id) {
    switch (id) {
        case 103:
        case 181:
        case 187:
        case 223:
        case 224:
        case 227:
        case 229:
        case 237:
        case 241:
        case 242:
            return kPanelKey;
        case 139:
            return kVenueKey;
        case 124:
        case 126:
            return kCardKey;
        case 145:
        case 146:
        case 147:
        case 148:
        case 149:
        case 150:
            return kButtonKey;
        default:
            return -1;
    }
}

// A bitmap entry's pixel as 0x00BBGGRR.
int Pixel(const ResourceEntry& e, int x, int y) {
    const unsigned char* p = e.data + (size_t(y) * e.width + x) * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

// -------------------------------------------------------------------------------------------
// Waves.

struct WaveInfo {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;  // -1 .. 1, interleaved
    int Frames() const { return channels ? int(samples.size()) / channels : 0; }
};

uint32_t Le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

WaveInfo ParseWave(const ResourceEntry& e) {
    WaveInfo w;
    const unsigned char* d = e.data;
    if (e.size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return w;
    if (Le(d + 4, 4) + 8 != e.size) return w;
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= e.size;) {
        const uint32_t len = Le(d + pos + 4, 4);
        if (pos + 8 + len > e.size) return w;
        const unsigned char* body = d + pos + 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && len >= 16) {
            w.format = int(Le(body, 2));
            w.channels = int(Le(body + 2, 2));
            w.rate = int(Le(body + 4, 4));
            w.bits = int(Le(body + 14, 2));
            const int align = int(Le(body + 12, 2));
            if (align != w.channels * w.bits / 8 || Le(body + 8, 4) != uint32_t(w.rate * align))
                return w;
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0 && haveFormat) {
            const int bytes = w.bits / 8;
            if (bytes < 1 || len % (bytes * w.channels)) return w;
            for (uint32_t i = 0; i < len; i += bytes)
                w.samples.push_back(bytes == 2 ? int16_t(Le(body + i, 2)) / 32768.0
                                               : (body[i] - 128) / 128.0);
            w.ok = true;
        }
        pos += 8 + len + (len & 1);
    }
    return w;
}

// The loudest 50 ms, as a root mean square of the channels' average.
double ShortTermLoudness(const WaveInfo& w) {
    const int win = w.rate / 20, frames = w.Frames();
    double best = 0;
    for (int s = 0; s < std::max(1, frames - win + 1); s += w.rate / 200) {
        double sum = 0;
        int n = 0;
        for (int i = s; i < std::min(frames, s + win); ++i, ++n) {
            double m = 0;
            for (int c = 0; c < w.channels; ++c) m += w.samples[size_t(i) * w.channels + c];
            m /= w.channels;
            sum += m * m;
        }
        if (n) best = std::max(best, std::sqrt(sum / n));
    }
    return best;
}

// -------------------------------------------------------------------------------------------
// The card pieces, cut by the rules the card images are composed with.

constexpr int kCardW[10] = {31, 25, 22, 19, 18, 15, 13, 12, 12, 11};
constexpr int kCardH[10] = {43, 35, 31, 26, 25, 21, 18, 17, 16, 15};
constexpr int kGlyphIdx[10] = {0, 1, 1, 2, 2, 2, 3, 3, 5, 5};
constexpr int kPicIdx[10] = {0, 1, 2, 3, 3, 4, 5, 5, 6, 6};
constexpr int kGlyphCellW2[6] = {37, 22, 18, 13, 10, 8};
constexpr int kGlyphRowH2[6] = {28, 18, 14, 10, 9, 8};
constexpr int kPipW2[6] = {20, 16, 12, 11, 10, 9};
constexpr int kPipH2[6] = {20, 16, 12, 12, 10, 9};
constexpr int kPicW[7] = {30, 24, 21, 17, 14, 11, 10};
constexpr int kPicH[7] = {21, 17, 15, 12, 10, 8, 7};

struct Rect {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

Rect CardRect(int c) {
    int left = 0;
    for (int i = 0; i < c; ++i) left += kCardW[i];
    return {left, 0, kCardW[c], kCardH[c]};
}
Rect GlyphCutAt(int g, int i) {
    int top = 0;
    for (int k = 0; k < g; ++k) top += kGlyphRowH2[k];
    return {i * kGlyphCellW2[g] / 2, top / 2, kGlyphCellW2[g] / 2, kGlyphRowH2[g] / 2};
}
Rect PipCutAt(int g, int column) {
    int top = 0;
    for (int k = 0; k < g; ++k) top += kPipH2[k] / 2;
    return {column * (kPipW2[g] / 2), top, kPipW2[g] / 2, kPipH2[g] / 2};
}
Rect GlyphCut(int c, int i) {
    return GlyphCutAt(kGlyphIdx[c], i);
}
Rect PipCut(int c, int column) {
    return PipCutAt(kGlyphIdx[c], column);
}
Rect PictureCut(int c, int suit) {
    const int p = kPicIdx[c];
    int left = 0;
    for (int k = 0; k < p; ++k) left += kPicW[k];
    Rect r{left, suit * kPicH[p], kPicW[p], kPicH[p]};
    if (c <= 1) r.x += 1, r.w -= 1;
    return r;
}

const ResourceEntry* Sheet(int id) {
    const ResourceEntry* e = FindResource(id);
    if (!e || e->kind != ResourceKind::Bitmap) return nullptr;
    return e;
}

bool IsInk(const ResourceEntry& e, int x, int y) {
    return Pixel(e, x, y) != 0xFFFFFF;
}

// Checks a white-ground sheet: every piece holds ink, and every connected stroke of ink lies
// inside a single piece (a piece cut across a neighbour would split a stroke).
void CheckWhiteGroundSheet(int id, const std::vector<Rect>& pieces) {
    SCOPED_TRACE("sheet " + std::to_string(id));
    const ResourceEntry* e = Sheet(id);
    ASSERT_NE(e, nullptr);
    for (const Rect& r : pieces) {
        ASSERT_LE(r.x + r.w, e->width);
        ASSERT_LE(r.y + r.h, e->height);
        bool ink = false;
        for (int y = r.y; y < r.y + r.h && !ink; ++y)
            for (int x = r.x; x < r.x + r.w && !ink; ++x) ink = IsInk(*e, x, y);
        EXPECT_TRUE(ink) << "empty piece at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    // 8-connected strokes of ink.
    std::vector<int> label(size_t(e->width) * e->height, -1);
    int next = 0;
    for (int sy = 0; sy < e->height; ++sy)
        for (int sx = 0; sx < e->width; ++sx) {
            if (!IsInk(*e, sx, sy) || label[size_t(sy) * e->width + sx] >= 0) continue;
            std::vector<std::pair<int, int>> stack{{sx, sy}}, stroke;
            label[size_t(sy) * e->width + sx] = next;
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                stroke.push_back({x, y});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= e->width || ny >= e->height) continue;
                        int& l = label[size_t(ny) * e->width + nx];
                        if (l < 0 && IsInk(*e, nx, ny)) l = next, stack.push_back({nx, ny});
                    }
            }
            ++next;
            const bool inOnePiece = std::any_of(pieces.begin(), pieces.end(), [&](const Rect& r) {
                return std::all_of(stroke.begin(), stroke.end(),
                                   [&](auto p) { return r.Contains(p.first, p.second); });
            });
            EXPECT_TRUE(inOnePiece) << "ink at " << sx << "," << sy << " crosses a piece's edge";
        }
}

// -------------------------------------------------------------------------------------------

TEST_F(Resources, UnknownNumbersAreAbsent) {
    EXPECT_EQ(FindResource(0), nullptr);
    EXPECT_EQ(FindResource(100), nullptr);
    EXPECT_EQ(FindResource(123), nullptr);  // the unused double-size sheets are not built
}

// Passes once every picture the game uses has its source; until then it lists what is missing.
TEST_F(Resources, CompleteSetEveryNumberTheGameUsesIsBuiltIn) {
    std::string missing;
    for (const Expected& x : AllBitmaps()) {
        const ResourceEntry* e = FindResource(x.id);
        if (!e || e->kind != ResourceKind::Bitmap) missing += " " + std::to_string(x.id);
    }
    for (int id = 151; id <= 178; ++id) {
        const ResourceEntry* e = FindResource(id);
        if (!e || e->kind != ResourceKind::Wave) missing += " " + std::to_string(id);
    }
    const ResourceEntry* icon = FindResource(101);
    if (!icon || (icon->kind != ResourceKind::Icon && icon->kind != ResourceKind::Bitmap))
        missing += " 101";
    EXPECT_EQ(missing, "") << "resources not built in:" << missing;
}

TEST_F(Resources, EveryListedBitmapHasItsSizeAndWholePixels) {
    int checked = 0;
    for (const Expected& x : AllBitmaps()) {
        const ResourceEntry* e = FindResource(x.id);
        if (!e) continue;  // reported by the complete-set test
        SCOPED_TRACE("bitmap " + std::to_string(x.id));
        ++checked;
        ASSERT_EQ(e->kind, ResourceKind::Bitmap);
        if (x.width) {
            EXPECT_EQ(e->width, x.width);
            EXPECT_EQ(e->height, x.height);
        }
        ASSERT_EQ(e->size, size_t(e->width) * e->height * 4);
        bool padOk = true;
        for (size_t i = 3; i < e->size; i += 4) padOk = padOk && e->data[i] == 0;
        EXPECT_TRUE(padOk) << "the fourth byte of every pixel is 0";
    }
    EXPECT_GE(checked, 8);  // at least the card sheets, which the compiler draws itself
}

TEST_F(Resources, SilhouettesAreTallFiguresOrBusts) {
    // Tall figures for the lower side seats, busts for the upper seats.
    for (int id : {113, 114, 118, 119, 115, 116, 117, 120, 121, 122}) {
        const ResourceEntry* e = FindResource(id);
        if (!e) continue;
        SCOPED_TRACE("silhouette " + std::to_string(id));
        const bool tall = id == 113 || id == 114 || id == 118 || id == 119;
        EXPECT_EQ(e->height, tall ? 202 : 91);
        EXPECT_GE(e->width, tall ? 53 : 67);
        EXPECT_LE(e->width, tall ? 79 : 82);
    }
}

TEST_F(Resources, KeyedBitmapsAreTransparentOnlyOutsideTheirShape) {
    for (int id = 101; id <= 247; ++id) {
        const int key = KeyOf(id);
        const ResourceEntry* e = FindResource(id);
        if (key < 0 || !e) continue;
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const int w = e->width, h = e->height;
        if (id != 124 && id != 126) {  // the card sheets' corners are checked per card
            EXPECT_EQ(Pixel(*e, 0, 0), key);
            EXPECT_EQ(Pixel(*e, w - 1, 0), key);
            EXPECT_EQ(Pixel(*e, 0, h - 1), key);
            EXPECT_EQ(Pixel(*e, w - 1, h - 1), key);
        }
        // Every key pixel must be reachable from the edge through key pixels: one inside a
        // shape would be a hole through which the screen shows.
        std::vector<char> outside(size_t(w) * h, 0);
        std::vector<std::pair<int, int>> stack;
        for (int x = 0; x < w; ++x) stack.push_back({x, 0}), stack.push_back({x, h - 1});
        for (int y = 0; y < h; ++y) stack.push_back({0, y}), stack.push_back({w - 1, y});
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            char& o = outside[size_t(y) * w + x];
            if (o || Pixel(*e, x, y) != key) continue;
            o = 1;
            stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        int holes = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(*e, x, y) == key && !outside[size_t(y) * w + x]) ++holes;
        EXPECT_EQ(holes, 0) << "key-coloured pixels inside the shape";
        // A panel or button is mostly shape, not key.
        if (id != 149) {
            EXPECT_NE(Pixel(*e, w / 2, h / 2), key);
        }
    }
}

TEST_F(Resources, WavesArePcmOfTheRightShape) {
    double longest = 0;
    int longestId = 0;
    std::vector<double> loudness;
    for (int id = 151; id <= 178; ++id) {
        const ResourceEntry* e = FindResource(id);
        ASSERT_NE(e, nullptr) << id;
        SCOPED_TRACE("wave " + std::to_string(id));
        ASSERT_EQ(e->kind, ResourceKind::Wave);
        const WaveInfo w = ParseWave(*e);
        ASSERT_TRUE(w.ok) << "not a well-formed RIFF/WAVE file";
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_TRUE(w.bits == 8 || w.bits == 16);
        EXPECT_GE(w.rate, 8000);
        EXPECT_LE(w.rate, 44100);
        EXPECT_EQ(w.channels, id == 152 ? 2 : 1);
        const double seconds = double(w.Frames()) / w.rate;
        EXPECT_GT(seconds, 0.05);
        if (seconds > longest) longest = seconds, longestId = id;
        // No click at either end, never clipping.
        double peak = 0;
        for (double s : w.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 0.95);
        for (int c = 0; c < w.channels; ++c) {
            EXPECT_LT(std::abs(w.samples[size_t(c)]), 0.01);
            EXPECT_LT(std::abs(w.samples[w.samples.size() - w.channels + c]), 0.01);
        }
        loudness.push_back(ShortTermLoudness(w));
    }
    EXPECT_EQ(longestId, 174);
    EXPECT_NEAR(longest, 4.25, 0.001);
    // One loudness: the loudest moment of every sound within 6 dB of the others' median.
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < loudness.size(); ++i)
        EXPECT_LT(std::abs(20 * std::log10(loudness[i] / median)), 6.0) << "wave " << 151 + i;
}

TEST_F(Resources, CardSheetsHaveTheirSizes) {
    const int sizes[8][3] = {{124, 178, 43}, {126, 178, 43}, {128, 241, 43}, {130, 241, 43},
                             {132, 40, 42},  {134, 127, 84}, {136, 127, 84}, {138, 127, 84}};
    for (auto [id, w, h] : sizes) {
        const ResourceEntry* e = Sheet(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->width, w) << id;
        EXPECT_EQ(e->height, h) << id;
    }
}

TEST_F(Resources, CardFrontsAndBacksFitTheirCutsExactly) {
    for (int id : {124, 126}) {
        const ResourceEntry* e = Sheet(id);
        ASSERT_NE(e, nullptr);
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE("sheet " + std::to_string(id) + " class " + std::to_string(c));
            const Rect r = CardRect(c);
            ASSERT_LE(r.x + r.w, e->width);
            // The corners let the table show through; every other edge pixel is card, so the
            // cut holds the whole card and nothing of its neighbours.
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const bool corner =
                        (x == r.x || x == r.x + r.w - 1) && (y == r.y || y == r.y + r.h - 1);
                    EXPECT_EQ(Pixel(*e, x, y) == kCardKey, corner) << x << "," << y;
                }
            for (int x = r.x; x < r.x + r.w && r.y + r.h < e->height; ++x) {
                EXPECT_EQ(Pixel(*e, x, r.y + r.h), kCardKey) << "below the card";
            }
        }
    }
}

TEST_F(Resources, CardGlyphPipAndPicturePiecesEachHoldOneInkedPiece) {
    std::vector<Rect> glyphs, pips, pictures;
    for (int c = 0; c < 10; ++c) {
        for (int i = 0; i < 13; ++i) glyphs.push_back(GlyphCut(c, i));
        for (int col = 0; col < 4; ++col) pips.push_back(PipCut(c, col));
        for (int s = 0; s < 4; ++s) pictures.push_back(PictureCut(c, s));
    }
    // Size index 4 belongs to no class, but its row is laid out like the others.
    for (int i = 0; i < 13; ++i) glyphs.push_back(GlyphCutAt(4, i));
    for (int col = 0; col < 4; ++col) pips.push_back(PipCutAt(4, col));
    CheckWhiteGroundSheet(128, glyphs);
    CheckWhiteGroundSheet(130, glyphs);
    CheckWhiteGroundSheet(132, pips);
    for (int id : {134, 136, 138}) CheckWhiteGroundSheet(id, pictures);
}

TEST_F(Resources, CardPiecesHaveTheSizesTheFacesAreComposedWith) {
    // Class 0: the board cards.
    EXPECT_EQ(GlyphCut(0, 0).w, 18);
    EXPECT_EQ(GlyphCut(0, 0).h, 14);
    const int lefts[13] = {0, 18, 37, 55, 74, 92, 111, 129, 148, 166, 185, 203, 222};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(GlyphCut(0, i).x, lefts[i]);
    EXPECT_EQ(PipCut(0, 1).w, 10);
    EXPECT_EQ(PictureCut(0, 3).w, 29);
    EXPECT_EQ(PictureCut(0, 3).h, 21);
    EXPECT_EQ(PictureCut(0, 3).x, 1);
    // The last rows reach the sheets' bottom edge but not beyond it.
    EXPECT_EQ(GlyphCut(9, 12).y + GlyphCut(9, 12).h, 43);
    EXPECT_EQ(PipCut(9, 3).y + PipCut(9, 3).h, 39);
    EXPECT_EQ(PictureCut(9, 3).x + PictureCut(9, 3).w, 127);
}

// The ink of a rank glyph cut (or of the columns [from, to) of it) as rows of '#' and '.',
// trimmed to the ink's bounding box.
std::vector<std::string> InkMask(const ResourceEntry& sheet, const Rect& r, int from, int to) {
    int left = r.w, right = -1, top = r.h, bottom = -1;
    for (int y = 0; y < r.h; ++y)
        for (int x = from; x < std::min(to, r.w); ++x)
            if (Pixel(sheet, r.x + x, r.y + y) != 0xFFFFFF) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x)
            row += Pixel(sheet, r.x + x, r.y + y) != 0xFFFFFF ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Pixels that differ between two masks laid over each other by their top left corners (a pixel
// outside the smaller one counts as blank).
int MaskDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    auto at = [](const std::vector<std::string>& m, size_t y, size_t x) {
        return y < m.size() && x < m[y].size() && m[y][x] == '#';
    };
    size_t h = std::max(a.size(), b.size()), w = 0;
    for (const auto& row : a) w = std::max(w, row.size());
    for (const auto& row : b) w = std::max(w, row.size());
    int differ = 0;
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) differ += at(a, y, x) != at(b, y, x);
    return differ;
}

// At the sizes the table shows (the board's and the players' cards), no two rank indexes, nor a
// rank and the "0" of the ten, are a pixel or two apart: a round "Q" once read as the ten's "0".
TEST_F(Resources, SmallRankIndexesAreUnmistakable) {
    constexpr int kTen = 9;
    for (const int size : {0, 1, 2}) {
        SCOPED_TRACE("glyph size " + std::to_string(size));
        const ResourceEntry& sheet = *Sheet(130);
        std::vector<std::vector<std::string>> masks;
        for (int i = 0; i < 13; ++i) {
            const Rect r = GlyphCutAt(size, i);
            masks.push_back(InkMask(sheet, r, 0, r.w));
        }
        // The ten's "0": its ink right of the first blank column after the "1".
        const Rect ten = GlyphCutAt(size, kTen);
        const std::vector<std::string> one = InkMask(sheet, ten, 0, ten.w);
        int split = 0;
        for (int x = 0, seen = 0; x < ten.w && split == 0; ++x) {
            bool ink = false;
            for (int y = 0; y < ten.h; ++y) ink |= Pixel(sheet, ten.x + x, ten.y + y) != 0xFFFFFF;
            if (ink) seen = 1;
            if (!ink && seen) split = x;
        }
        ASSERT_GT(split, 0);
        const std::vector<std::string> zero = InkMask(sheet, ten, split, ten.w);
        ASSERT_FALSE(zero.empty() || one.empty());
        for (int i = 0; i < 13; ++i) {
            for (int j = i + 1; j < 13; ++j) {
                EXPECT_GE(MaskDistance(masks[size_t(i)], masks[size_t(j)]), 4) << i << " " << j;
            }
            if (i != kTen) {
                EXPECT_GE(MaskDistance(masks[size_t(i)], zero), 4) << i << " and 0";
            }
        }
    }
}

// At the sizes the table shows (pip size 0 on the board's and the player's cards, 2 on the
// opponents'), any two suit symbols differ at a glance: in at least 6 pixels counting the ink's
// colour, so the two black suits (and the two red ones) are never a pixel or two apart, as a
// small spade and club once were.
TEST_F(Resources, SuitSymbolsAtTheTablesSizesAreUnmistakable) {
    const char* names[4] = {"clubs", "spades", "diamonds", "hearts"};
    for (const int size : {0, 2}) {
        SCOPED_TRACE("pip size " + std::to_string(size));
        const ResourceEntry& sheet = *Sheet(132);
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                const Rect ra = PipCutAt(size, a), rb = PipCutAt(size, b);
                ASSERT_EQ(ra.w, rb.w);
                ASSERT_EQ(ra.h, rb.h);
                int differ = 0;
                for (int y = 0; y < ra.h; ++y)
                    for (int x = 0; x < ra.w; ++x)
                        differ +=
                            Pixel(sheet, ra.x + x, ra.y + y) != Pixel(sheet, rb.x + x, rb.y + y);
                EXPECT_GE(differ, 6) << names[a] << " and " << names[b];
            }
        }
    }
}

TEST_F(Resources, CardInkHasItsSuitColour) {
    auto reddish = [](int bgr) {
        const int r = bgr & 255, g = (bgr >> 8) & 255, b = (bgr >> 16) & 255;
        return r > 120 && g < 90 && b < 90;
    };
    auto dark = [](int bgr) {
        return (bgr & 255) < 80 && ((bgr >> 8) & 255) < 80 && ((bgr >> 16) & 255) < 80;
    };
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE("class " + std::to_string(c));
        for (int id : {128, 130})
            for (int i = 0; i < 13; ++i) {
                const Rect r = GlyphCut(c, i);
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x) {
                        const int p = Pixel(*Sheet(id), x, y);
                        if (p != 0xFFFFFF) {
                            EXPECT_TRUE(id == 128 ? reddish(p) : dark(p)) << i;
                        }
                    }
            }
        // Columns: clubs, spades (black), diamonds, hearts (red).
        for (int col = 0; col < 4; ++col) {
            const Rect r = PipCut(c, col);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const int p = Pixel(*Sheet(132), x, y);
                    if (p != 0xFFFFFF) {
                        EXPECT_TRUE(col < 2 ? dark(p) : reddish(p)) << col;
                    }
                }
        }
    }
}

}  // namespace
