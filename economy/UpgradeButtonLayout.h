#pragma once
// Where UpgradeButton finds its parts, by child index below its own object, and so on down.

struct UpgradeButtonLayout {
    static constexpr int kFace = 0;
    static constexpr int kPriceTag = 1;
    static constexpr int kProgress = 2;
    // under the face
    static constexpr int kIcon = 0;
    static constexpr int kNameBox = 1;
    static constexpr int kName = 0;   // under the name box
    static constexpr int kPrice = 0;  // under the price tag
    static constexpr int kBar = 0;    // under the progress
};
