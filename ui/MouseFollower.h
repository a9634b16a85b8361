#pragma once
// An image that follows the pointer and shrinks while the primary button is held, whatever the time
// scale.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace UI {

/// Meant for a screen-overlay canvas, where a position in pixels puts the image under the pointer.
class MouseFollower final : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> _rect;
    const engine::Vector3 _buttonDownScale{0.9f, 0.9f, 0.9f};
    const engine::Vector3 _buttonUpScale{1.0f, 1.0f, 1.0f};
};

}  // namespace UI
