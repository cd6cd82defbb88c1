#include "synth.h"

namespace rescomp {

bool Synthesize(const WaveLine&, Wave*, std::string* error) {
    *error = "sounds are not synthesised yet";
    return false;
}

std::vector<unsigned char> EncodeWav(const Wave&) {
    return {};
}

}  // namespace rescomp
