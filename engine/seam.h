// The core's only contact with the outside world for time and chance: a millisecond tick
// counter and a seedable pseudo-random generator. The program uses the real clock; tests
// and the match simulator substitute their own sources so that every run is reproducible.
#pragma once

#include <cstdint>

namespace quendal {

// Milliseconds since an arbitrary start, wrapping at 2^32 like a device's tick counter.
uint32_t TickCount();

// Replaces the tick source; nullptr restores the real clock.
using TickSource = uint32_t (*)(void* context);
void SetTickSource(TickSource source, void* context);

// Seeds the generator. Every shuffle and every opponent draw seeds it from TickCount().
void SeedRandom(uint32_t seed);

// The next non-negative draw, 0 .. 2^31 - 1.
int32_t NextRandom();

// lo + (r mod (hi - lo + 1)) with r the next draw; hi must not be below lo.
int32_t RandomInRange(int32_t lo, int32_t hi);

// While a hook is set, NextRandom returns what the hook gives (any negative value is folded to
// non-negative) and SeedRandom leaves the hook alone: tests use it to fix the draws exactly.
using RandomHook = int32_t (*)(void* context);
void SetRandomHook(RandomHook hook, void* context);

// For loops that draw many times (the shuffle) without a call per draw. While no hook is set,
// TakeRandomState copies out the generator's state; NextDraw(state) then gives exactly what
// NextRandom would, in the same order, and PutRandomState hands the advanced state back before
// anything else draws. With a hook set TakeRandomState is false and the caller uses NextRandom.
bool TakeRandomState(uint64_t& state);
void PutRandomState(uint64_t state);

// The generator is PCG32 (O'Neill): small, fast, and good enough that a shuffle shows no
// pattern. Its state moves on by one multiplication and one addition per draw.
inline constexpr uint64_t kGeneratorMultiplier = 6364136223846793005ULL;
inline constexpr uint64_t kGeneratorIncrement = 0xda3e39cb94b95bdbULL;

// The output of a state, before the state moves on.
inline uint32_t GeneratorOutput(uint64_t state) {
    const uint32_t xorshifted = static_cast<uint32_t>(((state >> 18u) ^ state) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(state >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// One step of the generator.
inline uint32_t StepGenerator(uint64_t& state) {
    const uint64_t old = state;
    state = old * kGeneratorMultiplier + kGeneratorIncrement;
    return GeneratorOutput(old);
}

// The state two steps on, in one multiplication and one addition (both constants wrap modulo
// 2^64 like the state itself).
inline uint64_t SkipTwoDraws(uint64_t state) {
    constexpr uint64_t kMultiplier = kGeneratorMultiplier * kGeneratorMultiplier;
    constexpr uint64_t kIncrement =
        kGeneratorIncrement * kGeneratorMultiplier + kGeneratorIncrement;
    return state * kMultiplier + kIncrement;
}

// NextRandom's unhooked draw from a taken state.
inline int32_t NextDraw(uint64_t& state) {
    return static_cast<int32_t>(StepGenerator(state) >> 1);
}

// The draw NextDraw would give from this state, leaving the state where it is.
inline int32_t DrawAt(uint64_t state) {
    return static_cast<int32_t>(GeneratorOutput(state) >> 1);
}

// x mod d for every 32-bit x and a fixed d >= 1, by a precomputed 64-bit reciprocal instead of a
// division: exactly x % d (Lemire, Kaser and Kurz, "Faster remainder by direct computation",
// 2019). d == 1 wraps the reciprocal to 0, which still gives 0.
class ExactModulo {
  public:
    explicit ExactModulo(uint32_t d) : divisor_(d), reciprocal_(UINT64_MAX / d + 1) {}
    uint32_t Of(uint32_t x) const {
        __extension__ using Wide = unsigned __int128;
        const uint64_t fraction = reciprocal_ * x;
        return static_cast<uint32_t>((static_cast<Wide>(fraction) * uint64_t{divisor_}) >> 64);
    }

  private:
    uint32_t divisor_;
    uint64_t reciprocal_;
};

}  // namespace quendal
