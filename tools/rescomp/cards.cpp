/*
 * Draws the bitmap sheets that playing cards are put together from, and puts cards together from
 * them. DrawSheet fills the cells of one sheet with fronts, backs, rank glyphs, suit pips or court
 * pictures; the pictures are drawn with cairo, the rest pixel by pixel. DrawCard goes the other
 * way: it cuts the same cells out of finished sheets and lays them over one another. Both sides
 * rely on the same cell rectangles and card_layout tables, so these must keep agreeing.
 * Key-coloured pixels are left out when fronts and backs are copied. ComposeDeck arranges decks
 * and samples on one image from finished sheets.
 */
#include "cards.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <string_view>

namespace rescomp::cards {
namespace {

namespace layout = quendal::card_layout;

constexpr uint32_t kWhite = Opaque(255, 255, 255);
constexpr uint32_t kRed = Opaque(200, 0, 0);
constexpr uint32_t kBlack = Opaque(0, 0, 0);
constexpr uint32_t kEdge = Opaque(70, 70, 70);
constexpr uint32_t kEdgeSoft = Opaque(150, 150, 150);

// ---------------------------------------------------------------------------------------------
// Rank characters, one pixel font per glyph size. '#' is ink. Order A 2 3 4 5 6 7 8 9 10 J Q K;
// the ten is two glyphs ("1" and "0") set side by side.

using Glyph = std::array<std::string_view, 11>;  // rows; unused rows are empty

// Only the first height rows of a glyph are read. Fourteen glyphs serve thirteen ranks, so from
// the jack on an index is one higher than the rank character's.
struct Font {
    int height;
    std::array<Glyph, 14> glyphs;  // A 2 3 4 5 6 7 8 9 1 0 J Q K
};

// Bold, 11 rows: the board cards.
const Font kFont11 = {
    11,
    {{
        {"..###..", "..###..", ".##.##.", ".##.##.", ".##.##.", "##...##", "##...##", "#######",
         "##...##", "##...##", "##...##"},
        {".#####.", "##...##", ".....##", ".....##", "....##.", "...##..", "..##...", ".##....",
         "##.....", "##.....", "#######"},
        {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", ".....##",
         ".....##", "##...##", ".#####."},
        {"....##.", "...###.", "..####.", ".##.##.", ".##.##.", "##..##.", "##..##.", "#######",
         "....##.", "....##.", "....##."},
        {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", ".....##",
         ".....##", "##...##", ".#####."},
        {"..####.", ".##....", "##.....", "##.....", "######.", "##...##", "##...##", "##...##",
         "##...##", "##...##", ".#####."},
        {"#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...",
         "..##...", "..##...", "..##..."},
        {".#####.", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##",
         "##...##", "##...##", ".#####."},
        {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", ".######", ".....##",
         ".....##", "....##.", ".####.."},
        {"..##", ".###", "####", "..##", "..##", "..##", "..##", "..##", "..##", "..##", "..##"},
        {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##",
         "##..##", ".####."},
        {"...####", ".....##", ".....##", ".....##", ".....##", ".....##", ".....##", ".....##",
         "##...##", "##...##", ".#####."},
        {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##.####",
         "##..##.", ".######", "......#"},
        {"##...##", "##..##.", "##.##..", "####...", "###....", "###....", "####...", "##.##..",
         "##..##.", "##...##", "##...##"},
    }},
};

// 7 rows: classes 1 and 2.
const Font kFont7 = {
    7,
    {{
        {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
        {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
        {".#", "##", ".#", ".#", ".#", ".#", ".#"},
        {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
        {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."},
        {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},
        {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},
    }},
};

// 6 rows: classes 3 to 5 (the players' cards).
const Font kFont6 = {
    6,
    {{
        {".##.", "#..#", "#..#", "####", "#..#", "#..#"},
        {".##.", "#..#", "...#", "..#.", ".#..", "####"},
        {"###.", "...#", ".##.", "...#", "...#", "###."},
        {"..#.", ".##.", "#.#.", "####", "..#.", "..#."},
        {"####", "#...", "###.", "...#", "...#", "###."},
        // The six's top curls in: with a round top it was two pixels from the eight.
        {"..#.", ".#..", "###.", "#..#", "#..#", ".##."},
        {"####", "...#", "..#.", "..#.", ".#..", ".#.."},
        {".##.", "#..#", ".##.", "#..#", "#..#", ".##."},
        {".##.", "#..#", "#..#", ".###", "...#", ".##."},
        {".#", "##", ".#", ".#", ".#", ".#"},
        {".##.", "#..#", "#..#", "#..#", "#..#", ".##."},
        {"..##", "...#", "...#", "...#", "#..#", ".##."},
        // The queen is a pixel wider than the rest: a round four-pixel "Q" read as the "0" of
        // the ten; its tail crosses the bowl and stands out at the lower right.
        {".###.", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},
        {"#..#", "#.#.", "##..", "##..", "#.#.", "#..#"},
    }},
};

// 4 rows: classes 6 and 7.
const Font kFont4 = {
    4,
    {{
        {".#.", "#.#", "###", "#.#"},
        {"##.", "..#", ".#.", "###"},
        {"###", ".##", "..#", "###"},
        {"#.#", "#.#", "###", "..#"},
        {"###", "##.", "..#", "##."},
        {"#..", "###", "#.#", "###"},
        {"###", "..#", ".#.", ".#."},
        {"###", ".#.", "#.#", "###"},
        {"###", "#.#", "###", "..#"},
        {"#", "#", "#", "#"},
        {"###", "#.#", "#.#", "###"},
        {"..#", "..#", "#.#", "###"},
        {".#.", "#.#", "#.#", ".##"},
        {"#.#", "##.", "##.", "#.#"},
    }},
};

// 3 rows: the two smallest glyph sizes.
const Font kFont3 = {
    3,
    {{
        {".#.", "###", "#.#"},
        {"##.", ".#.", ".##"},
        {"###", ".##", "###"},
        {"#.#", "###", "..#"},
        {".##", ".#.", "##."},
        {"#..", "###", "###"},
        {"###", "..#", ".#."},
        {"##.", "###", ".##"},
        {"###", "###", "..#"},
        {"#", "#", "#"},
        {"###", "#.#", "###"},
        {"..#", "..#", ".#."},
        {".#.", "#.#", ".##"},
        {"#.#", "##.", "#.#"},
    }},
};

// Where a rank goes inside its cell at one glyph size. The ten has its own left offset because two
// characters need more room than one.
struct GlyphStyle {
    const Font* font;
    int top;   // first row of ink inside the cell
    int left;  // first column of ink inside the cell
    int tenGap;
    int tenLeft;
};

// Ink keeps clear of the neighbouring cells so every cut holds exactly one character.
const GlyphStyle kGlyphStyles[6] = {
    {&kFont11, 2, 2, 1, 2}, {&kFont7, 1, 1, 1, 1}, {&kFont6, 1, 1, 1, 1},
    {&kFont4, 1, 1, 1, 0},  {&kFont3, 1, 1, 1, 0}, {&kFont3, 1, 0, 0, 0},
};

// Sets the inked pixels and leaves the others alone, so the cell must already hold its background.
// Returns the width of the widest row, from which DrawRank places the second character of the ten.
int DrawGlyph(Image& img, const Glyph& g, int height, int x, int y, uint32_t ink) {
    int width = 0;
    for (int r = 0; r < height; ++r) {
        width = std::max<int>(width, int(g[r].size()));
        for (size_t c = 0; c < g[r].size(); ++c)
            if (g[r][c] == '#') img.Set(x + int(c), y + r, ink);
    }
    return width;
}

// The smallest ten has no room for a gap: a one-pixel "1" and a two-pixel "0".
const Glyph kTinyTen = {"#.##", "#.##", "#.##"};

// character counts from 0 in the order A, 2 to 10, J, Q, K, so 9 is the ten. glyphIndex picks the
// font and offsets and runs from 0 to 5; (x, y) is the cell's top left corner.
void DrawRank(Image& img, int glyphIndex, int character, int x, int y, uint32_t ink) {
    const GlyphStyle& st = kGlyphStyles[glyphIndex];
    const Font& f = *st.font;
    if (character == 9) {  // the ten
        if (glyphIndex == 5) {
            DrawGlyph(img, kTinyTen, 3, x, y + st.top, ink);
            return;
        }
        // At size 0 the 1 starts at column 2 and is 4 wide; with a gap of 1 the 0 starts at 2 + 4
        // + 1 = 7 and ends at column 12.
        int w1 = DrawGlyph(img, f.glyphs[9], f.height, x + st.tenLeft, y + st.top, ink);
        DrawGlyph(img, f.glyphs[10], f.height, x + st.tenLeft + w1 + st.tenGap, y + st.top, ink);
        return;
    }
    // The separate 1 and 0 take indexes 9 and 10, so the jack (10) is found at 11 and the king
    // (12) at 13.
    int fontIndex = character < 9 ? character : character + 1;
    DrawGlyph(img, f.glyphs[fontIndex], f.height, x + st.left, y + st.top, ink);
}

// ---------------------------------------------------------------------------------------------
// Suit pips, by pip size index; each in the top left of its cell with the cell's last column
// (and last row) left white, so that neighbours never touch.

using Pip = std::array<std::string_view, 9>;
struct PipSet {
    int height;
    Pip clubs, spades, diamonds, hearts;
};

// Shares its index with kGlyphStyles: a card uses one glyphIndex for both its rank and its pip.
const PipSet kPips[6] = {
    {9,
     {"...###...", "..#####..", "..#####..", "...###...", ".##.#.##.", "#########", "#########",
      ".##.#.##.", "...###..."},
     {"....#....", "...###...", "..#####..", ".#######.", "#########", "#########", ".##.#.##.",
      "....#....", "...###..."},
     {"....#....", "...###...", "...###...", "..#####..", ".#######.", "..#####..", "...###...",
      "...###...", "....#...."},
     {".##...##.", "####.####", "#########", "#########", "#########", ".#######.", "..#####..",
      "...###...", "....#...."}},
    {7,
     {"..###..", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."},
     {"...#...", "..###..", ".#####.", "#######", "#######", "...#...", "..###.."},
     {"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."},
     {".##.##.", "#######", "#######", "#######", ".#####.", "..###..", "...#..."}},
    {5,
     // The opponents' cards: the club's flat top, split lobes and wide foot keep it apart from
     // the spade's point and stem at a glance.
     {".###.", ".###.", "#####", "#.#.#", ".###."},
     {"..#..", ".###.", "#####", "#####", "..#.."},
     {"..#..", ".###.", "#####", ".###.", "..#.."},
     {"##.##", "#####", "#####", ".###.", "..#.."}},
    {4,
     {".#.", "###", ".#.", "###"},
     {".#.", "###", "###", ".#."},
     {".#.", "###", ".#.", "..."},
     {"#.#", "###", ".#.", "..."}},
    {4,
     {".#.", "###", ".#.", "###"},
     {".#.", "###", "###", ".#."},
     {".#.", "###", ".#.", "..."},
     {"#.#", "###", ".#.", "..."}},
    {3, {"###", "###", ".#."}, {".#.", "###", "###"}, {".#.", "###", ".#."}, {"#.#", "###", ".#."}},
};

// Pixel offset of the shape inside its cell.
constexpr int kPipInset[6][2] = {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 0}, {0, 0}};

void DrawPip(Image& img, const Pip& p, int height, int x, int y, uint32_t ink) {
    for (int r = 0; r < height; ++r)
        for (size_t c = 0; c < p[r].size(); ++c)
            if (p[r][c] == '#') img.Set(x + int(c), y + r, ink);
}

// ---------------------------------------------------------------------------------------------
// Fronts and backs.

// Card outline: 1-pixel corner cut to the key colour, then a dark edge, soft inner corner pixels.
void DrawCardShape(Image& img, int x, int y, int w, int h) {
    // The order matters: the white fill comes first, the four edges stop one pixel short of the
    // corners, and the corners then get the key colour. DrawKeyed skips those pixels, so a card
    // laid on the table shows the ground at its cut corners.
    img.Fill(x, y, w, h, kWhite);
    img.Fill(x + 1, y, w - 2, 1, kEdge);
    img.Fill(x + 1, y + h - 1, w - 2, 1, kEdge);
    img.Fill(x, y + 1, 1, h - 2, kEdge);
    img.Fill(x + w - 1, y + 1, 1, h - 2, kEdge);
    img.Set(x, y, kKey);
    img.Set(x + w - 1, y, kKey);
    img.Set(x, y + h - 1, kKey);
    img.Set(x + w - 1, y + h - 1, kKey);
    img.Set(x + 1, y + 1, kEdgeSoft);
    img.Set(x + w - 2, y + 1, kEdgeSoft);
    img.Set(x + 1, y + h - 2, kEdgeSoft);
    img.Set(x + w - 2, y + h - 2, kEdgeSoft);
}

// A deep red back with a fine diamond lattice inside a white margin.
void DrawBack(Image& img, int x, int y, int w, int h) {
    // The pattern is laid over the finished card shape and stays inside its edge.
    DrawCardShape(img, x, y, w, h);
    // Backs 15 or more wide keep a white line between edge and field; on narrower ones the field
    // starts right beside the edge. A back 31 wide at x = 0 has its field from column 2 to column
    // 28.
    const int margin = w >= 15 ? 2 : 1;
    const uint32_t field = Opaque(150, 22, 34);
    const uint32_t line = Opaque(214, 120, 96);
    const uint32_t rim = Opaque(110, 14, 24);
    int x0 = x + margin, y0 = y + margin, x1 = x + w - 1 - margin, y1 = y + h - 1 - margin;
    int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (int j = y0; j <= y1; ++j) {
        for (int i = x0; i <= x1; ++i) {
            int dx = i - cx, dy = j - cy;
            bool border = i == x0 || i == x1 || j == y0 || j == y1;
            // Lines run both ways through the centre, where dx + dy or dx - dy is a multiple of 4:
            // (1, 3) gives 4 and is on a line, (1, 2) gives 3 and -1 and is not. Adding 4 turns a
            // negative remainder such as -1 into 3.
            bool lattice = ((dx + dy) % 4 + 4) % 4 == 0 || ((dx - dy) % 4 + 4) % 4 == 0;
            // The rim goes ahead of the lattice, so the field is closed by an unbroken line.
            img.Set(i, j, border ? rim : lattice ? line : field);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Jack, queen and king pictures: a framed bust, drawn with vector shapes at the exact size.

struct Rgbf {
    // Components from 0 to 255; SetColour scales them to the 0 to 1 that cairo takes.
    double r, g, b;
};
void SetColour(cairo_t* cr, Rgbf c) {
    cairo_set_source_rgb(cr, c.r / 255, c.g / 255, c.b / 255);
}

constexpr Rgbf kRobeRed = {186, 24, 40};
constexpr Rgbf kRobeBlue = {34, 52, 120};
constexpr Rgbf kGold = {236, 180, 40};
constexpr Rgbf kGoldDark = {176, 120, 20};
constexpr Rgbf kSkin = {250, 212, 170};
constexpr Rgbf kCheek = {240, 150, 130};
constexpr Rgbf kInk = {40, 24, 20};
constexpr Rgbf kPanel = {255, 246, 214};

// Only adds the ellipse to the path; the caller fills it. The matrix is restored, so the scaling
// affects nothing drawn later, but the path stays, since cairo keeps it outside what save and
// restore cover.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// rank 1 king, 2 queen, 3 jack; the picture fills (0, 0, w, h) of the cairo surface.
void DrawPortrait(cairo_t* cr, int rank, int suit, int w, int h) {
    const bool red = suit < 2;
    const Rgbf robe = red ? kRobeRed : kRobeBlue;
    const Rgbf frame = red ? Rgbf{200, 0, 0} : Rgbf{0, 0, 0};

    // Panel and a crisp frame.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The full rectangle in the frame colour is covered one pixel further in by the panel, which
    // leaves a frame one pixel wide.
    SetColour(cr, frame);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    SetColour(cr, kPanel);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_fill(cr);
    // The fill has used up the path, so the rectangle is given again for the clip. From here on
    // nothing can be drawn over the frame, and shapes may run past the panel. Antialiasing is
    // still off, which keeps the clip's edge on whole pixels.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

    const double cx = w / 2.0;
    const double s = h - 2.0;  // inner height, the figure's scale
    const double top = 1.0;
    // Small pictures give the face a larger share, so it still reads as a face.
    const double headR = std::max(1.2, s * (s >= 14 ? 0.2 : 0.25));
    const double headY = top + s * 0.52;

    // Suit-coloured side drapes, so a tiny picture still shows its suit.
    if (s >= 14 && w - 2 > s * 1.3) {
        SetColour(cr, robe);
        // Rounded down to whole pixels to keep the edges sharp. A 30 by 20 picture has s = 18 and
        // (28 - 21.6) / 2 = 3.2, so each drape is 3 wide, in columns 1 to 3 and 26 to 28.
        double drape = std::max(1.0, std::floor((w - 2 - s * 1.2) / 2));
        cairo_rectangle(cr, 1, 1, drape, s);
        cairo_rectangle(cr, w - 1 - drape, 1, drape, s);
        cairo_fill(cr);
        SetColour(cr, kGold);
        cairo_rectangle(cr, 1 + drape, 1, 1, s);
        cairo_rectangle(cr, w - 2 - drape, 1, 1, s);
        cairo_fill(cr);
    }

    // Hair behind the head (queen: long hair to the shoulders).
    if (rank == 2) {
        SetColour(cr, {150, 80, 30});
        Ellipse(cr, cx, headY + s * 0.06, headR * 1.45, headR * 1.45);
        cairo_fill(cr);
    }

    // Shoulders and robe.
    SetColour(cr, robe);
    // The centre lies below the panel's lower edge, so the clip leaves just the upper curve, the
    // shoulders.
    Ellipse(cr, cx, top + s * 1.12, s * 0.58, s * 0.4);
    cairo_fill(cr);
    // Collar: ermine for the king, gold for the queen, white for the jack.
    if (rank == 1) {
        SetColour(cr, {255, 255, 255});
        Ellipse(cr, cx, top + s * 0.82, s * 0.36, s * 0.1);
        cairo_fill(cr);
    } else if (rank == 2) {
        SetColour(cr, kGold);
        Ellipse(cr, cx, top + s * 0.82, s * 0.26, s * 0.08);
        cairo_fill(cr);
    } else {
        SetColour(cr, {255, 255, 255});
        cairo_move_to(cr, cx - s * 0.22, top + s * 0.76);
        cairo_line_to(cr, cx + s * 0.22, top + s * 0.76);
        cairo_line_to(cr, cx, top + s * 0.95);
        cairo_close_path(cr);
        cairo_fill(cr);
    }

    // Face.
    SetColour(cr, kSkin);
    Ellipse(cr, cx, headY, headR, headR * 1.08);
    cairo_fill(cr);

    // King's beard.
    if (rank == 1) {
        SetColour(cr, {226, 226, 232});
        // Out along a deep curve and back along a shallower one, which makes a crescent round the
        // lower half of the face.
        cairo_move_to(cr, cx - headR, headY + headR * 0.1);
        cairo_curve_to(cr, cx - headR, headY + headR * 1.9, cx + headR, headY + headR * 1.9,
                       cx + headR, headY + headR * 0.1);
        cairo_curve_to(cr, cx + headR * 0.5, headY + headR * 0.7, cx - headR * 0.5,
                       headY + headR * 0.7, cx - headR, headY + headR * 0.1);
        cairo_fill(cr);
    }
    // Jack's short hair.
    if (rank == 3) {
        SetColour(cr, {120, 66, 30});
        // The y axis of cairo points down, so the arc from pi to 2 pi is the upper half of the
        // circle; the fill closes it with a straight line.
        cairo_arc(cr, cx, headY - headR * 0.05, headR * 1.02, M_PI, 2 * M_PI);
        cairo_fill(cr);
    }

    // Features, on whole pixels so they stay crisp.
    if (s >= 9) {
        // Off again, so that an eye is one full pixel and not a grey smear.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        int ey = int(std::floor(headY - headR * 0.05));
        int ex = std::max(1, int(std::lround(headR * 0.45)));
        int icx = int(std::floor(cx));
        SetColour(cr, kInk);
        cairo_rectangle(cr, icx - ex, ey, 1, 1);
        // With an even width the middle falls between two columns, so the right eye moves one to
        // the left: at w = 30 and ex = 2 the eyes are in columns 13 and 16. At w = 31 they are in
        // 13 and 17, either side of column 15.
        cairo_rectangle(cr, icx + ex - (w % 2 == 0 ? 1 : 0), ey, 1, 1);
        cairo_fill(cr);
        // From 9 to 13 inner rows a face has eyes alone; a mouth needs 14.
        if (s >= 14) {
            SetColour(cr, kCheek);
            int my = ey + std::max(2, int(std::lround(headR * 0.55)));
            int mw = std::max(2, int(std::lround(headR * 0.7)));
            int mx = icx - mw / 2 + (w % 2 == 0 ? 0 : 0);
            if (rank == 1) SetColour(cr, {200, 90, 80});
            cairo_rectangle(cr, mx + (w % 2 ? 0 : 0), my, mw + (w % 2 ? 1 : 0), 1);
            cairo_fill(cr);
        }
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    }

    // Headwear.
    const double crownBase = headY - headR * 0.75;
    if (rank == 1) {  // a crown with three points
        // At s = 20 the crown's base is at 8.4 and the middle point rises 6 * 1.05 = 6.3 above it,
        // to 2.1, still inside the panel.
        double cw = headR * 1.1, ch = s * 0.3;
        SetColour(cr, kGold);
        cairo_move_to(cr, cx - cw, crownBase);
        cairo_line_to(cr, cx - cw, crownBase - ch);
        cairo_line_to(cr, cx - cw * 0.5, crownBase - ch * 0.5);
        cairo_line_to(cr, cx, crownBase - ch * 1.05);
        cairo_line_to(cr, cx + cw * 0.5, crownBase - ch * 0.5);
        cairo_line_to(cr, cx + cw, crownBase - ch);
        cairo_line_to(cr, cx + cw, crownBase);
        cairo_close_path(cr);
        cairo_fill(cr);
        SetColour(cr, kGoldDark);
        cairo_rectangle(cr, cx - cw, crownBase - std::max(1.0, s * 0.06), cw * 2,
                        std::max(1.0, s * 0.06));
        cairo_fill(cr);
    } else if (rank == 2) {  // a small tiara on the hair
        SetColour(cr, {150, 80, 30});
        cairo_arc(cr, cx, headY - headR * 0.1, headR * 1.05, M_PI, 2 * M_PI);
        cairo_fill(cr);
        SetColour(cr, kGold);
        const double tw = headR * 0.85, th = s * 0.2, base = crownBase - headR * 0.1;
        cairo_move_to(cr, cx - tw, base);
        cairo_line_to(cr, cx - tw, base - th * 0.6);
        cairo_line_to(cr, cx - tw * 0.45, base - th * 0.35);
        cairo_line_to(cr, cx, base - th);
        cairo_line_to(cr, cx + tw * 0.45, base - th * 0.35);
        cairo_line_to(cr, cx + tw, base - th * 0.6);
        cairo_line_to(cr, cx + tw, base);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {  // a cap with a feather
        SetColour(cr, robe);
        cairo_arc(cr, cx, crownBase + headR * 0.15, headR * 1.15, M_PI, 2 * M_PI);
        cairo_fill(cr);
        // The brim is wider than the cap, 1.3 against 1.15 head radii to each side, and at least
        // one pixel high.
        cairo_rectangle(cr, cx - headR * 1.3, crownBase, headR * 2.6, std::max(1.0, s * 0.07));
        cairo_fill(cr);
        SetColour(cr, kGold);
        cairo_move_to(cr, cx + headR * 0.4, crownBase - headR * 0.2);
        cairo_curve_to(cr, cx + headR * 1.2, crownBase - headR * 1.6, cx + headR * 2.0,
                       crownBase - headR * 1.2, cx + headR * 2.2, crownBase - headR * 1.6);
        cairo_set_line_width(cr, std::max(1.0, s * 0.07));
        cairo_stroke(cr);
    }
}

// Draws one picture into the sheet at (x, y), size w x h, white ground round the frame.
void DrawPicture(Image& img, int rank, int suit, int x, int y, int w, int h) {
    // A surface of its own for each picture, so that cairo's coordinates start at (0, 0) whatever
    // the place in the sheet.
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawPortrait(cr, rank, suit, w, h);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surf);
    const unsigned char* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int j = 0; j < h; ++j) {
        // Rows are stride bytes apart, which can be more than w * 4. An ARGB32 pixel is one 32-bit
        // word with alpha on top, so it is read as such and not byte by byte.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(j) * stride);
        // The surface was painted white all over, so premultiplied alpha does not dim the colours;
        // the top byte is set to make the pixel opaque in any case.
        for (int i = 0; i < w; ++i) img.Set(x + i, y + j, row[i] | 0xFF000000u);
    }
    // data belongs to the surface, so this comes after the copying.
    cairo_surface_destroy(surf);
}

}  // namespace

// The eight even numbers from 124 to 138; the odd ones between are not card sheets.
bool IsCardSheet(int id) {
    return id >= 124 && id <= 138 && id % 2 == 0;
}

// Sheets that differ just in colour or look share one size. An id that is none of the card sheets
// gets 0 by 0.
void SheetSize(int id, int* width, int* height) {
    *width = *height = 0;
    switch (id) {
        case 124:
        case 126:
            *width = 178, *height = 43;
            break;
        case 128:
        case 130:
            *width = 241, *height = 43;
            break;
        case 132:
            *width = 40, *height = 42;
            break;
        case 134:
        case 136:
        case 138:
            *width = 127, *height = 84;
            break;
        default:
            break;
    }
}

// id has to be one that IsCardSheet accepts: the last branch takes whatever the others did not
// handle for a picture sheet.
Image DrawSheet(int id) {
    int w = 0, h = 0;
    SheetSize(id, &w, &h);
    if (id == 124 || id == 126) {
        // The ground is the key colour here, but white on the other sheets, because fronts and
        // backs are copied with DrawKeyed and the pieces laid on them with DrawPlain.
        Image img(w, h, kKey);
        for (int c = 0; c < kClassCount; ++c) {
            Rect r = FrontRect(c);
            if (id == 124)
                DrawCardShape(img, r.x, r.y, r.w, r.h);
            else
                DrawBack(img, r.x, r.y, r.w, r.h);
        }
        return img;
    }
    Image img(w, h, kWhite);
    if (id == 128 || id == 130) {
        for (int g = 0; g < 6; ++g)
            for (int i = 0; i < 13; ++i) {
                Rect r = GlyphRect(g, i);
                DrawRank(img, g, i, r.x, r.y, id == 128 ? kRed : kBlack);
            }
    } else if (id == 132) {
        for (int g = 0; g < 6; ++g) {
            const PipSet& set = kPips[g];
            // The columns follow the pip sheet, not the suit numbers; DrawCard finds a suit's
            // column through kPipColumnOfSuit. The first two are black, the others red.
            const Pip* cols[4] = {&set.clubs, &set.spades, &set.diamonds, &set.hearts};
            for (int col = 0; col < 4; ++col) {
                Rect r = PipRect(g, col);
                DrawPip(img, *cols[col], set.height, r.x + kPipInset[g][0], r.y + kPipInset[g][1],
                        col < 2 ? kBlack : kRed);
            }
        }
    } else {
        const int rank = id == 134 ? 3 : id == 136 ? 2 : 1;
        int left = 0;
        for (int p = 0; p < layout::kPictureSizeCount; ++p) {
            // The two largest are cut one pixel in from the left, so their frame starts one
            // column further in. One white column each side and one white row on top keep the
            // frame off the card's edge and the neighbouring pictures apart.
            const int skip = p <= 1 ? 1 : 0;
            // One row per suit. A picture cell W wide leaves its last column white in both cases:
            // with skip 0 the frame covers columns 1 to W - 2, with skip 1 columns 2 to W - 2.
            for (int s = 0; s < 4; ++s)
                DrawPicture(img, rank, s, left + skip + 1, s * layout::kPictureHeight[p] + 1,
                            layout::kPictureWidth[p] - 2 - skip, layout::kPictureHeight[p] - 1);
            left += layout::kPictureWidth[p];
        }
    }
    return img;
}

namespace {

Image Cut(const Image& src, Rect r) {
    Image piece(r.w, r.h);
    piece.Blit(src, r.x, r.y, r.w, r.h, 0, 0);
    return piece;
}
void DrawPlain(Image& dst, const Image& piece, int x, int y) {
    dst.Blit(piece, 0, 0, piece.width, piece.height, x, y);
}
// Leaves the destination alone where the piece has the key colour.
void DrawKeyed(Image& dst, const Image& piece, int x, int y) {
    for (int j = 0; j < piece.height; ++j)
        for (int i = 0; i < piece.width; ++i)
            if (piece.at(i, j) != kKey) dst.Set(x + i, y + j, piece.at(i, j));
}

}  // namespace

// Front first, then glyph, pip and picture on top of it. The map must hold the sheets the card
// needs, since at throws std::out_of_range for a missing one. Ranks are 0 ace, 1 king, 2 queen, 3
// jack, then ten down to two.
void DrawCard(Image& dst, const std::map<int, Image>& sheets, int c, int suit, int rank, int x,
              int y, Look look) {
    auto sheet = [&](int id) -> const Image& { return sheets.at(id); };
    if (look == Look::Back) {
        DrawKeyed(dst, Cut(sheet(126), FrontRect(c)), x, y);
        return;
    }
    const int W = layout::kClasses[c].width, H = layout::kClasses[c].height;
    const int g = layout::kClasses[c].glyphIndex;
    DrawKeyed(dst, Cut(sheet(124), FrontRect(c)), x, y);
    // Ranks fall from the ace to the two, while the glyph cells rise from ace and two to the king,
    // so the number has to be translated.
    const int glyph = layout::GlyphOfRank(rank);
    DrawPlain(dst, Cut(sheet(suit < 2 ? 128 : 130), GlyphRect(g, glyph)), x + 1, y + 1);
    Image pip = Cut(sheet(132), PipRect(g, layout::kPipColumnOfSuit[suit]));
    if (look == Look::Strip) {
        // On a strip the pip stands under the rank at the left, the part the next card leaves in
        // view. At a height of 43 it ends at row 40, with row 41 free above the edge in row 42.
        DrawPlain(dst, pip, x + 1, y + H - pip.height - 2);
    } else if (rank >= 1 && rank <= 3) {
        // The picture takes the lower part of the card, so the pip moves up to the right corner.
        DrawPlain(dst, pip, x + W - pip.width - 2, y + 2);
        const int sheetId = rank == 3 ? 134 : rank == 2 ? 136 : 138;
        Image pic = Cut(sheet(sheetId), PictureRect(c, suit));
        DrawPlain(dst, pic, x + 1, y + H - pic.height - 2);
    } else {
        DrawPlain(dst, pip, x + W - pip.width - 2, y + H - pip.height - 2);
    }
}

// Lays everything out in four bands from top to bottom, with y moving on after each.
Image ComposeDeck(const std::map<int, Image>& sheets) {
    auto drawFace = [&](Image& dst, int c, int suit, int rank, int x, int y, bool strip) {
        DrawCard(dst, sheets, c, suit, rank, x, y, strip ? Look::Strip : Look::Face);
    };
    auto drawKeyed = [](Image& dst, const Image& piece, int x, int y) {
        DrawKeyed(dst, piece, x, y);
    };
    auto cut = [](const Image& src, Rect r) { return Cut(src, r); };
    auto sheet = [&](int id) -> const Image& { return sheets.at(id); };

    // Layout: class 0 deck (4 rows of 13), class 3 deck, then strips and fronts/backs per class.
    const int gap = 4, margin = 8;
    // 16 + 13 * 35 = 471 wide; the heights of the bands add up to 438. A change to a band below
    // has to be made here as well, or it runs off the image.
    const int width = margin * 2 + 13 * (31 + gap);
    const int height =
        margin * 2 + 4 * (43 + gap) + gap * 2 + 4 * (26 + gap) + gap * 2 + 43 + gap * 2 + 43 + gap;
    Image img(width, height, Opaque(24, 92, 52));
    int y = margin;
    // Ace, King, Queen, Jack, Ten ... Two: ranks 0 to 12.
    for (int suit = 0; suit < 4; ++suit, y += 43 + gap)
        for (int rank = 0; rank < 13; ++rank)
            drawFace(img, 0, suit, rank, margin + rank * (31 + gap), y, false);
    y += gap * 2;
    // The small deck keeps the column step of the large one, so each rank stands below itself.
    for (int suit = 0; suit < 4; ++suit, y += 26 + gap)
        for (int rank = 0; rank < 13; ++rank)
            drawFace(img, 3, suit, rank, margin + rank * (31 + gap), y, false);
    y += gap * 2;
    // A board as the table shows it: strips for cards that the next card overlaps.
    {
        int x = margin;
        const int board[5][2] = {{0, 0}, {3, 1}, {1, 4}, {2, 12}, {0, 2}};
        for (int i = 0; i < 5; ++i) {
            bool covered = i < 4;
            drawFace(img, 0, board[i][0], board[i][1], x, y, covered);
            // The last card is whole, and the step past it is its full width, added after the
            // loop.
            x += covered ? 14 : 0;
        }
        x += 31 + gap * 3;
        for (int i = 0; i < 5; ++i) {
            bool covered = i < 4;
            drawFace(img, 3, board[i][0], board[i][1], x, y, covered);
            x += covered ? 9 : 0;
        }
        x += 19 + gap * 3;
        for (int c = 0; c < kClassCount; ++c) {
            drawFace(img, c, 2, 1, x, y, false);
            x += layout::kClasses[c].width + gap;
        }
    }
    y += 43 + gap * 2;
    {
        int x = margin;
        for (int c = 0; c < kClassCount; ++c) {
            drawKeyed(img, cut(sheet(126), FrontRect(c)), x, y);
            x += layout::kClasses[c].width + gap;
        }
        x += gap * 2;
        for (int c = 0; c < kClassCount; ++c) {
            drawFace(img, c, 1, 12 - (c % 13), x, y, false);
            x += layout::kClasses[c].width + gap;
        }
    }
    return img;
}

}  // namespace rescomp::cards
