#pragma once
// Where HeartManager finds its labels, by child index below its own object and below child 0.

namespace UI {

struct HeartManagerLayout {
    static constexpr int kLabels = 0;
    // under the labels
    static constexpr int kCountLabel = 0;
    static constexpr int kTimerLabel = 1;  // "FULL" or the time to the next heart
};

}  // namespace UI
