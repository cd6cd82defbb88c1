#include "engine/seam.h"

#include <ctime>

namespace quendal {
namespace {

TickSource gTickSource = nullptr;
void* gTickContext = nullptr;

RandomHook gRandomHook = nullptr;
void* gRandomContext = nullptr;

// PCG32 (O'Neill): small, fast, and good enough that a shuffle shows no pattern.
uint64_t gState = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

uint32_t Pcg32() {
    uint64_t old = gState;
    gState = old * 6364136223846793005ULL + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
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
    return static_cast<int32_t>(lo + NextRandom() % span);
}

void SetRandomHook(RandomHook hook, void* context) {
    gRandomHook = hook;
    gRandomContext = context;
}

}  // namespace quendal
