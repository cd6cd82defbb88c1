#include "engine/seam.h"

#include <ctime>

namespace quendal {
namespace {

TickSource gTickSource = nullptr;
void* gTickContext = nullptr;

RandomHook gRandomHook = nullptr;
void* gRandomContext = nullptr;

uint64_t gState = 0x853c49e6748fea9bULL;

uint32_t Pcg32() {
    return StepGenerator(gState);
}

uint32_t RealTicks() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

}  // namespace

uint32_t TickCount() {
    return gTickSource ? gTickSource(gTickContext) : RealTicks();
}

void SetTickSource(TickSource source, void* context) {
    gTickSource = source;
    gTickContext = context;
}

void SeedRandom(uint32_t seed) {
    gState = 0;
    Pcg32();
    gState += seed;
    Pcg32();
}

int32_t NextRandom() {
    if (gRandomHook) {
        int32_t r = gRandomHook(gRandomContext);
        return r < 0 ? static_cast<int32_t>(static_cast<uint32_t>(r) & 0x7fffffffu) : r;
    }
    return static_cast<int32_t>(Pcg32() >> 1);
}

int32_t RandomInRange(int32_t lo, int32_t hi) {
    int64_t span = static_cast<int64_t>(hi) - lo + 1;
    if (span <= 0) return lo;
    // The draw is below 2^31 and not negative, so a span of 2^31 or more leaves it whole and a
    // smaller one takes the (cheaper) 32-bit remainder: the same value as the 64-bit one.
    const uint32_t r = static_cast<uint32_t>(NextRandom());
    const uint32_t offset = span > INT32_MAX ? r : r % static_cast<uint32_t>(span);
    return static_cast<int32_t>(lo + static_cast<int64_t>(offset));
}

bool TakeRandomState(uint64_t& state) {
    if (gRandomHook) return false;
    state = gState;
    return true;
}

void PutRandomState(uint64_t state) {
    gState = state;
}

void SetRandomHook(RandomHook hook, void* context) {
    gRandomHook = hook;
    gRandomContext = context;
}

}  // namespace quendal
