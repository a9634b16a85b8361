#pragma once
// The player's vehicle: a driven sphere and the body that rides on it, with the driving model, crush
// and attack sweeps, health with its floating bars, skid marks, sounds and the route projector.

#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Joystick.h"

namespace Torvik {
class ArcadeVehicleController;
}

namespace content {

struct Vehicle {
    engine::GameObject* root = nullptr;    // holder of the two bodies; it never moves
    engine::GameObject* body = nullptr;    // what the level follows: the vehicle's transform
    engine::GameObject* sphere = nullptr;  // the driven sphere
    Torvik::ArcadeVehicleController* controller = nullptr;
};

/// Builds the vehicle standing at `position` (on the ground) facing `heading`, projecting onto `road`
/// and steered by `joystick`.
Vehicle BuildVehicle(engine::Vector3 position, engine::Vector3 heading, engine::SplineComputer* road,
                     engine::Joystick* joystick);

}  // namespace content
