#pragma once
// The skid trail and smoke behind the vehicle: the trail draws while this component is enabled, the smoke
// plays while the vehicle moves fast on the ground.

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "vehicle/ArcadeVehicleController.h"

namespace Torvik {

class SkidMarks : public engine::Component {
public:
    engine::Ref<ArcadeVehicleController> carController;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::TrailRenderer> skidMark;
    engine::Ref<engine::ParticleSystem> smoke;
};

}  // namespace Torvik
