// Colliders and rigid bodies: their settings live here; the physics world mirrors them into Bullet.

#include <algorithm>

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsWorld;

// ---- Collider ----

Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), material_(other.material_) {}

Collider::~Collider() {
    if (world_) world_->Unregister(this, true);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this, false);
}

void Collider::ShapeChanged() {
    if (slot_) world_->MarkDirty(gameObject());
}

void Collider::set_isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::set_sharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    material_ = std::move(material);
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!slot_ || !slot_->body) return nullptr;
    return slot_->body->rb;
}

void SphereCollider::set_center(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void SphereCollider::set_radius(float r) {
    radius_ = r;
    ShapeChanged();
}

void BoxCollider::set_center(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void BoxCollider::set_size(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

void CapsuleCollider::set_center(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::set_radius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::set_height(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::set_direction(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void MeshCollider::set_sharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::OnEnable() {
    if (!mesh_)
        if (auto* filter = GetComponent<MeshFilter>()) mesh_ = filter->mesh;
    Collider::OnEnable();
}

// ---- Rigidbody ----

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      interpolation(o.interpolation),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      inertia_(o.inertia_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      constraints_(o.constraints_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(this, true);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this, false);
}

void Rigidbody::SettingsChanged() {
    if (world_) world_->MarkDirty(gameObject());
}

void Rigidbody::set_mass(float kg) {
    kg = std::max(kg, 1e-7f);
    if (kg == mass_) return;
    mass_ = kg;
    SettingsChanged();
}

Vector3 Rigidbody::inertiaTensor() const {
    if (inertia_ != Vector3{} || !slot_ || !slot_->body) return inertia_;
    const btVector3& inv = slot_->body->getInvInertiaDiagLocal();
    auto moment = [](btScalar v) { return v > 0 ? 1.0f / v : 0.0f; };
    return {moment(inv.x()), moment(inv.y()), moment(inv.z())};
}

void Rigidbody::set_inertiaTensor(Vector3 moments) {
    inertia_ = Vector3::Max(moments, Vector3{});
    SettingsChanged();
}

void Rigidbody::set_useGravity(bool g) {
    useGravity_ = g;
    wake_ = true;
}

void Rigidbody::set_isKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    wake_ = true;
    SettingsChanged();
}

void Rigidbody::set_constraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (slot_) world_->ApplyConstraints(*slot_);
}

float Rigidbody::maxAngularVelocity() const {
    if (maxAngularVelocity_ >= 0) return maxAngularVelocity_;
    if (world_) return world_->defaultMaxAngularVelocity;
    return Physics::defaultMaxAngularVelocity();
}

void Rigidbody::set_maxAngularVelocity(float radPerSec) {
    maxAngularVelocity_ = std::max(radPerSec, 0.0f);
}

void Rigidbody::set_velocity(Vector3 v) {
    velocity_ = v;
    wake_ = true;
}

void Rigidbody::set_angularVelocity(Vector3 w) {
    angularVelocity_ = w;
    wake_ = true;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
void Rigidbody::set_position(Vector3 p) {
    transform()->set_position(p);
    wake_ = true;
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::set_rotation(Quaternion q) {
    transform()->set_rotation(q);
    wake_ = true;
}
void Rigidbody::MovePosition(Vector3 p) {
    set_position(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    set_rotation(q);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            linearAccel_ += f / mass_;
            break;
        case ForceMode::Acceleration:
            linearAccel_ += f;
            break;
        case ForceMode::Impulse:
            linearDelta_ += f / mass_;
            break;
        case ForceMode::VelocityChange:
            linearDelta_ += f;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angularAccel_ += t;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            angularDelta_ += t;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

bool Rigidbody::IsSleeping() const {
    if (!slot_ || !slot_->inWorld || isKinematic_) return false;
    return !slot_->body->isActive();
}

// ---- Physics settings and steps ----

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Current().queriesHitTriggers;
}
void Physics::set_queriesHitTriggers(bool value) {
    PhysicsWorld::Current().queriesHitTriggers = value;
}
float Physics::defaultMaxAngularVelocity() {
    return PhysicsWorld::Current().defaultMaxAngularVelocity;
}
void Physics::set_defaultMaxAngularVelocity(float radPerSec) {
    PhysicsWorld::Current().defaultMaxAngularVelocity = std::max(radPerSec, 0.0f);
}
Vector3 Physics::gravity() {
    return PhysicsWorld::Current().gravity;
}
PhysicsCounts Physics::Counts() {
    return PhysicsWorld::Current().Counts();
}
void Physics::SetTiming(bool on) {
    auto& w = PhysicsWorld::Current();
    w.timing = on;
    w.times = {};
}
PhysicsTimes Physics::Times() {
    return PhysicsWorld::Current().times;
}
float Physics::fallLimit() {
    return PhysicsWorld::Current().fallLimit;
}
void Physics::set_fallLimit(float y) {
    PhysicsWorld::Current().fallLimit = y;
}
void Physics::set_gravity(Vector3 g) {
    PhysicsWorld::Current().gravity = g;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& w = PhysicsWorld::Current();
    auto set = [&](int x, int y) {
        if (ignore)
            w.layerCollisionMask[x] &= ~(1u << y);
        else
            w.layerCollisionMask[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !((PhysicsWorld::Current().layerCollisionMask[a] >> b) & 1u);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Current().Sync();
}
void Physics::Simulate(float step) {
    PhysicsWorld::Current().Simulate(step);
}

}  // namespace engine
