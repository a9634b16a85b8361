#pragma once
// Where GasBar finds its parts, by child index below its own object. Children 0 and 2 are not read.

struct GasBarLayout {
    static constexpr int kBar = 1;       // the gauge's progress bar
    static constexpr int kBarLabel = 2;  // under the bar: its number label
    static constexpr int kWarning = 3;   // the low-gas warning
};
