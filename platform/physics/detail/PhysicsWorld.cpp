// The physics world's lifetime: the Bullet world it owns, its hook into the frame, and what is left of the
// engine's colliders and bodies when it goes. Its work is in the PhysicsWorld*.cpp files beside this one,
// its queries in platform/physics/Queries.cpp.

#include "platform/physics/detail/PhysicsWorld.h"

#include "platform/physics/detail/Contacts.h"

namespace engine::detail {

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, 0, 0));  // gravity is applied per body before each step
    world_->setForceUpdateAllAabbs(false);   // static colliders are refreshed only when they move
    filter_ = MakePairFilter(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    InstallContactCallbacks();
    for (auto& m : layerCollisionMask) m = ~0u;
    nodeStack_.reserve(256);
    gathered_.reserve(64);
    candidates_.reserve(256);
    rebuildScratch_.reserve(8);
    moved_.reserve(64);
    Runtime* rt = &Runtime::Current();
    hook_ = rt->AddHook(Stage::PhysicsStep, [this, rt] { Simulate(rt->clock().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before the runtime drops its subsystems; whatever is left is cut loose.
    for (auto& cs : colliders_) {
        if (cs->live && !cs->body) world_->removeCollisionObject(cs->live);
        cs->collider->slot_ = nullptr;
        cs->collider->world_ = nullptr;
    }
    for (auto& cs : parked_) {
        cs->collider->parked_ = nullptr;
        cs->collider->world_ = nullptr;
    }
    for (auto& bs : bodies_) {
        if (bs->inWorld) world_->removeRigidBody(bs->body.get());
        bs->rb->slot_ = nullptr;
        bs->rb->world_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
    meshes_.clear();
}

PhysicsCounts PhysicsWorld::Counts() const {
    PhysicsCounts c;
    c.colliders = static_cast<int>(colliders_.size());
    c.bodies = static_cast<int>(bodies_.size());
    c.meshShapes = static_cast<int>(meshes_.size() + retiredMeshes_.size());
    return c;
}

}  // namespace engine::detail
