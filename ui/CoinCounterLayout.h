#pragma once
// Where CoinCounter finds its parts, by child index below its own object and below child 0.

struct CoinCounterLayout {
    static constexpr int kBox = 0;
    static constexpr int kAdButton = 1;
    // under the box
    static constexpr int kNumber = 0;
    static constexpr int kParticles = 1;
};
