#pragma once
// A pointing hand that taps over and over: up and tilted in 0.2 s, back down in 0.75 s, again at once.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

class UnlockHand final : public engine::Component {
public:
    static constexpr float kStartDelaySeconds = 0.25f;  // after each enabling
    static constexpr float kUpSeconds = 0.2f;
    static constexpr float kDownSeconds = 0.75f;
    static constexpr float kLift = 20.0f;  // local units
    static constexpr float kTiltDegrees = 30.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartMovement();
    engine::Routine HandClickRoutine();
    void Pose(engine::Vector3 position, engine::Vector3 angles, float e);

    engine::Ref<engine::RectTransform> _rect;
    float _startY = 0.0f;  // the rest height, local y
    engine::RoutineHandle _handClick;
};
