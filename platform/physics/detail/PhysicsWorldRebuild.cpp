// Rebuilding an object's Bullet side (its colliders' shapes and objects, its body) after it changed, in one
// pass before the next step or query.

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr float kSleepLinear = 0.1f;   // units per second
constexpr float kSleepAngular = 0.1f;  // radians per second

}  // namespace

void PhysicsWorld::MarkDirty(GameObject* go) {
    if (!go || (!pending_.empty() && pending_.back().raw() == go)) return;
    pending_.emplace_back(go);
}

void PhysicsWorld::ProcessPending() {
    while (!pending_.empty()) {
        work_.swap(pending_);
        for (auto& ref : work_)
            if (GameObject* go = ref.get()) Rebuild(go);
        work_.clear();
    }
}

void PhysicsWorld::TrackMaterial(ColliderSlot& cs, bool track) {
    if (cs.hasMaterial == track) return;
    cs.hasMaterial = track;
    if (track) {
        materialSlots_.push_back(&cs);
        return;
    }
    const auto it = std::find(materialSlots_.begin(), materialSlots_.end(), &cs);
    *it = materialSlots_.back();
    materialSlots_.pop_back();
}

void PhysicsWorld::Rebuild(GameObject* go) {
    BodySlot* bs = nullptr;
    if (auto* rb = go->GetComponent<Rigidbody>()) bs = rb->slot_;
    auto& slots = rebuildScratch_;
    slots.clear();
    for (auto& comp : go->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot_) slots.push_back(c->slot_);

    if (bs && bs->inWorld) {
        world_->removeRigidBody(bs->body.get());
        SetInWorld(*bs, false);
    }
    for (ColliderSlot* cs : slots) {
        if (!cs->body && cs->live) world_->removeCollisionObject(cs->live);
        cs->live = nullptr;
        cs->body = nullptr;
    }
    if (bs) bs->shapeSlot = nullptr;

    Transform* t = go->transform();
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    const Vector3 scale = t->lossyScale();
    const std::uint32_t version = t->version();
    for (ColliderSlot* cs : slots) BuildShape(*cs, scale);

    if (bs) {
        Rigidbody& rb = *bs->rb;
        const bool kinematic = rb.isKinematic_;
        ColliderSlot* shapeSlot = nullptr;
        for (int pass = 0; pass < 2 && !shapeSlot; ++pass)
            for (ColliderSlot* cs : slots) {
                if (!cs->shape) continue;
                if (!kinematic && !cs->shape->isConvex()) continue;  // Bullet moves only convex shapes
                if (pass == 0 && cs->collider->isTrigger()) continue;
                shapeSlot = cs;
                break;
            }
        if (!shapeSlot && !kinematic)
            for (ColliderSlot* cs : slots)
                if (cs->shape && !cs->shape->isConvex()) {
                    Log::Warning("Rigidbody on '" + go->name() +
                                 "': a triangle mesh cannot shape a moving body; make the body kinematic");
                    break;
                }
        btCollisionShape* shape = shapeSlot ? shapeSlot->shape : &emptyShape_;
        const float mass = kinematic ? 0.0f : std::max(rb.mass_, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (rb.inertia_ != Vector3{})
                inertia = ToBt(rb.inertia_);
            else if (shapeSlot)
                shape->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a sphere of radius 0.5
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        bs->center = shapeSlot ? shapeSlot->center : Vector3{};
        info.m_startWorldTransform = btTransform(ToBt(rot), ToBt(pos + rot * bs->center));
        info.m_friction = shapeSlot ? FrictionOf(shapeSlot->collider) : 0.6f;
        info.m_restitution = shapeSlot ? BouncinessOf(shapeSlot->collider) : 0.0f;
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        bs->body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *bs->body;
        int flags = body.getCollisionFlags();
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (shapeSlot && !shape->isConvex()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (shapeSlot && shapeSlot->collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        if (kinematic) body.setActivationState(DISABLE_DEACTIVATION);
        body.setUserPointer(shapeSlot ? shapeSlot->collider : nullptr);
        ApplyConstraints(*bs);
        if (!kinematic) {
            body.setLinearVelocity(ToBt(rb.velocity_));
            body.setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        // A kinematic body without a shape has nothing to simulate or report (a ragdoll at rest).
        SetInWorld(*bs, !kinematic || shapeSlot);
        // Steps pass over it from now on: forces given before it turned kinematic go, as a step drops them.
        if (!bs->inWorld) ClearPending(rb);
        if (bs->inWorld && kinematic)
            world_->addRigidBody(&body, kStaticGroup, btBroadphaseProxy::AllFilter ^ kStaticGroup);
        else if (bs->inWorld)
            world_->addRigidBody(&body, kDynamicGroup, btBroadphaseProxy::AllFilter);
        bs->version = version;
        bs->shapeSlot = shapeSlot;
        if (shapeSlot) {
            shapeSlot->body = bs;
            shapeSlot->live = &body;
            shapeSlot->version = version;
        }
    }

    for (ColliderSlot* cs : slots) {
        TrackMaterial(*cs, cs->collider->sharedMaterial() != nullptr);
        if (cs->body || !cs->shape) continue;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(cs->shape);
        cs->rotation = rot;
        cs->rotatedCenter = rot * cs->center;
        obj->setWorldTransform(btTransform(ToBt(rot), ToBt(pos + cs->rotatedCenter)));
        obj->setUserPointer(cs->collider);
        obj->setFriction(FrictionOf(cs->collider));
        obj->setRestitution(BouncinessOf(cs->collider));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (cs->collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Meshes smooth the contacts at their inner edges (SmoothMeshContact).
        if (!cs->shape->isConvex()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        obj->setCollisionFlags(flags);
        obj->setActivationState(ISLAND_SLEEPING);
        world_->addCollisionObject(obj.get(), kStaticGroup, btBroadphaseProxy::AllFilter ^ kStaticGroup);
        KeepSpan(*cs, obj->getWorldTransform().getBasis());
        cs->live = obj.get();
        cs->object = std::move(obj);
        cs->version = version;
    }
}

void PhysicsWorld::ApplyConstraints(BodySlot& bs) {
    if (!bs.body) return;
    const RigidbodyConstraints c = bs.rb->constraints_;
    using RC = RigidbodyConstraints;
    bs.body->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1,
                                       HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                       HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    bs.body->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1,
                                        HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                        HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
}

}  // namespace engine::detail
