#pragma once
// The arcade driving model: a rolling sphere (`rb`) that is driven, and the visible body (`carBody`)
// turned by torque and eased upright onto the ground. Each grounded physics step announces the gas burnt,
// until the run has ended.

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace Torvik {

class ArcadeVehicleController : public engine::Component {
public:
    enum class MovementMode : int { Velocity = 0, AngularVelocity = 1 };
    enum class groundCheck : int { rayCast = 0, sphereCaste = 1 };

    MovementMode movementMode = MovementMode::Velocity;
    groundCheck GroundCheck = groundCheck::rayCast;
    engine::LayerMask drivableSurface;
    float baseGasConsumption = 0.1f;           // gas per grounded physics step at standstill
    float additionalConsumptionFactor = 1.0f;  // extra gas per grounded step at top speed

    float MaxSpeed = 0;      // units per second, from the TopSpeed stat at start
    float accelaration = 0;  // from the Acceleration stat at start
    float deceleration = 0;  // twice accelaration
    float turn = 0;          // steering torque scale
    float gravity = 7.0f;    // extra downward pull while airborne
    float downforce = 5.0f;  // per unit of the sphere's mass while grounded
    bool AirControl = false;
    bool kartLike = false;         // braking drifts and yaws instead of locking the sphere
    float driftMultiplier = 1.5f;  // steering factor while drifting

    engine::Ref<engine::Rigidbody> rb;  // the driven sphere; its object carries the sphere collider
    engine::Ref<engine::Rigidbody> carBody;
    engine::RaycastHit hit;  // last ground test

    engine::AnimationCurve frictionCurve;  // sideways speed / 100 -> dynamic friction
    engine::AnimationCurve turnCurve;      // speed / MaxSpeed -> steering factor
    std::shared_ptr<engine::PhysicMaterial> frictionMaterial;

    engine::Ref<engine::Transform> BodyMesh;  // pitched and rolled; its parent is yawed in kart mode
    std::vector<engine::Ref<engine::Transform>> FrontWheels{2};  // child 0 of each spins
    std::vector<engine::Ref<engine::Transform>> RearWheels{2};
    engine::Vector3 carVelocity;  // carBody's velocity in its own axes: x sideways, y up, z forward

    float BodyTilt = 0;  // degrees of roll per unit of steering, 0..10
    engine::Ref<engine::AudioSource> engineSound;
    float minPitch = 0;  // 0..1
    float MaxPitch = 0;  // 1..3
    engine::Ref<engine::AudioSource> SkidSound;
    float skidWidth = 0;  // start width of the skid trail

    /// Stored for the next physics step and frame; each normally -1..1 (negative acceleration reverses).
    void ProvideInputs(float _steeringInput, float _accelarationInput, float _brakeInput);
    /// The ground test; rewrites `hit` and the cast origin.
    bool grounded();
    /// Whether the sphere is fast enough to crush: above the larger of MaxSpeed / 5 and 8.
    bool CanCrush() const;
    void OutOfGas();
    void ONLevelEnd(bool isSuccess);
    void Visuals();
    void AudioManager();

    float steering() const { return steeringInput; }
    float acceleration() const { return accelerationInput; }
    float brake() const { return brakeInput; }
    /// The run has ended for the vehicle (out of gas, out of life or level won): no more driving or gas.
    bool outOfGas() const { return isOutOfGas; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    /// speed / MaxSpeed, or 0 while there is no top speed (a missing stat).
    float ShareOfTopSpeed(float speed) const { return MaxSpeed > 0 ? speed / MaxSpeed : 0.0f; }
    void Steer(float signedInput, float turnFactor);

    bool isOutOfGas = false;
    float radius = 0;
    float steeringInput = 0;
    float accelerationInput = 0;
    float brakeInput = 0;
    engine::Vector3 origin;
};

}  // namespace Torvik
