// The one harness of the drawing and screen tests: a headless platform with one window whose
// procedure records every message and hands it to a handler the test chooses, with small
// resource tables made up pixel by pixel and image comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_context.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "platform/resource_entry.h"

namespace quendal::testsupport {

using platform::Colour;
using platform::DrawContext;
using platform::Image;
using platform::Rect;

// A table of bitmap resources made by the test; Register() makes it the program's table.
class SyntheticResources {
  public:
    void Add(int32_t id, const Image& image) {
        auto data = std::make_unique<std::vector<unsigned char>>();
        data->reserve(size_t(image.Width()) * size_t(image.Height()) * 4);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Colour c = image.GetPixel(x, y);
                data->push_back(platform::RedOf(c));
                data->push_back(platform::GreenOf(c));
                data->push_back(platform::BlueOf(c));
                data->push_back(0);
            }
        }
        entries_.push_back({id, platform::ResourceKind::Bitmap, image.Width(), image.Height(),
                            data->data(), data->size()});
        data_.push_back(std::move(data));
    }
    void Register() const { platform::RegisterResources(entries_.data(), entries_.size()); }

  private:
    std::vector<std::unique_ptr<std::vector<unsigned char>>> data_;
    std::vector<platform::ResourceEntry> entries_;
};

inline Image Solid(int w, int h, Colour c) {
    Image image(w, h);
    image.Fill(c);
    return image;
}

// Every pixel different from its neighbours: tag in the blue byte, y in green, x in red.
inline Image Pattern(int w, int h, uint8_t tag) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, platform::Rgb(uint8_t(x), uint8_t(y), tag));
    }
    return image;
}

// The w x h part of `image` at (x, y), as a new image.
inline Image Crop(const Image& image, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) out.SetPixel(i, j, image.GetPixel(x + i, y + j));
    }
    return out;
}

// Where the two images first differ, for a readable failure; "" when equal.
inline std::string FirstDifference(const Image& actual, const Image& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return "sizes differ: " + std::to_string(actual.Width()) + "x" +
               std::to_string(actual.Height()) + " vs " + std::to_string(expected.Width()) + "x" +
               std::to_string(expected.Height());
    }
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (actual.GetPixel(x, y) != expected.GetPixel(x, y)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "at (%d, %d): 0x%06X instead of 0x%06X", x, y,
                              unsigned(actual.GetPixel(x, y)), unsigned(expected.GetPixel(x, y)));
                return buf;
            }
        }
    }
    return "";
}

// A headless platform with one window (240 x 320 unless told) whose procedure logs every message
// and hands it to `handler` (default processing when there is none or it answers -1).
struct WindowHarness {
    using Handler = std::function<platform::LResult(platform::Window&, uint32_t, platform::WParam,
                                                    platform::LParam)>;

    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Platform> platform;
    platform::Window* window = nullptr;
    std::vector<platform::Message> log;
    Handler handler;
    // The accelerators Run() passes to the message loop (Alt+/ and Alt+F4 by default).
    const platform::AcceleratorTable* accelerators = &platform::ProgramAccelerators();

    explicit WindowHarness(Handler h = nullptr, platform::Size screen = {240, 320})
        : handler(std::move(h)) {
        auto b = std::make_unique<platform::HeadlessBackend>(screen);
        backend = b.get();
        platform = std::make_unique<platform::Platform>(std::move(b));
        platform::WindowConfig config;
        config.title = L"test";
        window =
            platform->CreateMainWindow(config,
                                       [this](platform::Window& w, uint32_t m, platform::WParam wp,
                                              platform::LParam lp) -> platform::LResult {
                                           log.push_back({&w, m, wp, lp, platform->Now(), 0});
                                           if (handler) {
                                               const platform::LResult r = handler(w, m, wp, lp);
                                               if (r != -1) return r;
                                           }
                                           return platform::DefWindowProc(w, m, wp, lp);
                                       });
    }

    // Runs a script of the headless backend to its end (or until the window quits); answers the
    // exit code.
    int Run(const std::string& script) {
        std::string error;
        EXPECT_TRUE(backend->AddScript(script, error)) << error;
        return platform->RunMessageLoop(accelerators);
    }

    const Image& Screen() const { return window->Framebuffer(); }

    // Draws straight onto the window.
    void Draw(const std::function<void(DrawContext&)>& draw) {
        DrawContext dc = window->GetDC();
        draw(dc);
        window->ReleaseDC(dc);
    }

    // Paints the whole window black, so a test starts from a known screen.
    void ClearToBlack() {
        const Image& screen = Screen();
        Draw([&](DrawContext& dc) { dc.FillRect({0, 0, screen.Width(), screen.Height()}, 0); });
    }

    std::vector<platform::Message> Messages(uint32_t message) const {
        std::vector<platform::Message> out;
        for (const platform::Message& m : log) {
            if (m.message == message) out.push_back(m);
        }
        return out;
    }

    void ClearLog() { log.clear(); }
};

}  // namespace quendal::testsupport
