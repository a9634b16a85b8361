#pragma once
// Where ProgressBarController finds its part, by child index below its own object.

namespace UI {

struct ProgressBarLayout {
    static constexpr int kSlider = 0;
};

}  // namespace UI
