#pragma once
// The engine's random source: float ranges include both ends, integer ranges exclude the maximum.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Random {
public:
    /// Reseeds the engine generator (tests and --seed).
    static void InitState(std::uint64_t seed);
    /// Uniform in [min, max], both ends possible.
    static float Range(float min, float max);
    /// Uniform in [min, max); min when min >= max.
    static int Range(int min, int max);
    /// Uniform in [0, 1], both ends possible.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
};

/// A small, fast, seedable generator (xoshiro128**), usable on its own.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    /// Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);
    /// Uniform in [0, 1] inclusive.
    float NextFloatInclusive();

private:
    std::uint32_t s_[4];
};

}  // namespace engine
