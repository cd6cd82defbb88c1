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

}  // namespace quendal
