#include "content/VehicleBodyFollower.h"

namespace content {

void VehicleBodyFollower::FixedUpdate() {
    engine::Rigidbody* s = sphere.get();
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!s || !body) return;
    body->set_position(s->position() + offset);
    body->set_velocity(s->velocity());
}

}  // namespace content
