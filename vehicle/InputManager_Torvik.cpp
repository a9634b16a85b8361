#include "vehicle/InputManager_Torvik.h"

#include "core/EventManager.h"

namespace Torvik {

void InputManager_Torvik::Start() {
    Managers::EventManager::Instance()->OnOutOfGas.Subscribe<&InputManager_Torvik::OnOutOfGas>(this);
}

void InputManager_Torvik::Update() {
    if (isOutOfGas) return;
    Horizontal = joystick->Horizontal();
    Vertical = joystick->Vertical();
    // The game has no brake control.
    arcadeVehicleController->ProvideInputs(Horizontal, Vertical, 0);
}

void InputManager_Torvik::OnOutOfGas() {
    isOutOfGas = true;
    arcadeVehicleController->ProvideInputs(0, 0, 0);
}

}  // namespace Torvik
