// Pushing the poses of moved transforms into Bullet before a step or query; an object whose scale changed
// is rebuilt instead.

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {

/// World pose and scale; roots read their local values and skip the matrix update.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    explicit Pose(const Transform* t) {
        if (!t->parent()) {
            position = t->localPosition();
            rotation = t->localRotation();
            scale = t->localScale();
        } else {
            position = t->position();
            rotation = t->rotation();
            scale = t->lossyScale();
        }
    }
    btTransform Offset(Vector3 center) const {
        const Vector3 origin = center == Vector3{} ? position : position + rotation * center;
        return btTransform(ToBt(rotation), ToBt(origin));
    }
};

}  // namespace

void PhysicsWorld::PushPose(ColliderSlot& cs) {
    Transform* t = cs.transform;
    const std::uint32_t v = t->version();
    if (v == cs.version) return;
    cs.version = v;
    const Pose pose(t);
    if (pose.scale != cs.scale) {
        MarkDirty(cs.collider->gameObject());
        return;
    }
    // Most moves keep the rotation (zombies shuffling): the basis stays and only the origin is new.
    btTransform tr;
    const bool turned = pose.rotation != cs.rotation;
    if (turned) {
        cs.rotation = pose.rotation;
        cs.rotatedCenter = pose.rotation * cs.center;
        tr.setRotation(ToBt(pose.rotation));
    } else {
        tr.setBasis(cs.live->getWorldTransform().getBasis());
    }
    tr.setOrigin(ToBt(cs.center == Vector3{} ? pose.position : pose.position + cs.rotatedCenter));
    cs.live->setWorldTransform(tr);
    if (!cs.spanByOffset) {
        world_->updateSingleAabb(cs.live);
    } else {
        if (turned) KeepSpan(cs, tr.getBasis());
        // The same sums as updateSingleAabb for a static object: origin - extent, widened by the threshold.
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        world_->getBroadphase()->setAabb(cs.live->getBroadphaseHandle(),
                                         tr.getOrigin() + cs.spanMin - threshold,
                                         tr.getOrigin() + cs.spanMax + threshold, world_->getDispatcher());
    }
    t->hasChanged = false;
}

void PhysicsWorld::KeepSpan(ColliderSlot& cs, const btMatrix3x3& basis) {
    const int type = cs.shape->getShapeType();
    cs.spanByOffset =
        type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE;
    if (cs.spanByOffset) cs.shape->getAabb(btTransform(basis), cs.spanMin, cs.spanMax);
}

void PhysicsWorld::PushPose(BodySlot& bs) {
    Transform* t = bs.transform;
    const std::uint32_t v = t->version();
    if (v == bs.version) return;
    bs.version = v;
    const Pose p(t);
    if (bs.shapeSlot && p.scale != bs.shapeSlot->scale) {
        MarkDirty(bs.rb->gameObject());
        return;
    }
    const btTransform pose = p.Offset(bs.center);
    btRigidBody& body = *bs.body;
    bs.belowFloor = false;  // moved by code: it may fall again
    body.setWorldTransform(pose);
    if (!bs.rb->isKinematic_) {
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();
        body.activate(true);
    }
    world_->updateSingleAabb(&body);
    t->hasChanged = false;
}

void PhysicsWorld::Sync() {
    if (pending_.empty() && Transform::changeCount() == syncedChanges_) return;
    const bool timed = timing;
    const auto began = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    ProcessPending();
    const std::uint64_t changes = Transform::changeCount();
    if (changes == syncedChanges_) {
        if (timed)
            times.syncSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return;
    }
    // The slots and their transforms lie scattered: ask for them a few places ahead of the one pushed.
    const std::size_t n = colliders_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) __builtin_prefetch(colliders_[i + 16].get());
        if (i + 8 < n) __builtin_prefetch(colliders_[i + 8]->transform);
        ColliderSlot& cs = *colliders_[i];
        if (!cs.body && cs.live) PushPose(cs);
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodyInWorld_[i]) PushPose(*bodies_[i]);
    ProcessPending();  // objects whose scale changed
    syncedChanges_ = Transform::changeCount();
    if (timed)
        times.syncSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace engine::detail
