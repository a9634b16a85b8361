#include "ui/MouseFollower.h"

#include "platform/ui/EventSystem.h"

namespace UI {

void MouseFollower::Start() {
    _rect = GetComponent<engine::RectTransform>();
}

void MouseFollower::Update() {
    const engine::EventSystem& events = engine::EventSystem::Current();
    const engine::Vector2 p = events.pointerPosition();
    transform()->set_position({p.x, p.y, 0.0f});
    if (events.pointerDownThisFrame())
        transform()->set_localScale(_buttonDownScale);
    else if (events.pointerUpThisFrame())
        transform()->set_localScale(_buttonUpScale);
}

}  // namespace UI
