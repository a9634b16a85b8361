#pragma once
// Pops its object's scale up with a back ease-out each time it is enabled.

#include "platform/core/GameObject.h"
#include "platform/motion/Motion.h"

namespace Utilities {

class ScaleUp : public engine::Component {
public:
    engine::Vector3 scaleUpScale = engine::Vector3::one();
    float tweenDuration = 0;  // seconds of game time

    /// Moves the local scale from the scale it had when enabled to scaleUpScale.
    void ScaleUpTween();

protected:
    void OnEnable() override;
    // A pop cut short ends at the start scale, so the next enable pops from there again.
    void OnDisable() override;

private:
    engine::Vector3 _startScale;
    engine::MotionHandle _scaleUpTweenHandle;
};

}  // namespace Utilities
