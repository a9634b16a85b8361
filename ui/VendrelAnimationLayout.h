#pragma once
// Where VendrelAnimation finds the logo's parts, by child index below its own object.

struct VendrelAnimationLayout {
    static constexpr int kIcon = 0;
    static constexpr int kText = 1;  // fetched, never animated
};
