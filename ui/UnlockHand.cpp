#include "ui/UnlockHand.h"

#include "platform/core/Time.h"

using engine::Time;
using engine::Vector3;

namespace {
/// The quadratic ease-out, clamped to 0..1.
float EaseOut(float p) {
    p = engine::Mathf::Clamp01(p);
    return p * (2.0f - p);
}
}  // namespace

void UnlockHand::OnEnable() {
    if (!_rect) _rect = GetComponent<engine::RectTransform>();
    Invoke("StartMovement", kStartDelaySeconds, [this] { StartMovement(); });
}

void UnlockHand::OnDisable() {
    CancelInvoke("StartMovement");
    if (_handClick) StopCoroutine(_handClick);
}

void UnlockHand::StartMovement() {
    _startY = transform()->localPosition().y;
    _handClick = StartCoroutine(HandClickRoutine());
}

void UnlockHand::Pose(Vector3 position, Vector3 angles, float e) {
    transform()->set_localPosition({position.x, _startY + kLift * e, position.z});
    transform()->set_localEulerAngles({angles.x, angles.y, kTiltDegrees * e});
}

engine::Routine UnlockHand::HandClickRoutine() {
    const Vector3 position = transform()->localPosition();
    const Vector3 angles = transform()->localEulerAngles();
    for (float elapsed = 0.0f; elapsed <= kUpSeconds; elapsed += Time::deltaTime()) {
        Pose(position, angles, EaseOut(elapsed / kUpSeconds));
        co_await engine::NextFrame{};
    }
    for (float elapsed = 0.0f; elapsed <= kDownSeconds; elapsed += Time::deltaTime()) {
        Pose(position, angles, 1.0f - EaseOut(elapsed / kDownSeconds));
        co_await engine::NextFrame{};
    }
    Pose(position, angles, 0.0f);
    StartMovement();
}
