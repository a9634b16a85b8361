// Colliders and bodies joining and leaving the world. A collider switched off keeps its slot, parked, for
// when it is switched on again; the last slot of a list moves into the place of one that leaves.

#include <utility>

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::detail {

std::unique_ptr<ColliderSlot> PhysicsWorld::Unpark(ColliderSlot* slot) {
    const int i = slot->index;
    std::unique_ptr<ColliderSlot> out = std::move(parked_[i]);
    if (i + 1 != static_cast<int>(parked_.size())) {
        parked_[i] = std::move(parked_.back());
        parked_[i]->index = i;
    }
    parked_.pop_back();
    out->collider->parked_ = nullptr;
    return out;
}

void PhysicsWorld::ReserveQueryRoom() {
    const std::size_t colliders = colliders_.size() + parked_.size();
    if (parked_.capacity() < colliders) parked_.reserve(2 * colliders);
    if (gathered_.capacity() < colliders) gathered_.reserve(2 * colliders);
    if (candidates_.capacity() < colliders + bodies_.size())
        candidates_.reserve(2 * (colliders + bodies_.size()));
}

void PhysicsWorld::Register(Collider* c) {
    if (c->slot_) return;
    std::unique_ptr<ColliderSlot> slot;
    if (c->parked_) {
        slot = Unpark(c->parked_);
        *slot = ColliderSlot{};
    } else {
        slot = std::make_unique<ColliderSlot>();
    }
    slot->collider = c;
    slot->transform = c->transform();
    slot->index = static_cast<int>(colliders_.size());
    c->slot_ = slot.get();
    c->world_ = this;
    colliders_.push_back(std::move(slot));
    ReserveQueryRoom();
    MarkDirty(c->gameObject());
}

void PhysicsWorld::Unregister(Collider* c, bool destroying) {
    ColliderSlot* cs = c->slot_;
    if (!cs) {
        if (destroying && c->parked_) {
            Unpark(c->parked_);
            c->world_ = nullptr;
        }
        return;
    }
    if (BodySlot* bs = cs->body) {
        if (bs->inWorld) {
            world_->removeRigidBody(bs->body.get());
            SetInWorld(*bs, false);
        }
        bs->body->setCollisionShape(&emptyShape_);
        bs->body->setUserPointer(nullptr);
        bs->shapeSlot = nullptr;
    } else if (cs->live) {
        world_->removeCollisionObject(cs->live);
    }
    cs->shape = nullptr;
    cs->ownShape.reset();
    TrackMaterial(*cs, false);
    ReleaseMesh(std::exchange(cs->mesh, nullptr));
    int idx = cs->index;
    if (!destroying) MarkDirty(c->gameObject());
    std::unique_ptr<ColliderSlot> own = std::move(colliders_[idx]);
    if (idx + 1 != static_cast<int>(colliders_.size())) {
        colliders_[idx] = std::move(colliders_.back());
        colliders_[idx]->index = idx;
    }
    colliders_.pop_back();
    c->slot_ = nullptr;
    if (destroying) {
        c->world_ = nullptr;
        return;
    }
    own->index = static_cast<int>(parked_.size());
    c->parked_ = own.get();
    parked_.push_back(std::move(own));
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = rb;
    slot->transform = rb->transform();
    slot->index = static_cast<int>(bodies_.size());
    rb->slot_ = slot.get();
    rb->world_ = this;
    bodies_.push_back(std::move(slot));
    bodyInWorld_.push_back(0);
    ReserveQueryRoom();
    MarkDirty(rb->gameObject());
}

void PhysicsWorld::Unregister(Rigidbody* rb, bool destroying) {
    BodySlot* bs = rb->slot_;
    if (!bs) return;
    if (bs->inWorld) world_->removeRigidBody(bs->body.get());
    if (ColliderSlot* cs = bs->shapeSlot) {
        cs->body = nullptr;
        cs->live = nullptr;
    }
    int idx = bs->index;
    if (!destroying) MarkDirty(rb->gameObject());
    bodies_[idx] = std::move(bodies_.back());
    bodies_[idx]->index = idx;
    bodies_.pop_back();
    bodyInWorld_[idx] = bodyInWorld_.back();
    bodyInWorld_.pop_back();
    rb->slot_ = nullptr;
    rb->world_ = nullptr;
}

}  // namespace engine::detail
