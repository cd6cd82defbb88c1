/*
 * Walks the chunks of a wave file held in memory and measures its PCM samples. The format and data
 * chunks may come in either order, so the channel, width and rate checks wait until the walk is
 * over. `out` is written only on success, and its `samples` points into the caller's bytes, which
 * must therefore outlive it.
 */
#include "platform/wave.h"

namespace quendal::platform {
namespace {

uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

}  // namespace

bool ParseWave(const uint8_t* data, size_t size, WaveInfo& out) {
    if (!data || size < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "WAVE")) return false;
    WaveInfo info;
    bool haveFormat = false;
    bool haveData = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const size_t length = Read32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body <= size, so this subtraction cannot wrap; pos + 8 + length
        // is never formed before it is checked.
        if (length > size - body) {
            // A data chunk cut short (or declaring more than it holds) keeps what is there.
            if (!Tag(chunk, "data")) return false;
        }
        const size_t available = length > size - body ? size - body : length;
        if (Tag(chunk, "fmt ")) {
            if (available < 16) return false;
            const uint16_t format = Read16(chunk + 8);
            info.channels = Read16(chunk + 10);
            info.sampleRate = int(Read32(chunk + 12));
            info.bitsPerSample = Read16(chunk + 22);
            if (format != 1) return false;  // PCM only
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            info.samples = data + body;
            info.sampleBytes = available;
            haveData = true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves the walk on by 6.
        pos = body + available + (available & 1);
    }
    if (!haveFormat || !haveData) return false;
    if (info.channels < 1 || info.channels > 2) return false;
    if (info.bitsPerSample != 8 && info.bitsPerSample != 16) return false;
    if (info.sampleRate < 1000 || info.sampleRate > 192000) return false;
    const size_t frame = size_t(info.channels) * size_t(info.bitsPerSample / 8);
    // Cuts a frame that is not whole: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000.
    info.sampleBytes -= info.sampleBytes % frame;
    const uint64_t frames = info.sampleBytes / frame;
    // Adding rate - 1 rounds up: 250 frames at 22050 Hz last 11.3 ms and give 12.
    info.durationMs =
        uint32_t((frames * 1000 + uint64_t(info.sampleRate) - 1) / uint64_t(info.sampleRate));
    out = info;
    return true;
}

}  // namespace quendal::platform
