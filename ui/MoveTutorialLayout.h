#pragma once
// Where MoveTutorial finds its parts, by child index below the tutorial panel (its own object).

struct MoveTutorialLayout {
    static constexpr int kJoystickHint = 0;
    static constexpr int kHintPad = 0;  // under the joystick hint
    static constexpr int kKnob = 0;     // under the pad
    static constexpr int kMovementMask = 1;
    static constexpr int kObjectiveMask = 2;
    static constexpr int kEndPointer = 3;
};
