#pragma once
// Where GetMoreHeart (the out-of-hearts popup) finds its parts, by child index: below the popup's root,
// below its panel, and so on down. Child 0 of the root and 1 and 2 of the panel are not read.

namespace UI {

struct GetMoreHeartLayout {
    static constexpr int kPanel = 1;  // scales in and out
    // under the panel
    static constexpr int kInfo = 0;
    static constexpr int kRefillButton = 3;
    static constexpr int kCloseButton = 4;
    // under the info: 0 is its title
    static constexpr int kTimerLabel = 1;
    static constexpr int kCountBox = 2;
    static constexpr int kCountLabel = 0;  // under the count box
    // under the refill button: 0 is its caption
    static constexpr int kCoinPrice = 1;
    static constexpr int kAdPrice = 2;
    static constexpr int kCostLabel = 0;  // under the coin price
};

}  // namespace UI
