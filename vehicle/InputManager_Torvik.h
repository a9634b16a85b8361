#pragma once
// Hands the on-screen joystick to the vehicle each frame, until the gas runs out.

#include "platform/core/GameObject.h"
#include "platform/ui/Joystick.h"
#include "vehicle/ArcadeVehicleController.h"

namespace Torvik {

class InputManager_Torvik : public engine::Component {
public:
    engine::Ref<ArcadeVehicleController> arcadeVehicleController;
    engine::Ref<engine::Joystick> joystick;
    float Horizontal = 0;  // last joystick reading, -1..1
    float Vertical = 0;

    /// Zeroes the vehicle's inputs for good; the joystick is no longer read.
    void OnOutOfGas();

protected:
    void Start() override;
    void Update() override;

private:
    bool isOutOfGas = false;
};

}  // namespace Torvik
