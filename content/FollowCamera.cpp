#include "content/FollowCamera.h"

#include "platform/core/Time.h"

namespace content {

using engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    const float m = v.magnitude();
    return m > 1e-5f ? v / m : Vector3{};
}
}  // namespace

void FollowCamera::Snap() {
    if (!target) return;
    if (Vector3 h = Flat(target->forward()); h.sqrMagnitude() > 0.0f) heading_ = h;
    Place(heading_);
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    // A lagging heading keeps the view steady while the body rocks and yaws.
    if (Vector3 h = Flat(target->forward()); h.sqrMagnitude() > 0.0f) {
        Vector3 blended = Flat(Vector3::Lerp(heading_, h, headingLerpRate * engine::Time::deltaTime()));
        if (blended.sqrMagnitude() > 0.0f) heading_ = blended;
    }
    Place(heading_);
}

void FollowCamera::Place(Vector3 heading) {
    const Vector3 focus = target->position();
    transform()->set_position(focus - heading * distance + Vector3::up() * height);
    transform()->LookAt(focus + heading * lookAhead);
}

}  // namespace content
