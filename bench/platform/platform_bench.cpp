// The drawing the screens do most: whole-screen copies, keyed copies of panels, the squeezed
// copies of a roll-down, and label text.
#include <benchmark/benchmark.h>

#include "platform/draw_context.h"
#include "platform/font.h"
#include "platform/image.h"

namespace {

using namespace quendal::platform;

// Times copies and label text drawn into a 240 by 320 image in memory. Images, contexts and the
// font are made before each loop, so only the drawing calls are timed. Source pixels come from a
// fixed-seed generator, with roughly one in seven set to the key colour.
Image Noise(int w, int h, Colour key) {
    Image img(w, h);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245 + 12345;
            // The shift drops the low bits, which repeat quickly in a generator of this kind, and
            // leaves a 24-bit colour.
            img.SetPixel(x, y, (s >> 8) % 7 == 0 ? key : (s >> 8));
        }
    }
    return img;
}

void BM_CopyWholeScreen(benchmark::State& state) {
    const Image src = Noise(240, 320, 0);
    Image dst(240, 320);
    DrawContext dc = DrawContext::ForImage(dst);
    for (auto _ : state) {
        dc.Copy(0, 0, src);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 240 * 320);
}
BENCHMARK(BM_CopyWholeScreen);

void BM_CopyTransparentPanel(benchmark::State& state) {
    const Image src = Noise(150, 170, 0x143910);
    Image dst(240, 320);
    DrawContext dc = DrawContext::ForImage(dst);
    for (auto _ : state) {
        // The key must equal the one given to Noise, or hardly any pixel would match it.
        dc.CopyTransparent(45, 75, 150, 170, src, 0, 0, 0x143910);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 150 * 170);
}
BENCHMARK(BM_CopyTransparentPanel);

void BM_CopyStretchedPanel(benchmark::State& state) {
    const Image src = Noise(150, 170, 0);
    Image dst(240, 320);
    DrawContext dc = DrawContext::ForImage(dst);
    for (auto _ : state) {
        // Squeezes 170 source rows into 90 and keeps the width at 150.
        dc.CopyStretched(45, 75, 150, 90, src, 0, 0, 150, 170);
        benchmark::ClobberMemory();
    }
    // Items are destination pixels, 13,500 a copy, not the 25,500 of the source.
    state.SetItemsProcessed(state.iterations() * 150 * 90);
}
BENCHMARK(BM_CopyStretchedPanel);

void BM_MeasureAndDrawLabel(benchmark::State& state) {
    FontDesc desc;
    desc.weight = 700;
    const std::unique_ptr<Font> font = Font::Create(desc);
    Image dst(240, 320);
    DrawContext dc = DrawContext::ForImage(dst);
    dc.SelectFont(font.get());
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColour(0xFFFFFF);
    const wchar_t* text = L"Blinds: $10000 - $20000";
    for (auto _ : state) {
        // Measuring is timed along with drawing, since its result sizes the rectangle.
        const Size s = dc.MeasureText(text);
        dc.DrawText(text, Rect::FromSize(50, 284, s.width, s.height), DT_NOPREFIX);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MeasureAndDrawLabel);

}  // namespace
