#pragma once
// Where HandController finds its parts, by child index below its own object and below child 2.

namespace UI {

struct HandLayout {
    static constexpr int kCircle = 0;
    static constexpr int kCircle2 = 1;
    static constexpr int kHandShadow = 2;
    static constexpr int kHand = 0;  // under the hand's shadow
};

}  // namespace UI
