#include "content/DetectorLead.h"

#include <algorithm>

#include "vehicle/PlayerDetector.h"

namespace content {

void DetectorLead::Update() {
    PlayerDetector* d = detector.get();
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!d || !body) return;
    // Reversing or standing, the zombies that can strike are the ones around the vehicle.
    const float forward = std::max(0.0f, engine::Vector3::Dot(body->velocity(), transform()->forward()));
    d->offset = restOffset + engine::Vector3::forward() * (forward * leadSeconds);
}

}  // namespace content
