#pragma once
// In-place list shuffle drawing from one generator shared by the whole game. Main thread only.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/Random.h"

class PelkUtils {
public:
    /// Fisher-Yates from the end: n - 1 draws with exclusive bounds n, n - 1, ..., 2. Any list with
    /// size() and operator[].
    template <class List>
    static void Shuffle(List& list) {
        std::size_t n = list.size();
        engine::Rng& r = rng();
        while (n > 1) {
            auto k = static_cast<std::size_t>(r.Below(static_cast<std::uint32_t>(n)));
            --n;
            auto value = std::move(list[k]);
            list[k] = std::move(list[n]);
            list[n] = std::move(value);
        }
    }

    /// Fixes the shared sequence. Only a repeatable run (the program's --seed) and tests call it; otherwise
    /// it is seeded from entropy and every launch shuffles differently.
    static void Seed(std::uint64_t seed);

private:
    /// Created on first use from an entropy seed; lives until the process ends.
    static engine::Rng& rng();
};
