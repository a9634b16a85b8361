#pragma once
// Collision shapes on scene objects. A collider takes part in simulation and queries while it is enabled
// on an active object. With a Rigidbody on its own object it shapes that body (the first such collider
// does; others on the object ride along). Otherwise it is static and follows its transform when code moves
// it, including a collider on a child of a body's object: it moves with the body and never pushes it, but
// it adds nothing to the body's own contacts or inertia.

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
struct ColliderSlot;
}  // namespace detail

/// Surface response shared by every collider that uses it; changes apply from the next physics step.
struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;  // [0, 1]
    float staticFriction = 0.6f;   // [0, 1]; Bullet has one coefficient, dynamicFriction is the one used
    float bounciness = 0.0f;       // [0, 1]
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);
    /// Null means the default material (friction 0.6, no bounce).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void set_sharedMaterial(std::shared_ptr<PhysicMaterial> material);
    /// The Rigidbody this collider shapes, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other);  // copies settings, never the registration
    /// Rebuilds the shape before the next step or query.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    detail::PhysicsWorld* world_ = nullptr;   // set while registered or parked
    detail::ColliderSlot* slot_ = nullptr;    // set while registered
    detail::ColliderSlot* parked_ = nullptr;  // while switched off: its slot, waiting in the world's pool
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
};

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    float radius() const { return radius_; }
    void set_radius(float r);

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    /// Full size along the object's axes.
    Vector3 size() const { return size_; }
    void set_size(Vector3 s);

private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 c);
    float radius() const { return radius_; }
    void set_radius(float r);
    /// Total height, caps included; never less than twice the radius in effect.
    float height() const { return height_; }
    void set_height(float h);
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void set_direction(int axis);

private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A triangle mesh for static ground and roads (never the shape of a dynamic body). Takes the mesh of the
/// object's MeshFilter when enabled without one. The mesh is read when first used by a collider: finish
/// editing it before that (a mesh whose arrays were replaced is read again).
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> mesh);
    void OnEnable() override;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
