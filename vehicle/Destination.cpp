#include "vehicle/Destination.h"

#include "core/EventManager.h"
#include "platform/spline/Spline.h"

void Destination::Awake() {
    projector = GetComponent<engine::SplineProjector>();
}

void Destination::Start() {
    Invoke("Broadcast", 0.075f, [this] { Broadcast(); });
}

void Destination::Broadcast() {
    Managers::EventManager::Instance()->ONOnSetDestinationProjector(projector.get());
}
