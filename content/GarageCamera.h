#pragma once
// The garage camera's move into the garage view when the scene starts, aimed at the vehicle on show;
// its end tells the garage's BlendTracker that the view has arrived.

#include "economy/BlendTracker.h"
#include "platform/core/GameObject.h"

namespace content {

class GarageCameraBlend final : public engine::Component {
public:
    engine::Vector3 from;  // world position the move starts at
    engine::Vector3 to;    // world position of the garage view
    engine::Ref<engine::Transform> lookAt;
    float seconds = 1.5f;  // scaled game time of the move
    engine::Ref<BlendTracker> tracker;

protected:
    void Start() override;

private:
    void Place(engine::Vector3 position);
};

}  // namespace content
