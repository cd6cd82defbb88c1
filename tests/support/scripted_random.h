// Test helpers that pin the core's seam: a scripted sequence of random draws and a fixed clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/seam.h"

namespace quendal::testing {

// Installs itself as the random hook for its lifetime; draws cycle through the given values.
class ScriptedRandom {
  public:
    ScriptedRandom(std::initializer_list<int32_t> draws) : draws_(draws) {
        SetRandomHook(&ScriptedRandom::Next, this);
    }
    explicit ScriptedRandom(std::vector<int32_t> draws) : draws_(std::move(draws)) {
        SetRandomHook(&ScriptedRandom::Next, this);
    }
    ~ScriptedRandom() { SetRandomHook(nullptr, nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    size_t used() const { return used_; }

  private:
    static int32_t Next(void* self) {
        auto* s = static_cast<ScriptedRandom*>(self);
        if (s->draws_.empty()) return 0;
        return s->draws_[s->used_++ % s->draws_.size()];
    }
    std::vector<int32_t> draws_;
    size_t used_ = 0;
};

// Installs a fixed tick counter for its lifetime.
class FixedClock {
  public:
    explicit FixedClock(uint32_t now) : now_(now) { SetTickSource(&FixedClock::Now, this); }
    ~FixedClock() { SetTickSource(nullptr, nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void Set(uint32_t now) { now_ = now; }
    void Advance(uint32_t ms) { now_ += ms; }

  private:
    static uint32_t Now(void* self) { return static_cast<FixedClock*>(self)->now_; }
    uint32_t now_;
};

}  // namespace quendal::testing
