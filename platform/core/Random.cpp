#include "platform/core/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

Rng& EngineRng() {
    static Rng rng(std::random_device{}());
    return rng;
}
}  // namespace

void Rng::Seed(std::uint64_t seed) {
    for (auto& s : s_) s = static_cast<std::uint32_t>(SplitMix(seed));
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Rng::NextU32() {
    std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

std::uint32_t Rng::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        std::uint32_t threshold = -bound % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

float Rng::NextFloatInclusive() {
    // 2^24 + 1 equally spaced values from 0 to 1, both included.
    return static_cast<float>(Below((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

void Random::InitState(std::uint64_t seed) {
    EngineRng().Seed(seed);
}

float Random::value() {
    return EngineRng().NextFloatInclusive();
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(EngineRng().Below(span)));
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float sq = v.sqrMagnitude();
        if (sq > 1e-6f && sq <= 1.0f) return v / std::sqrt(sq);
    }
}

Vector3 Random::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(value());
    return {std::cos(a) * r, std::sin(a) * r};
}

Quaternion Random::rotation() {
    Vector3 axis = onUnitSphere();
    return Quaternion::AngleAxis(Range(0.0f, 360.0f), axis);
}

}  // namespace engine
