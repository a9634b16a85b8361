#include "vehicle/ArcadeVehicleController.h"

#include <cmath>

#include "core/EventManager.h"
#include "economy/PlayerStatManager.h"
#include "platform/core/Time.h"
#include "vehicle/ArcadeVehicleLayout.h"

namespace Torvik {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kInputThreshold = 0.1f;
constexpr float kReverseTopSpeed = 12.0f;
constexpr float kGroundReachMargin = 0.2f;   // how far below the sphere still counts as ground
constexpr float kSphereCastMargin = 0.1f;    // the cast sphere is this much wider than the wheel sphere
constexpr float kGroundAlignRate = 0.12f;    // share of the way to the ground normal per step
constexpr float kAirRightingRate = 0.02f;    // share of the way to upright per step in the air
constexpr float kSpinningSphereLimit = 100;  // radians per second, so the drive can roll the sphere fast

float SphereRadius(const engine::Rigidbody& body) {
    const auto* sphere = body.GetComponent<engine::SphereCollider>();
    return sphere ? sphere->radius() : 0.0f;
}
}  // namespace

void ArcadeVehicleController::Start() {
    auto* stats = PlayerStatManager::Instance();
    MaxSpeed = static_cast<float>(stats->GetStat(StatType::TopSpeed));
    accelaration = static_cast<float>(stats->GetStat(StatType::Acceleration));
    deceleration = 2 * accelaration;
    radius = SphereRadius(*rb);
    if (movementMode == MovementMode::AngularVelocity)
        engine::Physics::set_defaultMaxAngularVelocity(kSpinningSphereLimit);

    auto* hub = Managers::EventManager::Instance();
    hub->OnOutOfGas.Subscribe<&ArcadeVehicleController::OutOfGas>(this);
    hub->OnOutOfLife.Subscribe<&ArcadeVehicleController::OutOfGas>(this);
    hub->ONLevelEnd.Subscribe<&ArcadeVehicleController::ONLevelEnd>(this);
}

void ArcadeVehicleController::ProvideInputs(float _steeringInput, float _accelarationInput,
                                            float _brakeInput) {
    steeringInput = _steeringInput;
    accelerationInput = _accelarationInput;
    brakeInput = _brakeInput;
}

bool ArcadeVehicleController::grounded() {
    Vector3 p = rb->position();
    float r = SphereRadius(*rb);
    origin = p + Vector3::up() * r;
    float reach = r + kGroundReachMargin;
    switch (GroundCheck) {
        case groundCheck::rayCast:
            return engine::Physics::Raycast(p, Vector3::down(), hit, reach, drivableSurface);
        case groundCheck::sphereCaste:
            return engine::Physics::SphereCast(origin, radius + kSphereCastMargin, -transform()->up(), hit,
                                               reach, drivableSurface);
    }
    return false;
}

bool ArcadeVehicleController::CanCrush() const {
    float threshold = std::max(MaxSpeed / 5.0f, 8.0f);
    return rb->velocity().magnitude() > threshold;
}

void ArcadeVehicleController::OutOfGas() {
    isOutOfGas = true;
}

void ArcadeVehicleController::ONLevelEnd(bool isSuccess) {
    if (isSuccess) isOutOfGas = true;
}

void ArcadeVehicleController::Steer(float signedInput, float turnFactor) {
    carBody->AddTorque(Vector3::up() * (signedInput * turn * 100.0f * turnFactor));
}

void ArcadeVehicleController::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    carVelocity = carBody->transform()->InverseTransformDirection(carBody->velocity());

    if (carVelocity.x != 0 && frictionMaterial)
        frictionMaterial->dynamicFriction = frictionCurve.Evaluate(std::fabs(carVelocity.x / 100.0f));

    if (grounded()) {
        const float sign = carVelocity.z >= 0 ? 1.0f : -1.0f;
        float turnFactor = turnCurve.Evaluate(ShareOfTopSpeed(carVelocity.magnitude()));
        if (kartLike && brakeInput > kInputThreshold) turnFactor *= driftMultiplier;

        // A vehicle that stands and gets no throttle does not turn; reversing mirrors the steering.
        if (accelerationInput > kInputThreshold || carVelocity.z > 1 ||
            accelerationInput < -kInputThreshold || carVelocity.z < -1)
            Steer(steeringInput * sign, turnFactor);

        if (!kartLike)
            rb->set_constraints(brakeInput > kInputThreshold ? engine::RigidbodyConstraints::FreezeRotationX
                                                             : engine::RigidbodyConstraints::None);

        const Vector3 forward = carBody->transform()->forward();
        switch (movementMode) {
            case MovementMode::Velocity: {
                Vector3 v = rb->velocity();
                if (std::fabs(accelerationInput) > kInputThreshold && !isOutOfGas) {
                    float length = v.magnitude();
                    Vector3 direction = length > 1e-5f ? v / length : Vector3::zero();
                    // Pulling back while rolling forward brakes at full strength; reverse itself is slower.
                    float cap = (accelerationInput > 0 || Vector3::Dot(forward, direction) > 0)
                                    ? MaxSpeed
                                    : kReverseTopSpeed;
                    rb->set_velocity(
                        Vector3::Lerp(v, forward * accelerationInput * cap, accelaration / 10.0f * dt));
                } else {
                    rb->set_velocity(Vector3::Lerp(v, Vector3::zero(), deceleration / 10.0f * dt));
                }
                break;
            }
            case MovementMode::AngularVelocity:
                if (std::fabs(accelerationInput) > kInputThreshold &&
                    (brakeInput < kInputThreshold || kartLike)) {
                    Vector3 target = carBody->transform()->right() * accelerationInput * MaxSpeed / radius;
                    rb->set_angularVelocity(Vector3::Lerp(rb->angularVelocity(), target, accelaration * dt));
                }
                break;
        }

        // Once the run has ended nothing more is burnt, so the gauge cannot announce out of gas after a win
        // or after the vehicle was destroyed.
        if (!isOutOfGas) {
            float gas = baseGasConsumption +
                        additionalConsumptionFactor * ShareOfTopSpeed(rb->velocity().magnitude());
            Managers::EventManager::Instance()->ONOnSpendGas(gas);
        }

        rb->AddForce(-transform()->up() * downforce * rb->mass());

        Quaternion r = carBody->rotation();
        Quaternion level = Quaternion::FromToRotation(carBody->transform()->up(), hit.normal) * r;
        carBody->MoveRotation(Quaternion::Slerp(r, level, kGroundAlignRate));
    } else {
        if (AirControl) {
            float turnFactor = turnCurve.Evaluate(ShareOfTopSpeed(carVelocity.magnitude()));
            Steer(steeringInput, turnFactor);
        }
        Quaternion r = carBody->rotation();
        Quaternion upright = Quaternion::FromToRotation(carBody->transform()->up(), Vector3::up()) * r;
        carBody->MoveRotation(Quaternion::Slerp(r, upright, kAirRightingRate));

        Vector3 v = rb->velocity();
        rb->set_velocity(Vector3::Lerp(v, v + Vector3::down() * gravity, gravity * dt));
    }
}

void ArcadeVehicleController::Update() {
    Visuals();
    AudioManager();
}

void ArcadeVehicleController::Visuals() {
    // Easing rates are tuned per physics step; scale them to this frame's length.
    const float f = engine::Time::deltaTime() / engine::Time::fixedDeltaTime();
    const Quaternion rolling = rb->transform()->localRotation();

    for (const auto& wheel : FrontWheels) {
        engine::Transform* w = wheel.get();
        if (!w) continue;
        Vector3 e = w->localEulerAngles();
        w->set_localRotation(Quaternion::Slerp(w->localRotation(),
                                               Quaternion::Euler(e.x, steeringInput * 30.0f, e.z), 0.7f * f));
        if (engine::Transform* mesh = w->GetChild(ArcadeVehicleLayout::kWheelMesh))
            mesh->set_localRotation(rolling);
    }
    for (std::size_t i = 0; i < 2 && i < RearWheels.size(); ++i)
        if (engine::Transform* w = RearWheels[i].get()) w->set_localRotation(rolling);

    engine::Transform* body = BodyMesh.get();
    if (!body) return;
    Quaternion target = Quaternion::identity();
    if (carVelocity.z > 1) {
        float pitch = engine::Mathf::Lerp(0.0f, -5.0f, ShareOfTopSpeed(carVelocity.z));
        target = Quaternion::Euler(pitch, body->localEulerAngles().y, BodyTilt * steeringInput);
    }
    body->set_localRotation(Quaternion::Slerp(body->localRotation(), target, 0.4f * f));

    if (kartLike) {
        if (engine::Transform* yaw = body->parent()) {
            float sign = carVelocity.z >= 0 ? 1.0f : -1.0f;
            Quaternion drift = brakeInput > kInputThreshold
                                   ? Quaternion::Euler(0, 45.0f * steeringInput * sign, 0)
                                   : Quaternion::identity();
            yaw->set_localRotation(Quaternion::Slerp(yaw->localRotation(), drift, 0.1f * f));
        }
    }
}

void ArcadeVehicleController::AudioManager() {
    if (engineSound)
        engineSound->pitch =
            engine::Mathf::Lerp(minPitch, MaxPitch, ShareOfTopSpeed(std::fabs(carVelocity.z)));
    bool sliding = std::fabs(carVelocity.x) > 10 && grounded();
    if (SkidSound) SkidSound->mute = !sliding;
}

}  // namespace Torvik
