#pragma once
// Where UpgradeFrame finds its labels, by child index below its own object. Child 0 is not read.

struct UpgradeFrameLayout {
    static constexpr int kName = 1;
    static constexpr int kValue = 2;
};
