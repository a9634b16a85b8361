#pragma once
// The Bullet side of the physics module (internal: only platform/physics .cpp files include this).

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

namespace engine::detail {

struct BodySlot;
struct MeshEntry;

// The fields a sync reads for every moved collider come first, in two cache lines of their own: a crowd of
// them is synced every step.
struct alignas(64) ColliderSlot {
    Transform* transform = nullptr;     // the collider's, fixed for its life
    btCollisionObject* live = nullptr;  // what is in the Bullet world for it (object or body)
    BodySlot* body = nullptr;           // set while it shapes a body
    std::uint32_t version = 0;
    // Spheres, capsules and boxes: Bullet's box around the shape at `rotation`, about the origin. A move
    // that keeps the rotation offsets it instead of asking the shape again.
    bool spanByOffset = false;
    bool hasMaterial = false;  // listed in PhysicsWorld::materialSlots_
    Vector3 center{};          // local offset of the shape, scaled
    Vector3 scale{1, 1, 1};
    Quaternion rotation{};    // of the pose last pushed to the static object
    Vector3 rotatedCenter{};  // rotation * center, kept while the rotation holds
    btVector3 spanMin{0, 0, 0}, spanMax{0, 0, 0};

    Collider* collider = nullptr;
    int index = -1;                              // in PhysicsWorld::colliders_
    btCollisionShape* shape = nullptr;           // null when the collider has no usable shape
    std::unique_ptr<btCollisionShape> ownShape;  // what `shape` points at, unless it is a mesh's own shape
    MeshEntry* mesh = nullptr;                   // the cached mesh shape this collider's shape is or wraps
    std::unique_ptr<btCollisionObject> object;   // own static object when it does not shape a body
    std::uint32_t stamp = 0;                     // query mark
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    int index = -1;
    std::unique_ptr<btRigidBody> body;
    ColliderSlot* shapeSlot = nullptr;
    Vector3 center{};
    std::uint32_t version = 0;
    bool inWorld = false;
    bool belowFloor = false;  // fell past the fall limit: held still until code moves it
    Vector3 position{};       // gathered after a step, before write-back
    Quaternion rotation{};
};

struct MeshEntry {
    std::shared_ptr<Mesh> mesh;
    const Vector3* vertexData = nullptr;  // a rebuild is due when the mesh's arrays changed
    std::size_t vertexCount = 0, indexCount = 0;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edges;  // which triangle edges are shared, for smooth contacts
    int users = 0;                             // colliders whose shape wraps this one
};

/// One query's filter: layers, triggers, and an optional set of colliders to skip (by stamp).
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    std::uint32_t skipStamp = 0;
};

/// A candidate hit while a query gathers, before it is sorted and copied out.
struct Gathered {
    Collider* collider;
    Vector3 point;
    Vector3 normal;
    float distance;
};

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Current() { return Runtime::Current().Get<PhysicsWorld>(); }

    void Register(Collider* c);
    void Unregister(Collider* c, bool destroying);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb, bool destroying);
    /// Rebuilds the Bullet objects of `go` (shapes, body) before the next step or query.
    void MarkDirty(GameObject* go);
    void ApplyConstraints(BodySlot& bs);
    void SetInWorld(BodySlot& bs, bool in) {
        bs.inWorld = in;
        bodyInWorld_[bs.index] = in;
    }

    void Sync();
    void Simulate(float dt);

    // Queries. Results go to `gathered_` (one entry per collider), nearest first after FinishGather.
    bool AcceptCollider(const btCollisionObject* o, const QueryFilter& f) const;
    bool NearestRay(Vector3 from, Vector3 dir, float maxDistance, const QueryFilter& f, RaycastHit& hit);
    int AllRay(Vector3 from, Vector3 dir, float maxDistance, const QueryFilter& f, bool multipleFaces,
               bool backfaces);
    /// Sweeps a sphere or box; `reportStart` adds colliders overlapping the start at distance 0.
    int Sweep(const btConvexShape& shape, const btTransform& start, Vector3 dir, float distance,
              QueryFilter f, bool nearestOnly, bool reportStart);
    /// Calls out(collider) for every accepted collider overlapping the shape at `pose`.
    template <class Out>
    void Overlap(const btConvexShape& shape, const btTransform& pose, const QueryFilter& f, Out&& out);
    bool ShapeOverlaps(const btConvexShape& shape, const btTransform& pose, const btCollisionObject* other);
    std::vector<Gathered>& gathered() { return gathered_; }
    std::uint32_t NextStamp() { return ++stamp_; }

    bool queriesHitTriggers = true;
    float defaultMaxAngularVelocity = 50.0f;
    Vector3 gravity{0, -9.81f, 0};
    float fallLimit = -Mathf::Infinity;
    std::uint32_t layerCollisionMask[32];  // bit b of entry a: layers a and b collide

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    PhysicsCounts Counts() const;

    /// Summed while `timing` is on (benchmarks): pushing moved poses to Bullet, and queries apart from
    /// their syncs.
    bool timing = false;
    PhysicsTimes times;

private:
    // PhysicsWorldSlots.cpp
    /// Takes a parked slot out of the pool; the last one moves into its place.
    std::unique_ptr<ColliderSlot> Unpark(ColliderSlot* slot);
    /// Room in the query buffers for every collider and body there is, so that no query grows them.
    void ReserveQueryRoom();

    // PhysicsWorldRebuild.cpp
    void ProcessPending();
    void Rebuild(GameObject* go);
    void TrackMaterial(ColliderSlot& cs, bool track);

    // PhysicsWorldShapes.cpp
    void BuildShape(ColliderSlot& cs, Vector3 scale);
    MeshEntry* MeshShape(const std::shared_ptr<Mesh>& mesh);
    void ReleaseMesh(MeshEntry* entry);

    // PhysicsWorldSync.cpp
    void PushPose(ColliderSlot& cs);
    static void KeepSpan(ColliderSlot& cs, const btMatrix3x3& basis);
    void PushPose(BodySlot& bs);

    // PhysicsWorldStep.cpp
    static void ClearPending(Rigidbody& rb);
    void PreStep(BodySlot& bs, float dt);
    void Hold(BodySlot& bs);
    bool Gather(BodySlot& bs);
    void WriteBack();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btEmptyShape emptyShape_;

    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    // The slots of colliders switched off, each kept for its collider (index: its place here): a ragdoll
    // switched on again, or a zombie back from the pool, takes its slot back without allocating.
    std::vector<std::unique_ptr<ColliderSlot>> parked_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    // bodies_[i]->inWorld, packed: the step passes over a crowd of idle ragdoll bones without reading them.
    std::vector<std::uint8_t> bodyInWorld_;
    std::vector<Ref<GameObject>> pending_, work_;
    std::vector<ColliderSlot*> rebuildScratch_;
    std::vector<BodySlot*> moved_;
    std::vector<ColliderSlot*> materialSlots_;  // colliders with a material, re-read before each step
    std::uint64_t syncedChanges_ = ~0ull;

    // Mesh shapes shared by every collider of one mesh, freed with the last of them.
    std::unordered_map<const Mesh*, std::unique_ptr<MeshEntry>> meshes_;
    std::vector<std::unique_ptr<MeshEntry>>
        retiredMeshes_;  // replaced after their mesh changed, still in use

    std::vector<Gathered> gathered_;
    btAlignedObjectArray<const btDbvtNode*> nodeStack_;
    std::vector<const btCollisionObject*> candidates_;
    std::uint32_t stamp_ = 0;
    Runtime::HookId hook_ = 0;
};

/// A query's span: syncs first, then counts the query's own time while the world's timing is on.
class QueryScope {
public:
    explicit QueryScope(PhysicsWorld& w) : world_(w), timed_(w.timing) {
        if (timed_) {
            began_ = std::chrono::steady_clock::now();
            syncBefore_ = w.times.syncSeconds;
        }
        w.Sync();
    }
    ~QueryScope() {
        if (!timed_) return;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        world_.times.querySeconds += spent - (world_.times.syncSeconds - syncBefore_);
    }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;

private:
    PhysicsWorld& world_;
    bool timed_;
    std::chrono::steady_clock::time_point began_{};
    double syncBefore_ = 0.0;
};

/// Bullet <-> engine conversions (same numbers: both sides use the same quaternion and vector conventions).
inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// What Bullet is given for a collider's surface: its material's values, else the defaults.
inline float FrictionOf(const Collider* c) {
    const auto& m = c->sharedMaterial();
    return m ? m->dynamicFriction : 0.6f;
}
inline float BouncinessOf(const Collider* c) {
    const auto& m = c->sharedMaterial();
    return m ? m->bounciness : 0.0f;
}

}  // namespace engine::detail
