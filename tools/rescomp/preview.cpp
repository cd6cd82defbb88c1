/*
 * Paints a sample table of 240 x 320 from the finished bitmaps, with fixed positions and made-up
 * labels. TablePreview works from back to front: background, figures, cards, marker and buttons,
 * then text. Bitmaps are looked up by number and skipped when absent, while the cards are drawn
 * only if all their sheets exist. The text goes through a temporary cairo surface that is filled
 * from the picture and copied back into it.
 */
#include "preview.h"

#include <cairo.h>

#include "cards.h"

namespace rescomp {
namespace {

// Fixed here and not taken from the list, so the marker and button bitmaps must be stored with
// key=FF0000 or their surround shows up red.
constexpr uint32_t kButtonKey = Opaque(255, 0, 0);

// Compares all 32 bits, alpha included, so src has to be in the opaque stored form. Set drops
// whatever falls outside dst.
void DrawKeyed(Image& dst, const Image& src, int x, int y, uint32_t key) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (src.at(i, j) != key) dst.Set(x + i, y + j, src.at(i, j) | 0xFF000000u);
}

// A box in table pixels with its text; the colour parts run from 0 to 1, as cairo takes them.
struct Label {
    int x, y, w, h;
    const char* text;
    bool bold;
    double r, g, b;
};

// Labels centred in their boxes, as the game's text routines set them.
void DrawLabels(Image& img, const std::vector<Label>& labels) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    const int stride = cairo_image_surface_get_stride(surf);
    // Alpha is forced to 255, where premultiplied and straight colour are the same, so the pixels
    // can go to cairo and back without conversion. Rows are found by stride because cairo may pad
    // them.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] = img.at(x, y) | 0xFF000000u;
    // Cairo must be told that the pixels were changed behind its back before it draws on them.
    cairo_surface_mark_dirty(surf);
    cairo_t* cr = cairo_create(surf);
    for (const Label& l : labels) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               l.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, l.text, &ext);
        cairo_set_source_rgb(cr, l.r, l.g, l.b);
        // Centred by advance width: text 24 wide in a box 44 wide at x 3 starts at 13. The
        // baseline lies 3 pixels above the box's lower edge, so y 300 and height 13 give 310.
        cairo_move_to(cr, l.x + (l.w - ext.x_advance) / 2, l.y + l.h - 3);
        cairo_show_text(cr, l.text);
    }
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surf);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
    cairo_surface_destroy(surf);
}

}  // namespace

Image TablePreview(const std::map<int, Image>& images) {
    Image img(240, 320, Opaque(0, 0, 0));
    auto has = [&](int id) { return images.count(id) != 0; };
    if (has(112)) img.Blit(images.at(112), 0, 0, 240, 320, 0, 0);
    // One figure per seat, men and women mixed: seats 1 to 5.
    const struct {
        int id, x, y;
    } figures[] = {{118, 0, 118}, {116, 0, 0}, {120, 79, 0}, {117, 161, 0}, {114, 161, 118}};
    // 999 exceeds the table's own size and simply means the whole figure, as Blit clips to both
    // pictures.
    for (auto f : figures)
        if (has(f.id)) img.Blit(images.at(f.id), 0, 0, 999, 999, f.x, f.y);

    bool cardsReady = true;
    // DrawCard receives the whole map, so one missing sheet leaves out all cards.
    for (int id = 124; id <= 138; id += 2) cardsReady = cardsReady && has(id);
    if (cardsReady) {
        using cards::Look;
        // Opponents' hole cards (seat 5 shows its hand), the human's, and a full board.
        const int backs[4][2] = {{30, 179}, {20, 70}, {100, 62}, {180, 70}};
        // Two backs per seat, the second 20 pixels to the right and over the first.
        for (auto b : backs) {
            cards::DrawCard(img, images, 3, 0, 0, b[0], b[1], Look::Back);
            cards::DrawCard(img, images, 3, 0, 0, b[0] + 20, b[1], Look::Back);
        }
        cards::DrawCard(img, images, 3, 3, 2, 170, 179, Look::Face);
        cards::DrawCard(img, images, 3, 1, 7, 190, 179, Look::Face);
        cards::DrawCard(img, images, 0, 0, 0, 88, 190, Look::Face);
        cards::DrawCard(img, images, 0, 2, 1, 120, 190, Look::Face);
        const int board[5][2] = {{1, 0}, {3, 4}, {0, 3}, {2, 9}, {1, 12}};
        const int boardX[5] = {68, 87, 106, 125, 144};
        // The board cards start 19 pixels apart, from 68 to 144. Only the last has no neighbour to
        // its right, so it alone is drawn as a full face.
        for (int i = 0; i < 5; ++i)
            cards::DrawCard(img, images, 0, board[i][0], board[i][1], boardX[i], 110,
                            i < 4 ? Look::Strip : Look::Face);
    }
    if (has(150)) DrawKeyed(img, images.at(150), 152, 221, kButtonKey);
    const struct {
        int id, x, y;
    } buttons[] = {{146, 3, 300},   {147, 50, 300}, {145, 145, 300},
                   {145, 192, 300}, {145, 3, 284},  {145, 192, 284}};
    for (auto b : buttons)
        if (has(b.id)) DrawKeyed(img, images.at(b.id), b.x, b.y, kButtonKey);
    // Comes last so that the text lies on top of the buttons and figures.
    DrawLabels(img, {
                        {3, 300, 44, 13, "Fold", false, 1, 1, 1},
                        {50, 300, 92, 13, "Call $20", false, 1, 1, 1},
                        {145, 300, 44, 13, "Raise", false, 1, 1, 1},
                        {192, 300, 44, 13, "All In", false, 1, 1, 1},
                        {3, 284, 44, 13, "Menu", false, 1, 1, 1},
                        {192, 284, 44, 13, "Stats", false, 1, 1, 1},
                        {50, 284, 140, 13, "Blinds: $10 - $20", false, 1, 1, 1},
                        {50, 264, 140, 13, "Pot: $150", true, 1, 1, 1},
                        {0, 154, 240, 13, "Gina raises $40", false, 1, 1, 0},
                        {60, 234, 120, 13, "You", true, 1, 1, 1},
                    });
    return img;
}

}  // namespace rescomp
