#pragma once
// Where PlayerHealthBar finds its bars, by child index below its own object, and each bar's label below it.

struct PlayerHealthBarLayout {
    static constexpr int kHealthBar = 0;
    static constexpr int kShieldBar = 1;
    static constexpr int kLabel = 2;  // under either bar
};
