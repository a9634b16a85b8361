#pragma once
// Where AdForCoinPanel finds its parts, by child index below the popup's root, below its panel and below
// the panel's info.

struct AdForCoinPanelLayout {
    static constexpr int kPanel = 1;  // scales in and out
    // under the panel
    static constexpr int kInfo = 0;
    static constexpr int kWatchButton = 3;
    static constexpr int kCloseButton = 4;
    static constexpr int kRewardLabel = 3;  // under the info
};
