// Wave files: a complete RIFF/WAVE file with PCM samples, checked and measured.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quendal::platform {

struct WaveInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;   // whole frames only
    uint32_t durationMs = 0;  // rounded up
};

// Answers false for anything but an uncompressed PCM wave of 8 or 16 bits, 1 or 2 channels,
// 1000 to 192000 Hz, whose chunks lie inside the data.
bool ParseWave(const uint8_t* data, size_t size, WaveInfo& out);

}  // namespace quendal::platform
