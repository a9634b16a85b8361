#pragma once
// Keeps the vehicle's attack detector looking where the vehicle will be when a strike lands: a zombie's
// strike hurts half a second after it begins, so the box sits ahead of a moving vehicle by the distance it
// covers in that time, and around a vehicle that stands or crawls.

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

class PlayerDetector;

namespace content {

/// Sits on the vehicle's body next to its PlayerDetector.
class DetectorLead final : public engine::Component {
public:
    engine::Ref<PlayerDetector> detector;
    engine::Vector3 restOffset{};  // the detector's box centre with the vehicle at rest, vehicle axes
    float leadSeconds = 0.5f;      // how far ahead, in seconds of forward travel [Limit: >= 0]

protected:
    void Update() override;
};

}  // namespace content
