#pragma once
// A shine that sweeps across its button again and again until told to stop: 800 units to the right
// with a quadratic ease-out, a 2 s rest at the far end, then a jump back and the next sweep.

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// Sits on the shine image, a child of the button it decorates.
class ShineMovement final : public engine::Component {
public:
    float moveDuration = 1.0f;  // scene data: seconds of scaled game time per sweep [Limit: > 0]

    /// Sweeps from where the shine is now; may be called again at any time (restarts from there).
    void StartMovement();
    /// Ends the sweeps at their next wait (within a frame) and hides the shine where it is.
    void StopMovement();

    static constexpr float kSweepDistance = 800.0f;  // local units along x
    static constexpr float kRestSeconds = 2.0f;

private:
    engine::Task<> MoveRoutine();

    engine::Ref<engine::RectTransform> _thisRect;
    engine::Vector3 _startPosition;
    engine::Vector3 _endPosition;
    engine::Vector3 _currentPosition;
    engine::Ref<engine::Image> _image;
    std::optional<engine::CancellationTokenSource> _cancellationTokenSource;  // of the running sweep
};
