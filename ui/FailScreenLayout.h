#pragma once
// Where FailScreenController finds the fail screen's parts, by child index: below the screen's root (which
// carries the canvas group), below its panel, and so on down. Child 1 of the root, 2 of the panel and 0 of
// the header box are not read.

namespace UI {

struct FailScreenLayout {
    static constexpr int kBackground = 0;  // fetched, never driven
    static constexpr int kPanel = 2;       // scaled in
    // under the panel
    static constexpr int kBodyBox = 0;
    static constexpr int kTryAgainCavity = 1;  // the try-again button's backing, hidden on try again
    static constexpr int kHeaderBox = 3;
    static constexpr int kUpgradeButton = 4;
    static constexpr int kTryAgainButton = 5;
    static constexpr int kRewardPanel = 6;
    static constexpr int kBodyText = 0;    // under the body box
    static constexpr int kHeaderText = 1;  // under the header box
    // under the upgrade button: 0 is its caption
    static constexpr int kUpgradePrice = 1;
    static constexpr int kUpgradeShine = 2;
    static constexpr int kPriceText = 0;  // under the price
};

}  // namespace UI
