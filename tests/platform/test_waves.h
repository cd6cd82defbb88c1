// Small PCM waves built in memory and registered as the program's resources for a test.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resource_entry.h"

namespace quendal::platform::test {

inline void Put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((unsigned char)(x >> (8 * i)));
}
inline void Put16(std::vector<unsigned char>& v, uint16_t x) {
    v.push_back((unsigned char)x);
    v.push_back((unsigned char)(x >> 8));
}

// A RIFF/WAVE file of `frames` silent frames.
inline std::vector<unsigned char> MakeWave(int channels, int rate, int bits, uint32_t frames) {
    const uint32_t dataBytes = frames * uint32_t(channels) * uint32_t(bits / 8);
    std::vector<unsigned char> v;
    for (char c : {'R', 'I', 'F', 'F'}) v.push_back((unsigned char)c);
    Put32(v, 36 + dataBytes);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) v.push_back((unsigned char)c);
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, uint16_t(channels));
    Put32(v, uint32_t(rate));
    Put32(v, uint32_t(rate * channels * bits / 8));
    Put16(v, uint16_t(channels * bits / 8));
    Put16(v, uint16_t(bits));
    for (char c : {'d', 'a', 't', 'a'}) v.push_back((unsigned char)c);
    Put32(v, dataBytes);
    v.insert(v.end(), dataBytes, bits == 8 ? 128 : 0);
    return v;
}

// Registers the entries for the life of the object and clears the table afterwards.
struct ScopedResources {
    explicit ScopedResources(const std::vector<ResourceEntry>& e) : entries(e) {
        RegisterResources(entries.data(), entries.size());
    }
    ~ScopedResources() { RegisterResources(nullptr, 0); }
    std::vector<ResourceEntry> entries;
};

}  // namespace quendal::platform::test
