#include "platform/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace engine::detail {

namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr float kSleepLinear = 0.1f;   // units per second
constexpr float kSleepAngular = 0.1f;  // radians per second

// The engine averages the two surfaces' coefficients; Bullet would multiply them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// A body rolling over a triangle mesh meets the edges between its triangles; left alone, those contacts
// point sideways and kick the body up at every seam. Contacts near an edge that two triangles share are
// turned to the normal the surface really has there. A sphere's contact then moves to the point that faces
// the new normal: left where the edge was, a spinning sphere would read its own spin as a push off the
// surface and hop.
bool SmoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                       const btCollisionObjectWrapper* b, int partB, int indexB) {
    // Bullet puts the convex shape first and the mesh's triangle second in a convex-mesh manifold.
    if (b->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return true;
    const btVector3 before = cp.m_normalWorldOnB;
    btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
    if (cp.m_normalWorldOnB == before || a->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return true;
    const btScalar radius = static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius();
    cp.m_positionWorldOnA = a->getWorldTransform().getOrigin() - cp.m_normalWorldOnB * radius;
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - cp.m_normalWorldOnB * cp.m_distance1;
    cp.m_localPointA = a->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getWorldTransform().invXform(cp.m_positionWorldOnB);
    return true;
}

Collider* ColliderOf(const btBroadphaseProxy* p) {
    return static_cast<Collider*>(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
}

/// Skips pairs of static or kinematic objects and pairs of layers set not to collide.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld* w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Collider* c0 = ColliderOf(p0);
        Collider* c1 = ColliderOf(p1);
        if (c0 && c1) {
            int l0 = c0->gameObject()->layer & 31, l1 = c1->gameObject()->layer & 31;
            if (!((world_->layerCollisionMask[l0] >> l1) & 1u)) return false;
            if (FollowsBody(c0, c1) || FollowsBody(c1, c0)) return false;
        }
        return true;
    }

private:
    /// A collider on a descendant of a body's object rides along with that body and never pushes it.
    static bool FollowsBody(const Collider* follower, const Collider* bodyShape) {
        const Rigidbody* rb = bodyShape->attachedRigidbody();
        if (!rb || follower->attachedRigidbody()) return false;
        // Only the body's own object can answer, so the climb compares objects and looks the body up once.
        const GameObject* owner = rb->gameObject();
        for (const Transform* t = follower->transform(); t; t = t->parent())
            if (t->gameObject() == owner) return owner->GetComponent<Rigidbody>() == rb;
        return false;
    }

private:
    const PhysicsWorld* world_;
};

float FrictionOf(const Collider* c) {
    const auto& m = c->sharedMaterial();
    return m ? m->dynamicFriction : 0.6f;
}
float BouncinessOf(const Collider* c) {
    const auto& m = c->sharedMaterial();
    return m ? m->bounciness : 0.0f;
}

float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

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

Vector3 ClampMagnitude(Vector3 v, float max) {
    float m2 = v.sqrMagnitude();
    if (max >= 0 && m2 > max * max) return v * (max / std::sqrt(m2));
    return v;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, 0, 0));  // gravity is applied per body before each step
    world_->setForceUpdateAllAabbs(false);   // static colliders are refreshed only when they move
    filter_ = std::make_unique<PairFilter>(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gContactAddedCallback = &SmoothMeshContact;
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

// ---------------------------------------------------------------------------------------------
// Registration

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

// ---------------------------------------------------------------------------------------------
// Building Bullet objects

MeshEntry* PhysicsWorld::MeshShape(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        MeshEntry& e = *it->second;
        if (e.vertexData == mesh->vertices.data() && e.vertexCount == mesh->vertices.size() &&
            e.indexCount == mesh->indices.size())
            return &e;
        // The mesh changed: colliders built from its old arrays keep them until they are rebuilt.
        if (e.users > 0) retiredMeshes_.push_back(std::move(it->second));
        meshes_.erase(it);
    }
    auto e = std::make_unique<MeshEntry>();
    e->mesh = mesh;
    e->vertexData = mesh->vertices.data();
    e->vertexCount = mesh->vertices.size();
    e->indexCount = mesh->indices.size();
    btIndexedMesh im;
    im.m_numTriangles = mesh->triangleCount();
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    im.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    im.m_numVertices = static_cast<int>(mesh->vertices.size());
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    im.m_vertexStride = sizeof(Vector3);
    im.m_indexType = PHY_INTEGER;
    im.m_vertexType = PHY_FLOAT;
    e->arrays = std::make_unique<btTriangleIndexVertexArray>();
    e->arrays->addIndexedMesh(im, PHY_INTEGER);
    e->shape = std::make_unique<btBvhTriangleMeshShape>(e->arrays.get(), true, true);
    e->edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(e->shape.get(), e->edges.get());
    MeshEntry* entry = e.get();
    meshes_[mesh.get()] = std::move(e);
    return entry;
}

void PhysicsWorld::ReleaseMesh(MeshEntry* e) {
    if (!e || --e->users > 0) return;
    const auto it = meshes_.find(e->mesh.get());
    if (it != meshes_.end() && it->second.get() == e) {
        meshes_.erase(it);
        return;
    }
    std::erase_if(retiredMeshes_, [e](const std::unique_ptr<MeshEntry>& r) { return r.get() == e; });
}

PhysicsCounts PhysicsWorld::Counts() const {
    PhysicsCounts c;
    c.colliders = static_cast<int>(colliders_.size());
    c.bodies = static_cast<int>(bodies_.size());
    c.meshShapes = static_cast<int>(meshes_.size() + retiredMeshes_.size());
    return c;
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

void PhysicsWorld::BuildShape(ColliderSlot& cs, Vector3 scale) {
    Collider* c = cs.collider;
    cs.shape = nullptr;
    cs.ownShape.reset();
    auto own = [&cs](std::unique_ptr<btCollisionShape> shape) {
        cs.shape = shape.get();
        cs.ownShape = std::move(shape);
    };
    // Let go of the old mesh shape only after taking the new one: a rebuild of the same mesh keeps it.
    MeshEntry* previous = std::exchange(cs.mesh, nullptr);
    cs.scale = scale;
    cs.center = {};
    Vector3 a = Abs(scale);
    if (auto* s = dynamic_cast<SphereCollider*>(c)) {
        float r = std::max(std::fabs(s->radius()) * MaxAbs(scale), 1e-4f);
        own(std::make_unique<btSphereShape>(r));
        cs.center = Vector3::Scale(s->center(), scale);
    } else if (auto* b = dynamic_cast<BoxCollider*>(c)) {
        Vector3 half = Vector3::Max(Vector3::Scale(Abs(b->size()), a) * 0.5f, Vector3{1e-4f, 1e-4f, 1e-4f});
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        own(std::move(box));
        cs.center = Vector3::Scale(b->center(), scale);
    } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
        int axis = std::clamp(k->direction(), 0, 2);
        float radial = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        float r = std::max(std::fabs(k->radius()) * radial, 1e-4f);
        float h = std::fabs(k->height()) * a[axis];
        float cylinder = std::max(h - 2.0f * r, 0.0f);
        if (axis == 0)
            own(std::make_unique<btCapsuleShapeX>(r, cylinder));
        else if (axis == 1)
            own(std::make_unique<btCapsuleShape>(r, cylinder));
        else
            own(std::make_unique<btCapsuleShapeZ>(r, cylinder));
        cs.center = Vector3::Scale(k->center(), scale);
    } else if (auto* m = dynamic_cast<MeshCollider*>(c)) {
        const auto& mesh = m->sharedMesh();
        if (mesh && mesh->triangleCount() > 0 && !mesh->vertices.empty()) {
            cs.mesh = MeshShape(mesh);
            ++cs.mesh->users;
            // Unscaled, the mesh's own shape serves as is: the scaling wrapper costs every contact query.
            if (scale == Vector3{1, 1, 1})
                cs.shape = cs.mesh->shape.get();
            else
                own(std::make_unique<btScaledBvhTriangleMeshShape>(cs.mesh->shape.get(), ToBt(scale)));
        }
    }
    ReleaseMesh(previous);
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

// ---------------------------------------------------------------------------------------------
// Sync, step, write-back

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
