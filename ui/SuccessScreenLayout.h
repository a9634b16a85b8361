#pragma once
// Where SuccessScreenController finds the success screen's parts, by child index: below the screen's root
// (which carries the canvas group), below its banner and below its continue button. Children 0 and 1 of
// the banner and 0 of the button are not read.

namespace UI {

struct SuccessScreenLayout {
    static constexpr int kBackground = 0;  // fetched, never driven
    static constexpr int kBanner = 1;      // the level-complete banner, popped in first
    static constexpr int kMessage = 2;
    static constexpr int kContinueButton = 3;  // popped in last
    static constexpr int kBurstLeft = 4;
    static constexpr int kBurstRight = 5;
    static constexpr int kRewardPanel = 6;
    static constexpr int kCompleteIcon = 2;   // under the banner
    static constexpr int kContinueShine = 1;  // under the continue button
};

}  // namespace UI
