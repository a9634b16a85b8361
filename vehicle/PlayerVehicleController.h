#pragma once
// Announces the vehicle's transform and route projector through the hub shortly after the level starts.

#include "platform/core/GameObject.h"

namespace engine {
class SplineProjector;
}

class PlayerVehicleController : public engine::Component {
public:
    /// Raises OnBroadcastPlayer with this transform, then OnSetPlayerProjector. Runs 0.1 s after Start,
    /// after the destination's broadcast at 0.075 s: the route counter needs that order.
    void Broadcast();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::SplineProjector> projector;
};
