#pragma once
// Where TargetCounter finds its parts, by child index below its own object. Children 0 and 2 are not read.

struct TargetCounterLayout {
    static constexpr int kBar = 1;  // the route progress bar
    static constexpr int kPercentLabel = 3;
};
