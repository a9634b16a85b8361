// One physics step: the bodies' pending forces and velocity changes applied, Bullet's step, then the moved
// bodies' poses written back to their transforms.

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {

Vector3 ClampMagnitude(Vector3 v, float max) {
    float m2 = v.sqrMagnitude();
    if (max >= 0 && m2 > max * max) return v * (max / std::sqrt(m2));
    return v;
}

}  // namespace

void PhysicsWorld::Hold(BodySlot& bs) {
    bs.rb->velocity_ = bs.rb->angularVelocity_ = {};
    bs.body->setLinearVelocity(btVector3(0, 0, 0));
    bs.body->setAngularVelocity(btVector3(0, 0, 0));
    bs.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::ClearPending(Rigidbody& rb) {
    rb.wake_ = false;
    rb.linearAccel_ = rb.linearDelta_ = rb.torque_ = rb.angularAccel_ = rb.angularImpulse_ =
        rb.angularDelta_ = {};
}

void PhysicsWorld::PreStep(BodySlot& bs, float dt) {
    Rigidbody& rb = *bs.rb;
    const bool pendingChange = rb.wake_ || rb.linearAccel_ != Vector3{} || rb.linearDelta_ != Vector3{} ||
                               rb.torque_ != Vector3{} || rb.angularAccel_ != Vector3{} ||
                               rb.angularImpulse_ != Vector3{} || rb.angularDelta_ != Vector3{};
    auto clear = [&] { ClearPending(rb); };
    if (!bs.inWorld || rb.isKinematic_ || bs.belowFloor) {
        clear();
        if (bs.belowFloor && bs.inWorld) Hold(bs);
        return;
    }
    btRigidBody& body = *bs.body;
    if (!pendingChange && !body.isActive()) return;
    if (pendingChange) body.activate(true);

    Vector3 v = rb.velocity_;
    Vector3 w = rb.angularVelocity_;
    v += (rb.linearAccel_ + (rb.useGravity_ ? gravity : Vector3{})) * dt + rb.linearDelta_;
    const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
    w += FromBt(invInertia * ToBt(rb.torque_ * dt + rb.angularImpulse_)) + rb.angularAccel_ * dt +
         rb.angularDelta_;
    v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
    w *= std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
    const btVector3& lf = body.getLinearFactor();
    const btVector3& af = body.getAngularFactor();
    v = Vector3::Scale(v, FromBt(lf));
    w = Vector3::Scale(w, FromBt(af));
    w = ClampMagnitude(w, rb.maxAngularVelocity());
    rb.velocity_ = v;
    rb.angularVelocity_ = w;
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(w));
    clear();
}

bool PhysicsWorld::Gather(BodySlot& bs) {
    Rigidbody& rb = *bs.rb;
    if (!bs.inWorld || rb.isKinematic_) return false;
    btRigidBody& body = *bs.body;
    rb.velocity_ = FromBt(body.getLinearVelocity());
    Vector3 w = FromBt(body.getAngularVelocity());
    Vector3 clamped = ClampMagnitude(w, rb.maxAngularVelocity());
    if (clamped != w) body.setAngularVelocity(ToBt(clamped));
    rb.angularVelocity_ = clamped;
    if (!body.isActive()) return false;
    const btTransform& tr = body.getWorldTransform();
    bs.rotation = FromBt(tr.getRotation());
    bs.position = FromBt(tr.getOrigin()) - bs.rotation * bs.center;
    if (bs.position.y < fallLimit) {
        bs.belowFloor = true;
        Hold(bs);
    }
    return true;
}

void PhysicsWorld::WriteBack() {
    moved_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodyInWorld_[i] && Gather(*bodies_[i])) moved_.push_back(bodies_[i].get());
    for (BodySlot* bs : moved_) {
        bs->transform->SetPositionAndRotation(bs->position, bs->rotation);
        bs->version = bs->transform->version();
    }
    // A body below another moved body was carried along when its ancestor was written after it: write it
    // again, until every pose holds (one pass per level of nesting).
    for (int pass = 0; pass < 8; ++pass) {
        bool again = false;
        for (BodySlot* bs : moved_) {
            if (bs->transform->version() == bs->version) continue;
            bs->transform->SetPositionAndRotation(bs->position, bs->rotation);
            bs->version = bs->transform->version();
            again = true;
        }
        if (!again) break;
    }
}

void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0) return;
    Sync();
    // Materials are plain values that code may edit at any time: read them again before each step.
    for (ColliderSlot* cs : materialSlots_) {
        if (!cs->live) continue;
        cs->live->setFriction(FrictionOf(cs->collider));
        cs->live->setRestitution(BouncinessOf(cs->collider));
    }
    // A body out of the world is kinematic (a resting ragdoll bone): it takes no forces, and turning it
    // dynamic wakes it, so it has nothing pending to clear.
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodyInWorld_[i]) PreStep(*bodies_[i], dt);
    world_->stepSimulation(dt, 0, dt);
    // Gather, then write back: no engine code runs inside the Bullet step.
    WriteBack();
}

}  // namespace engine::detail
