#pragma once
// Easing formulas of the hand-timed UI animations, in single precision.

class Easings {
public:
    /// Time-based quadratic ease-out: b at t = 0, b + c at t = d. t is not clamped (past d it turns back).
    static float QuadEaseOut(float t, float b, float c, float d);
    /// Progress-based (val 0..1): from start past end, settling on end. The game passes overshoot 1.5.
    static float easeOutBack(float start, float end, float val, float overshoot);
    /// Progress-based (val 0..1): dips below start first, then rises to end.
    static float easeInBack(float start, float end, float val, float overshoot);

    static constexpr float kBackConstant = 1.70158f;
};
