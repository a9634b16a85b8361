#pragma once
// Where RewardPanel finds its parts, by child index below its own object: two rows laid out alike, each
// with a count label and a hidden reward object that holds the coins label.

struct RewardPanelLayout {
    static constexpr int kKillRow = 0;
    static constexpr int kDistanceRow = 1;
    // under a row
    static constexpr int kCount = 0;
    static constexpr int kReward = 1;
    static constexpr int kCoins = 0;  // under the reward object
};
