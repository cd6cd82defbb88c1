// The sounds, synthesised from short text recipes (see resources/README.md for the language).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lists.h"

namespace rescomp {

struct Wave {
    int rate = 22050;
    int bits = 16;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved; 8-bit waves keep their values in -128..127

    int Frames() const { return channels ? int(samples.size()) / channels : 0; }
};

// Answers false with a message at the first fault in the recipe.
bool Synthesize(const WaveLine& item, Wave* out, std::string* error);

// A complete RIFF/WAVE file holding the wave as PCM.
std::vector<unsigned char> EncodeWav(const Wave& wave);

}  // namespace rescomp
