#include "core/PelkUtils.h"

#include <random>

engine::Rng& PelkUtils::rng() {
    static engine::Rng generator([] {
        std::random_device entropy;
        return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
    }());
    return generator;
}

void PelkUtils::Seed(std::uint64_t seed) {
    rng().Seed(seed);
}
