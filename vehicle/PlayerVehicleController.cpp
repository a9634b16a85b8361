#include "vehicle/PlayerVehicleController.h"

#include "core/EventManager.h"
#include "platform/spline/Spline.h"

using Managers::EventManager;

void PlayerVehicleController::Awake() {
    projector = GetComponent<engine::SplineProjector>();
}

void PlayerVehicleController::Start() {
    Invoke("Broadcast", 0.1f, [this] { Broadcast(); });
}

void PlayerVehicleController::Broadcast() {
    EventManager* hub = EventManager::Instance();
    hub->ONOnBroadcastPlayer(transform());
    hub->ONOnSetPlayerProjector(projector.get());
}
