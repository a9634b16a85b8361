#pragma once
// The level's goal marker: announces its route projector through the hub shortly after the level starts.

#include "platform/core/GameObject.h"

namespace engine {
class SplineProjector;
}

class Destination : public engine::Component {
public:
    /// Raises OnSetDestinationProjector. Runs 0.075 s after Start, ahead of the vehicle's broadcast.
    void Broadcast();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::SplineProjector> projector;
};
