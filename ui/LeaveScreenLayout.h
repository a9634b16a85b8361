#pragma once
// Where LeaveScreen finds its parts, by child index below the popup's root and below its panel. Child 0 of
// the root and 0 to 2 of the panel are not read.

namespace UI {

struct LeaveScreenLayout {
    static constexpr int kPanel = 1;  // scales in and out
    // under the panel
    static constexpr int kTryAgainButton = 3;
    static constexpr int kCloseButton = 4;
};

}  // namespace UI
