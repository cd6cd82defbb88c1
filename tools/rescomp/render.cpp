/*
 * Renders SVG sources with librsvg onto cairo surfaces and converts the result to the program's
 * pixel form. RenderSource gives a picture with straight alpha, optionally started from a
 * rectangle of an earlier bitmap; Flatten then makes it opaque, with a key colour for the holes,
 * or keeps the alpha for an icon. RenderIconPng is a separate path that goes straight from an SVG
 * to PNG bytes. Cairo holds premultiplied colour while Image holds straight colour, so pixels are
 * converted whenever they cross between the two.
 */
#include "render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>

namespace rescomp {
namespace {

// Adding 127 rounds to nearest: 200 at alpha 128 becomes 100.
uint32_t Premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) |
           mul(argb & 255);
}

// Alpha 0 returns early, as there is no colour left to recover and the division would be by zero.
// The round trip is not exact: 100 at alpha 128 comes back as 199, not 200. The cap keeps a part
// from spilling into its neighbour's bits.
uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((p >> 16) & 255) << 16) | (div((p >> 8) & 255) << 8) | div(p & 255);
}

}  // namespace

// A base must already be in both done and lines, or at() throws; the list reader ensures this by
// demanding that bases come earlier. *out is assigned only on success.
bool RenderSource(const std::string& resourceDir, const BitmapLine& item,
                  const std::map<int, Image>& done, const std::map<int, BitmapLine>& lines,
                  Image* out, std::string* error) {
    const int w = item.width, h = item.height;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports failure through the surface's status, not a null pointer, and even a failed
    // surface is to be destroyed.
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
        *error = "cannot create a " + std::to_string(w) + " x " + std::to_string(h) + " image";
        cairo_surface_destroy(surf);
        return false;
    }
    unsigned char* data = cairo_image_surface_get_data(surf);
    const int stride = cairo_image_surface_get_stride(surf);

    if (item.hasBase) {
        const Image& base = done.at(item.baseId);
        const BitmapLine& baseLine = lines.at(item.baseId);
        const uint32_t baseKey = baseLine.hasKey ? Opaque(baseLine.key) : 0;
        // The whole rectangle must fit: on a base 240 wide, an item 44 wide can start at x 196 at
        // most.
        if (item.baseX < 0 || item.baseY < 0 || item.baseX + w > base.width ||
            item.baseY + h > base.height) {
            *error = "base rectangle lies outside bitmap " + std::to_string(item.baseId);
            cairo_surface_destroy(surf);
            return false;
        }
        cairo_surface_flush(surf);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t p = base.at(item.baseX + x, item.baseY + y);
                // Key pixels of the base turn transparent again, so the new picture can draw over
                // them and Flatten can fill what remains with this item's own key or backdrop.
                row[x] = (baseLine.hasKey && p == baseKey) ? 0 : Premultiply(p);
            }
        }
        cairo_surface_mark_dirty(surf);
    }

    // For @crop the rectangle copied from the base is the entire result.
    if (item.source != "@crop") {
        const std::string path = resourceDir + "/" + item.source;
        GError* gerr = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerr);
        if (!handle) {
            *error = path + ": " + (gerr ? gerr->message : "cannot be read");
            if (gerr) g_error_free(gerr);
            cairo_surface_destroy(surf);
            return false;
        }
        gdouble sw = 0, sh = 0;
        // The SVG must state the listed size itself, so nothing is scaled. Rounding lets 43.6 pass
        // for 44.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &sw, &sh) || std::lround(sw) != w ||
            std::lround(sh) != h) {
            *error = path + ": the root element must be " + std::to_string(w) + " x " +
                     std::to_string(h) + " pixels";
            g_object_unref(handle);
            cairo_surface_destroy(surf);
            return false;
        }
        cairo_t* cr = cairo_create(surf);
        RsvgRectangle viewport{0, 0, double(w), double(h)};
        // Draws over whatever the base left on the surface. gerr is still null here because
        // loading succeeded.
        bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
        cairo_destroy(cr);
        g_object_unref(handle);
        if (!ok) {
            *error = path + ": " + (gerr ? gerr->message : "cannot be rendered");
            if (gerr) g_error_free(gerr);
            cairo_surface_destroy(surf);
            return false;
        }
    }

    // Pending drawing must reach memory before the rows are read.
    cairo_surface_flush(surf);
    *out = Image(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) out->at(x, y) = Unpremultiply(row[x]);
    }
    cairo_surface_destroy(surf);
    return true;
}

// Works pixel by pixel: icons keep their alpha, while other pictures come out opaque, blended over
// the item's backdrop colour.
Image Flatten(const Image& rendered, const BitmapLine& item) {
    Image out(rendered.width, rendered.height);
    const uint32_t key = Opaque(item.key);
    for (size_t i = 0; i < rendered.pixels.size(); ++i) {
        const uint32_t p = rendered.pixels[i];
        const uint32_t a = AlphaOf(p);
        if (item.icon) {
            out.pixels[i] = a == 0 ? 0 : p;
            continue;
        }
        // Only fully transparent pixels become the key. Partly transparent edges are blended with
        // the backdrop below, so no key colour bleeds into them.
        if (a == 0 && item.hasKey) {
            out.pixels[i] = key;
            continue;
        }
        const Rgb c = ColourOf(p);
        // Weighted mean with rounding: 200 over 0 at alpha 128 gives 100.
        auto over = [a](uint8_t fg, uint8_t bg) {
            return uint8_t((fg * a + bg * (255 - a) + 127) / 255);
        };
        uint32_t shown =
            Opaque(over(c.r, item.behind.r), over(c.g, item.behind.g), over(c.b, item.behind.b));
        // A visible pixel that happens to equal the key would vanish when drawn, so its blue is
        // moved by one: FF0000 becomes FF0001. At blue 255 it goes down instead, since adding
        // would carry into green.
        if (item.hasKey && shown == key) shown = item.key.b < 255 ? shown + 1 : shown - 1;
        out.pixels[i] = shown;
    }
    return out;
}

bool RenderIconPng(const std::string& path, int size, std::string* png, std::string* error) {
    if (size < 1 || size > 1024) {
        *error = "an icon size must be 1 to 1024 pixels";
        return false;
    }
    GError* gerr = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerr);
    if (!handle) {
        *error = path + ": " + (gerr ? gerr->message : "cannot be read");
        if (gerr) g_error_free(gerr);
        return false;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surf);
    // The document's view box fills the square, so every size is drawn from the vectors.
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        *error = path + ": " + (gerr ? gerr->message : "cannot be rendered");
        if (gerr) g_error_free(gerr);
        cairo_surface_destroy(surf);
        return false;
    }
    // The sink below appends, so old content has to go first.
    png->clear();
    // Cairo hands over the PNG in pieces. The lambda captures nothing, as it must convert to a
    // plain function pointer; the string travels through closure.
    auto sink = [](void* closure, const unsigned char* d, unsigned int n) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(d), n);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t st = cairo_surface_write_to_png_stream(surf, sink, png);
    // Released before the status is checked, so success and failure share one clean-up.
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        *error = path + ": cannot encode the icon";
        return false;
    }
    return true;
}

}  // namespace rescomp
