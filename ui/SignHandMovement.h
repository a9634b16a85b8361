#pragma once
// A hand that bobs down 24 units and back, five times in 5 s, each time it is enabled.

#include "platform/core/GameObject.h"
#include "platform/motion/Motion.h"
#include "platform/ui/RectTransform.h"

namespace UI {

class SignHandMovement final : public engine::Component {
public:
    static constexpr float kDrop = 24.0f;        // anchored-position units
    static constexpr float kPassSeconds = 0.5f;  // one way
    static constexpr int kPasses = 10;           // down, up, down, ... ending where it began

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::MotionHandle _motionHandle;
};

}  // namespace UI
