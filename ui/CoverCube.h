#pragma once
// Slides its panel from where it is laid out to its parent's origin when it first becomes active.

#include "platform/core/GameObject.h"

namespace UI {

class CoverCube final : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.5f;  // scaled game time, quadratic ease-out

protected:
    void Start() override;
};

}  // namespace UI
