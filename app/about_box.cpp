/*
 * Shows a small modal panel over the current screen and waits until it is dismissed. ShowAbout
 * gathers layout, picture, fonts and icon in one AboutBox, swaps the window's procedure for one
 * that works on that box, and runs its own message loop. The procedure only sets flags there; once
 * the loop sees `done`, the old procedure goes back and a held-back close or Exit message is
 * posted. A missing picture, font or icon leaves its part plain or out.
 */
#include "app/about_box.h"

#include <algorithm>
#include <memory>

#include "app/shell_texts.h"
#include "platform/font.h"
#include "platform/resource_entry.h"
#include "platform/resources.h"

namespace quendal::app {

using namespace platform;

namespace {

// ShowAbout accepts the picture only at this size, and the offsets in AboutBoxLayout are measured
// inside it, so all of them must change together.
constexpr Size kPanelSize{190, 104};
constexpr Colour kOutlineColour = Rgb(0x1A, 0x0E, 0x05);
constexpr Colour kInnerLineColour = Rgb(0x2A, 0x1A, 0x08);
constexpr Colour kGoldColour = Rgb(0xE8, 0xB8, 0x50);
constexpr Colour kOkColour = Rgb(0x2F, 0x68, 0xB4);
constexpr Colour kOkFrameColour = Rgb(0xF0, 0xCF, 0x78);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(0xFF, 0xFF, 0xFF);
constexpr uint32_t kLineFormat = DT_SINGLELINE | DT_NOPREFIX;

// The program's icon with its alpha, or nullptr when missing.
const ResourceEntry* FindIcon() {
    const ResourceEntry* e = FindResource(kIconResource);
    // DrawIcon reads four bytes per pixel and relies on these tests for its bounds. The product is
    // taken in size_t so that large dimensions do not overflow an int.
    if (!e || (e->kind != ResourceKind::Icon && e->kind != ResourceKind::Bitmap) || !e->data ||
        e->width <= 0 || e->height <= 0 || e->size < size_t(e->width) * size_t(e->height) * 4) {
        return nullptr;
    }
    return e;
}

// Blends the icon, scaled to `r` by averaging the pixels that fall in each target pixel, over
// what the context shows there.
void DrawIcon(DrawContext& dc, const ResourceEntry& e, const Rect& r) {
    for (int y = 0; y < r.Height(); ++y) {
        // The source rows averaged into this target row; columns work alike. From 48 pixels to 32,
        // target 1 covers 48 / 32 = 1 up to 96 / 32 = 3, so source 1 and 2. For an icon smaller
        // than the target both ends can coincide; the max then still takes one pixel and keeps `n`
        // above zero.
        const int y0 = y * e.height / r.Height(),
                  y1 = std::max(y0 + 1, (y + 1) * e.height / r.Height());
        for (int x = 0; x < r.Width(); ++x) {
            const int x0 = x * e.width / r.Width(),
                      x1 = std::max(x0 + 1, (x + 1) * e.width / r.Width());
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const unsigned char* p =
                        e.data + (size_t(sy) * size_t(e.width) + size_t(sx)) * 4;
                    const unsigned a = e.kind == ResourceKind::Icon ? p[3] : 255;
                    // Premultiplied, so transparent pixels lend no colour to the average.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                }
            }
            const unsigned a = sum[3] / n;
            const Colour under = dc.GetPixel(r.left + x, r.top + y);
            auto mix = [&](unsigned premultiplied, unsigned bg) {
                return uint8_t((premultiplied / n + bg * (255 - a) + 127) / 255);
            };
            dc.SetPixel(r.left + x, r.top + y,
                        Rgb(mix(sum[0], RedOf(under)), mix(sum[1], GreenOf(under)),
                            mix(sum[2], BlueOf(under))));
        }
    }
}

void FrameRect(DrawContext& dc, const Rect& r, Colour c) {
    dc.FillRect({r.left, r.top, r.right, r.top + 1}, c);
    dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
    dc.FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
    dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

struct AboutBox {
    AboutLayout layout;
    std::unique_ptr<Image> picture;
    std::unique_ptr<Font> bold;
    std::unique_ptr<Font> regular;
    const ResourceEntry* icon = nullptr;
    bool done = false;
    bool okPressed = false;
    uint32_t forward = 0;  // a message to hand to the shell once the box is gone
    WParam forwardWParam = 0;

    // The panel as the picture would show it, in flat colours: rim, felt, title and OK.
    void DrawPlainPanel(DrawContext& dc) const {
        const Rect& p = layout.panel;
        // Corners cut by one pixel, like the other panels' rounded ones.
        dc.FillRect({p.left + 1, p.top, p.right - 1, p.bottom}, kOutlineColour);
        dc.FillRect({p.left, p.top + 1, p.right, p.bottom - 1}, kOutlineColour);
        // Each fill covers the middle of the one before, so rings stay visible: one pixel of
        // outline, two of rim (1 to 3), one of inner line, then felt from pixel 4 inward.
        dc.FillRect({p.left + 1, p.top + 1, p.right - 1, p.bottom - 1}, kAboutRimColour);
        dc.FillRect({p.left + 3, p.top + 3, p.right - 3, p.bottom - 3}, kInnerLineColour);
        dc.FillRect({p.left + 4, p.top + 4, p.right - 4, p.bottom - 4}, kAboutFeltColour);
        dc.FillRect(layout.ok, kOkColour);
        FrameRect(dc, layout.ok, kOkFrameColour);
        if (!bold) return;
        dc.SelectFont(bold.get());
        dc.SetTextColour(kGoldColour);
        dc.DrawText(L"About Quendal", layout.caption, kLineFormat | DT_CENTER | DT_VCENTER);
        dc.SetTextColour(kWhite);
        dc.DrawText(L"OK", layout.ok, kLineFormat | DT_CENTER | DT_VCENTER);
    }

    void Draw(DrawContext& dc) const {
        const Rect& p = layout.panel;
        // Mode, colour and font are saved first and put back last, so the context does not keep a
        // font that dies with the box.
        const BackgroundMode oldMode = dc.SetBackgroundMode(BackgroundMode::Transparent);
        const Colour oldColour = dc.TextColour();
        const Font* oldFont = dc.SelectedFont();
        if (picture) {
            dc.CopyTransparent(p.left, p.top, picture->Width(), picture->Height(), *picture, 0, 0,
                               kAboutKeyColour);
        } else {
            DrawPlainPanel(dc);
        }
        if (icon) DrawIcon(dc, *icon, layout.icon);
        if (regular) {
            // Black one pixel up and left, then white in place, as the panels write.
            dc.SelectFont(regular.get());
            dc.SetTextColour(kBlack);
            dc.DrawText(L"Quendal Version 1.0", layout.text.Offset(-1, -1), kLineFormat);
            dc.SetTextColour(kWhite);
            dc.DrawText(L"Quendal Version 1.0", layout.text, kLineFormat);
        }
        dc.SelectFont(oldFont);
        dc.SetTextColour(oldColour);
        dc.SetBackgroundMode(oldMode);
    }

    // Only records the request: the loop in ShowAbout ends after the current message has been
    // handled. A zero forwardMessage means nothing is passed on.
    void Close(uint32_t forwardMessage = 0, WParam wParam = 0) {
        done = true;
        forward = forwardMessage;
        forwardWParam = wParam;
    }
};

}  // namespace

// In an 800 x 600 client the panel starts at (800 - 190) / 2 = 305 and (600 - 104) / 2 = 248,
// which puts OK at 370, 322, with 65 panel pixels on either side of it.
AboutLayout AboutBoxLayout(Size client) {
    AboutLayout l;
    // Centred; never left of or above the window's corner.
    const int x = std::max(0, (client.width - kPanelSize.width) / 2);
    const int y = std::max(0, (client.height - kPanelSize.height) / 2);
    l.panel = Rect::FromSize(x, y, kPanelSize.width, kPanelSize.height);
    l.caption = Rect::FromSize(x + 4, y + 4, kPanelSize.width - 8, 27);
    l.ok = Rect::FromSize(x + 65, y + 74, 60, 24);
    l.icon = Rect::FromSize(x + 20, y + 38, 32, 32);
    l.text = Rect::FromSize(x + 60, y + 48, kPanelSize.width - 64, 14);
    return l;
}

void ShowAbout(Window& owner) {
    if (!owner.IsAlive()) return;
    auto box = std::make_shared<AboutBox>();
    const Rect client = owner.ClientRect();
    box->layout = AboutBoxLayout({client.Width(), client.Height()});
    // The picture is used only at its own size: another one would not fit the layout.
    box->picture = LoadBitmapResource(kAboutPicture);
    if (box->picture && (box->picture->Width() != kPanelSize.width ||
                         box->picture->Height() != kPanelSize.height)) {
        box->picture.reset();
    }
    // The game's text face, as every panel writes.
    box->bold = Font::Create({L"Verdana", 12, 700, 0, 0x20});
    box->regular = Font::Create({L"Verdana", 12, 400, 0, 0x20});
    box->icon = FindIcon();

    WindowProc underneath = owner.SetProc(nullptr);
    owner.SetProc(
        [box, underneath](Window& w, uint32_t message, WParam wParam, LParam lParam) -> LResult {
            const Rect& ok = box->layout.ok;
            switch (message) {
                case WM_PAINT: {
                    // The screen paints what was invalid, then the box goes on top.
                    if (underneath) underneath(w, message, wParam, lParam);
                    DrawContext dc = w.GetDC();
                    box->Draw(dc);
                    w.ReleaseDC(dc);
                    return 0;
                }
                case WM_LBUTTONDOWN:
                    box->okPressed = ok.Contains(LowWord(WParam(lParam)), HighWord(WParam(lParam)));
                    return 0;
                case WM_LBUTTONUP: {
                    const bool hit = ok.Contains(LowWord(WParam(lParam)), HighWord(WParam(lParam)));
                    // Press and release must both fall on OK: sliding off before the release, or
                    // onto it after pressing elsewhere, does nothing.
                    if (box->okPressed && hit) box->Close();
                    box->okPressed = false;
                    return 0;
                }
                case WM_KEYUP:
                    // Closing on the release uses up the key here; closing on the press would
                    // leave its WM_KEYUP to the screen that takes over again.
                    if (wParam == WParam(VK_ESCAPE) || wParam == WParam(VK_RETURN)) box->Close();
                    return 0;
                case WM_CLOSE:
                    box->Close(WM_CLOSE);
                    return 0;
                case WM_COMMAND:
                    // wParam is kept so that the shell later gets the same command. Other commands
                    // are dropped, the About command among them, so a second box cannot open over
                    // this one.
                    if (LowWord(wParam) == kExitCommand) box->Close(WM_COMMAND, wParam);
                    return 0;
                // The window's own messages still go to the shell; without WM_DESTROY,
                // App::WindowProcedure could not post the quit message.
                case WM_CREATE:
                case WM_DESTROY:
                case WM_ACTIVATE:
                case WM_BRING_TO_FRONT:
                    return underneath ? underneath(w, message, wParam, lParam) : 0;
                default:
                    // Timers wait for the box to close; other input is the box's alone.
                    return 0;
            }
        });
    owner.Invalidate(box->layout.panel);

    Platform& platform = owner.GetPlatform();
    Message msg;
    while (!box->done && owner.IsAlive()) {
        // A false return means the quit message has already left the queue, with the exit code in
        // its wParam. It is posted again so that the outer loop ends too, with the same code.
        if (!platform.GetMessage(msg)) {
            // The quit message belongs to the outer loop.
            platform.PostQuitMessage(int(msg.wParam));
            break;
        }
        // A key that matches a shortcut is used up here and not dispatched as well; the Exit
        // shortcut thus arrives as WM_COMMAND in the procedure above.
        if (platform.TranslateAccelerator(ProgramAccelerators(), msg)) continue;
        platform.TranslateMessage(msg);
        platform.DispatchMessage(msg);
    }
    if (!owner.IsAlive()) return;
    // The old procedure must be back before the held message is posted, or the box would swallow
    // it again. Posting rather than sending lets ShowAbout return first, so the window is not
    // closed from inside this call.
    owner.SetProc(underneath);
    owner.Invalidate(box->layout.panel);
    if (box->forward != 0) owner.PostMessage(box->forward, box->forwardWParam, 0);
}

}  // namespace quendal::app
