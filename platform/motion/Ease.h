#pragma once
// Ease curves shared by the motion and the tween libraries: a pass fraction 0..1 in, an eased fraction out.
// Every curve gives 0 at 0 and 1 at 1; the back curves overshoot in between.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,   // 2.70158 x^3 - 1.70158 x^2: dips below 0 first
    OutBack,  // 1 + 2.70158 (x-1)^3 + 1.70158 (x-1)^2: overshoots 1, settles on it
    InOutBack,
};

/// The eased fraction for pass fraction t (not clamped: callers keep t in 0..1).
float EvaluateEase(Ease ease, float t);

}  // namespace engine
