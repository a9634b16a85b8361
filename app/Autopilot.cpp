#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Joystick.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/InputManager_Torvik.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

Autopilot::~Autopilot() {
    Detach();
}

Vector2 Autopilot::Stick(const engine::SplineComputer& road, float roadLength, Vector3 position,
                         Vector3 forward, float yawRate, const Settings& settings) {
    const double here = road.Project(position);
    const double ahead = roadLength > 0.0f ? here + settings.lookAhead / roadLength : 1.0;
    const Vector3 aim = road.EvaluatePosition(std::min(ahead, 1.0));
    Vector3 toAim = aim - position;
    toAim.y = 0.0f;
    forward.y = 0.0f;
    float steer = 0.0f;
    // Past the road's end (or exactly on the aim point) there is nothing to turn towards.
    if (toAim.sqrMagnitude() > 1e-6f && forward.sqrMagnitude() > 1e-6f) {
        const float angle =
            Vector3::SignedAngle(forward, toAim, Vector3::up()) - yawRate * settings.anticipation;
        steer = std::clamp(angle / settings.fullLockAngle, -1.0f, 1.0f);
    }
    return Vector2{steer, 1.0f}.normalized();
}

void Autopilot::Attach() {
    if (hook_) return;
    runtime_ = &engine::Runtime::Current();
    // Last in the stage just ahead of the components' updates, where the input manager reads the stick.
    hook_ = runtime_->AddHook(
        engine::Stage::MotionRunner, [this] { Drive(); }, engine::HookOrder::kLast);
}

void Autopilot::Detach() {
    if (!hook_) return;
    runtime_->RemoveHook(hook_);
    hook_ = 0;
    runtime_ = nullptr;
}

bool Autopilot::Bind() {
    auto* input = engine::FindObjectOfType<Torvik::InputManager_Torvik>();
    if (!input) return false;
    vehicle_ = input->arcadeVehicleController.get();
    joystick_ = input->joystick.get();
    road_ = nullptr;
    // The road the vehicle projects onto; else the level's only road.
    if (Torvik::ArcadeVehicleController* car = vehicle_.get())
        if (engine::Rigidbody* body = car->carBody.get())
            if (auto* projector = body->GetComponentInChildren<engine::SplineProjector>())
                road_ = projector->spline.get();
    if (!road_) road_ = engine::FindObjectOfType<engine::SplineComputer>();
    roadLength_ = road_ ? road_->CalculateLength() : 0.0f;
    return vehicle_ && joystick_ && road_;
}

bool Autopilot::Drive() {
    if (!(vehicle_ && joystick_ && road_) && !Bind()) return false;
    engine::Rigidbody* body = vehicle_->carBody.get();
    if (!body) return false;
    const engine::Transform* t = body->transform();
    const float yawRate = body->angularVelocity().y * engine::Mathf::Rad2Deg;
    lastStick_ = Stick(*road_, roadLength_, t->position(), t->forward(), yawRate, settings_);
    joystick_->SetInput(lastStick_);
    return true;
}

}  // namespace app
