#pragma once
// The first-play overlay: a joystick hint whose knob circles until the vehicle has moved off, then an
// objective hint; once closed it never shows again (the save store remembers).

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/motion/Motion.h"
#include "platform/tasks/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// Sits on the tutorial panel, whose parent is the tutorial root. The joystick hint with its
/// knob, the two panels' fill masks and the end pointer by child index: MoveTutorialLayout.
class MoveTutorial final : public engine::Component {
public:
    static constexpr const char* kActiveKey = "MoveTutorialActive";
    static constexpr float kFillSeconds = 0.35f;
    static constexpr float kMovementFillDelaySeconds = 0.5f;
    static constexpr int kHintDelayMs = 300;          // after the movement panel has filled
    static constexpr float kCycleRestSeconds = 0.5f;  // between knob cycles
    static constexpr int kPointerDelayMs = 200;
    static constexpr int kPointerFlips = 10;
    static constexpr int kPointerFlipMs = 200;
    static constexpr int kObjectiveHoldMs = 1000;

    /// Scene data: the knob's circle radius, in anchored-position units.
    float radius = 100.0f;
    /// Scene data: seconds of one cycle's movement, shared 0.15 : 0.7 : 0.15 between up, circle, down.
    float duration = 2.0f;

protected:
    void Start() override;

private:
    engine::Task<> OpenMovementTutorial(engine::CancellationToken token);
    engine::Task<> OpenObjectiveTutorial();
    engine::Routine ShowTutorial();
    void OnCloseMoveTutorial();
    void PutKnob(engine::Vector2 p);

    engine::Ref<engine::RectTransform> handle;
    engine::RoutineHandle _knobRoutine;
    engine::Ref<engine::Image> _movementMask;
    engine::Ref<engine::Image> _objectiveMask;
    engine::Ref<engine::GameObject> _endPointer;
    engine::Ref<engine::RectTransform> _joystickRect;
    // A close that comes while the opening still runs ends the opening, so no hint appears after it.
    engine::CancellationTokenSource _opening;
    engine::MotionHandle _movementFill;
};
