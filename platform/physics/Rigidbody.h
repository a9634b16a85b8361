#pragma once
// A simulated body on a scene object. Its shape is the first enabled collider on the same object; the
// simulation writes its pose back to the object's transform after each physics step.

#include <cstdint>

#include "platform/core/GameObject.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodySlot;
}  // namespace detail

/// How AddForce/AddTorque values act at the next physics step (dt = fixed step):
/// Force dv = F dt / m, Acceleration dv = F dt, Impulse dv = F / m, VelocityChange dv = F.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // copies settings and velocities, never the registration
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float kg);  // [Limit: > 0]
    /// Linear damping per second: v *= max(0, 1 - drag dt) each step.
    float drag() const { return drag_; }
    void set_drag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool g);
    /// Not moved by forces, gravity or contacts; it follows its transform when code moves it.
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool k);
    /// Replaces every constraint (frozen axes are world axes).
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints c);
    /// Kept for scenes; no effect headless.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    /// Principal moments in kg m^2 about the body's axes; computed from its shape until set. Zero resets.
    Vector3 inertiaTensor() const;
    void set_inertiaTensor(Vector3 moments);

    /// Radians per second. Follows Physics::defaultMaxAngularVelocity until set on this body.
    float maxAngularVelocity() const;
    void set_maxAngularVelocity(float radPerSec);

    /// World velocity in units per second; a set value reads back at once and is used by the next step.
    Vector3 velocity() const { return velocity_; }
    void set_velocity(Vector3 v);
    /// World angular velocity in radians per second.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void set_angularVelocity(Vector3 w);

    /// The object's world pose (the body's pose after each step).
    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    /// Accumulated until the next physics step; no effect on kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp() { wake_ = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    void SettingsChanged();

    detail::PhysicsWorld* world_ = nullptr;
    detail::BodySlot* slot_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = -1.0f;  // < 0: the global default
    Vector3 inertia_{};                 // zero: from the shape
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool wake_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 velocity_{}, angularVelocity_{};
    // Pending until the next step: continuous (per second) and instant parts.
    Vector3 linearAccel_{}, linearDelta_{};
    Vector3 torque_{}, angularAccel_{}, angularImpulse_{}, angularDelta_{};
};

}  // namespace engine
