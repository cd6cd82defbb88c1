#include "app/about_box.h"

#include <algorithm>
#include <memory>

#include "app/shell_texts.h"
#include "platform/font.h"
#include "platform/resource_entry.h"

namespace quendal::app {

using namespace platform;

namespace {

constexpr Size kPanelSize{196, 88};
constexpr int kCaptionHeight = 20;
constexpr Colour kBorderColour = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(0xFF, 0xFF, 0xFF);
constexpr Colour kTextColour = Rgb(0, 0, 0);

// The icon composed over the box's body colour at its stored size; nullptr when missing.
std::unique_ptr<Image> LoadIcon() {
    const ResourceEntry* e = FindResource(kIconResource);
    if (!e || (e->kind != ResourceKind::Icon && e->kind != ResourceKind::Bitmap) || !e->data ||
        e->width <= 0 || e->height <= 0 || e->size < size_t(e->width) * size_t(e->height) * 4) {
        return nullptr;
    }
    std::unique_ptr<Image> image = Image::Create(e->width, e->height);
    if (!image) return nullptr;
    const unsigned char* p = e->data;
    for (int y = 0; y < e->height; ++y) {
        for (int x = 0; x < e->width; ++x, p += 4) {
            const unsigned a = e->kind == ResourceKind::Icon ? p[3] : 255;
            auto mix = [a](unsigned fg, unsigned bg) {
                return uint8_t((fg * a + bg * (255 - a) + 127) / 255);
            };
            image->SetPixel(
                x, y,
                Rgb(mix(p[0], RedOf(kAboutBodyColour)), mix(p[1], GreenOf(kAboutBodyColour)),
                    mix(p[2], BlueOf(kAboutBodyColour))));
        }
    }
    return image;
}

void FrameRect(DrawContext& dc, const Rect& r, Colour c) {
    dc.FillRect({r.left, r.top, r.right, r.top + 1}, c);
    dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
    dc.FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
    dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

struct AboutBox {
    AboutLayout layout;
    std::unique_ptr<Font> bold;
    std::unique_ptr<Font> regular;
    std::unique_ptr<Image> icon;
    bool done = false;
    bool okPressed = false;
    uint32_t forward = 0;  // a message to hand to the shell once the box is gone
    WParam forwardWParam = 0;

    void Draw(DrawContext& dc) const {
        const Rect& p = layout.panel;
        dc.FillRect(p, kAboutBodyColour);
        dc.FillRect(layout.caption, kAboutCaptionColour);
        FrameRect(dc, p, kBorderColour);
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        if (bold) {
            dc.SelectFont(bold.get());
            dc.SetTextColour(kWhite);
            const Rect title{layout.caption.left + 6, layout.caption.top, layout.ok.left - 4,
                             layout.caption.bottom};
            dc.DrawText(L"About Quendal", title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            FrameRect(dc, layout.ok, kWhite);
            dc.DrawText(L"OK", layout.ok, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (icon) {
            dc.CopyStretched(layout.icon.left, layout.icon.top, layout.icon.Width(),
                             layout.icon.Height(), *icon, 0, 0, icon->Width(), icon->Height());
        }
        if (regular) {
            dc.SelectFont(regular.get());
            dc.SetTextColour(kTextColour);
            dc.DrawText(L"Quendal Version 1.0", layout.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        dc.SelectFont(nullptr);
    }

    void Close(uint32_t forwardMessage = 0, WParam wParam = 0) {
        done = true;
        forward = forwardMessage;
        forwardWParam = wParam;
    }
};

}  // namespace

AboutLayout AboutBoxLayout(Size client) {
    AboutLayout l;
    // Centred; never left of or above the window's corner.
    const int x = std::max(0, (client.width - kPanelSize.width) / 2);
    const int y = std::max(0, (client.height - kPanelSize.height) / 2);
    l.panel = Rect::FromSize(x, y, kPanelSize.width, kPanelSize.height);
    l.caption = Rect::FromSize(x, y, kPanelSize.width, kCaptionHeight);
    l.ok = Rect::FromSize(l.panel.right - 34, y + 3, 30, kCaptionHeight - 6);
    l.icon = Rect::FromSize(x + 14, y + kCaptionHeight + 18, 32, 32);
    l.text = Rect::FromSize(x + 56, y + kCaptionHeight + 24, kPanelSize.width - 62, 20);
    return l;
}

void ShowAbout(Window& owner) {
    if (!owner.IsAlive()) return;
    auto box = std::make_shared<AboutBox>();
    const Rect client = owner.ClientRect();
    box->layout = AboutBoxLayout({client.Width(), client.Height()});
    box->bold = Font::Create({L"Tahoma", 12, 700});
    box->regular = Font::Create({L"Tahoma", 12, 400});
    box->icon = LoadIcon();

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
                    if (box->okPressed && hit) box->Close();
                    box->okPressed = false;
                    return 0;
                }
                case WM_KEYUP:
                    if (wParam == WParam(VK_ESCAPE) || wParam == WParam(VK_RETURN)) box->Close();
                    return 0;
                case WM_CLOSE:
                    box->Close(WM_CLOSE);
                    return 0;
                case WM_COMMAND:
                    if (LowWord(wParam) == kExitCommand) box->Close(WM_COMMAND, wParam);
                    return 0;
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
        if (!platform.GetMessage(msg)) {
            // The quit message belongs to the outer loop.
            platform.PostQuitMessage(int(msg.wParam));
            break;
        }
        if (platform.TranslateAccelerator(ProgramAccelerators(), msg)) continue;
        platform.TranslateMessage(msg);
        platform.DispatchMessage(msg);
    }
    if (!owner.IsAlive()) return;
    owner.SetProc(underneath);
    owner.Invalidate(box->layout.panel);
    if (box->forward != 0) owner.PostMessage(box->forward, box->forwardWParam, 0);
}

}  // namespace quendal::app
