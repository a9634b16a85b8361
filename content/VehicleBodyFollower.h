#pragma once
// Couples the vehicle's body to its driven sphere: before each physics step the body takes the sphere's
// position and velocity, so that the body's own velocity (read by the driving model) is the vehicle's.

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace content {

/// Sits on the body, ahead of the driving model, so that the body is in place when the model reads it.
class VehicleBodyFollower final : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> sphere;
    engine::Vector3 offset{};  // the body's centre from the sphere's, world axes

protected:
    void FixedUpdate() override;
};

}  // namespace content
