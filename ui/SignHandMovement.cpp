#include "ui/SignHandMovement.h"

namespace UI {

using engine::Vector3;

void SignHandMovement::OnEnable() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vector2 a = rect->anchoredPosition();
    const Vector3 p{a.x, a.y, 0.0f};
    _motionHandle = engine::Motion::Create(p, p + Vector3{0.0f, -kDrop, 0.0f}, kPassSeconds)
                        .WithLoops(kPasses, engine::LoopType::Yoyo)
                        .BindToAnchoredPosition(rect);
}

void SignHandMovement::OnDisable() {
    if (_motionHandle.IsActive()) _motionHandle.Cancel();
}

}  // namespace UI
