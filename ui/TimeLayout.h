#pragma once
// Where TimeController finds its label, by child index below its own object.

namespace UI {

struct TimeLayout {
    static constexpr int kTimerLabel = 2;
};

}  // namespace UI
