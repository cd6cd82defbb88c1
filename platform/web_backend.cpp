#include "platform/web_backend.h"

#include <emscripten.h>

#include <vector>

#include "common/utf8.h"

// The page's side, in platform/web/library_quendal.js.
extern "C" {
void quendal_web_open(int width, int height, const char* title);
void quendal_web_closed();
void quendal_web_present(const uint32_t* rgba, int width, int height);
int quendal_web_poll(int* event);
void quendal_web_wait(double timeoutMs);
int quendal_web_has_wave(int id);
void quendal_web_add_wave(int id, const float* samples, int frames, int channels, int rate);
void quendal_web_play(int id);
void quendal_web_stop();
void quendal_web_open_document(const char* path);
void quendal_web_message_box(const char* caption, const char* text, int icon);
}

namespace quendal::platform {
namespace {

// The event record quendal_web_poll fills: kind, x, y, key, alt, repeat.
constexpr int kEventFields = 6;

// Samples as Web Audio takes them: floats from -1 to 1, channels interleaved.
std::vector<float> ToFloatSamples(const WaveInfo& wave, int& frames) {
    const int bytesPerSample = wave.bitsPerSample / 8;
    const size_t count = wave.sampleBytes / size_t(bytesPerSample);
    frames = int(count / size_t(wave.channels));
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        if (bytesPerSample == 1) {
            out[i] = (float(wave.samples[i]) - 128.0f) / 128.0f;
        } else {
            const int16_t v = int16_t(uint16_t(wave.samples[2 * i]) |
                                      uint16_t(uint16_t(wave.samples[2 * i + 1]) << 8));
            out[i] = float(v) / 32768.0f;
        }
    }
    return out;
}

}  // namespace

void PresentOnCanvas(const Image& framebuffer) {
    // The framebuffer's 0x00BBGGRR is R, G, B, 0 in memory: the canvas wants the last byte 255.
    static std::vector<uint32_t> rgba;
    rgba.resize(size_t(framebuffer.Width()) * size_t(framebuffer.Height()));
    size_t i = 0;
    for (int y = 0; y < framebuffer.Height(); ++y) {
        const uint32_t* row = framebuffer.Row(y);
        for (int x = 0; x < framebuffer.Width(); ++x)
            rgba[i++] = (row[x] & kColourMask) | 0xFF000000u;
    }
    quendal_web_present(rgba.data(), framebuffer.Width(), framebuffer.Height());
}

WebBackend::WebBackend() : start_(emscripten_get_now()) {}

uint64_t WebBackend::Now() {
    const double elapsed = emscripten_get_now() - start_;
    return elapsed > 0 ? uint64_t(elapsed) : 0;
}

bool WebBackend::OpenWindow(Size clientSize, std::wstring_view title) {
    quendal_web_open(clientSize.width, clientSize.height, ToUtf8(title).c_str());
    return true;
}

void WebBackend::CloseWindow() {
    quendal_web_closed();
}

void WebBackend::Present(const Image& framebuffer) {
    PresentOnCanvas(framebuffer);
}

bool WebBackend::PollEvent(InputEvent& out) {
    int e[kEventFields] = {};
    if (!quendal_web_poll(e)) return false;
    out = InputEvent{};
    switch (e[0]) {
        case 0:
            out.kind = InputEvent::Kind::PenDown;
            break;
        case 1:
            out.kind = InputEvent::Kind::PenUp;
            break;
        case 2:
            out.kind = InputEvent::Kind::KeyDown;
            break;
        case 3:
            out.kind = InputEvent::Kind::KeyUp;
            break;
        case 4:
            out.kind = InputEvent::Kind::Close;
            break;
        default:
            out.kind = InputEvent::Kind::Activate;
            break;
    }
    out.x = e[1];
    out.y = e[2];
    out.key = e[3];
    out.alt = e[4] != 0;
    out.repeat = e[5] != 0;
    if (out.kind == InputEvent::Kind::KeyDown) out.character = CharacterOfKey(out.key);
    return true;
}

bool WebBackend::WaitEvent(bool hasDeadline, uint64_t deadline, InputEvent& out) {
    for (;;) {
        if (PollEvent(out)) return true;
        const uint64_t now = Now();
        if (hasDeadline && now >= deadline) return false;
        // Back to the browser until an event comes or the deadline passes (no deadline: only
        // an event wakes the program).
        quendal_web_wait(hasDeadline ? double(deadline - now) : -1.0);
    }
}

void WebBackend::PlayWave(int resourceId, const WaveInfo& wave, bool wait) {
    // Each wave goes to the page once, where it is kept.
    if (!quendal_web_has_wave(resourceId)) {
        int frames = 0;
        const std::vector<float> samples = ToFloatSamples(wave, frames);
        quendal_web_add_wave(resourceId, samples.data(), frames, wave.channels, wave.sampleRate);
    }
    quendal_web_play(resourceId);
    // The game holds for the sound's length, heard or not (before the page's first touch the
    // browser keeps it silent): its pace is the same either way.
    if (wait) emscripten_sleep(wave.durationMs);
}

void WebBackend::StopSound() {
    quendal_web_stop();
}

void WebBackend::OpenDocument(const std::string& path) {
    quendal_web_open_document(path.c_str());
}

void WebBackend::ShowMessageBox(std::wstring_view caption, std::wstring_view text,
                                MessageBoxIcon icon) {
    quendal_web_message_box(ToUtf8(caption).c_str(), ToUtf8(text).c_str(), int(icon));
}

}  // namespace quendal::platform
