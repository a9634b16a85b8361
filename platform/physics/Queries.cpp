// Immediate and batched queries on the Bullet world: broadphase first, then an exact test per candidate.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/Log.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {
namespace detail {

namespace {

constexpr float kFar = 1e5f;  // longest query; Bullet needs finite ends

float Sq(float v) {
    return v * v;
}

void AddOrKeepNearest(std::vector<Gathered>& out, const Gathered& g, bool multipleFaces) {
    if (!multipleFaces)
        for (auto& e : out)
            if (e.collider == g.collider) {
                if (g.distance < e.distance) e = g;
                return;
            }
    out.push_back(g);
}

class RayGather final : public btCollisionWorld::RayResultCallback {
public:
    RayGather(PhysicsWorld& w, const QueryFilter& f, bool nearest, bool multipleFaces, btVector3 from,
              btVector3 to, float length)
        : world_(w),
          filter_(f),
          nearest_(nearest),
          multipleFaces_(multipleFaces),
          from_(from),
          to_(to),
          length_(length) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.AcceptCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        const float frac = r.m_hitFraction;
        Gathered g{static_cast<Collider*>(r.m_collisionObject->getUserPointer()),
                   FromBt(from_.lerp(to_, frac)), FromBt(n), frac * length_};
        m_collisionObject = r.m_collisionObject;
        if (nearest_) {
            m_closestHitFraction = frac;
            best = g;
            return frac;
        }
        AddOrKeepNearest(world_.gathered(), g, multipleFaces_);
        return m_closestHitFraction;
    }
    Gathered best{};

private:
    PhysicsWorld& world_;
    QueryFilter filter_;
    bool nearest_, multipleFaces_;
    btVector3 from_, to_;
    float length_;
};

class SweepGather final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepGather(PhysicsWorld& w, const QueryFilter& f, bool nearest, btVector3 dir, float length)
        : world_(w), filter_(f), nearest_(nearest), dir_(dir), length_(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.AcceptCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        if (n.dot(dir_) > 0) n = -n;  // the surface faces the sweep
        const float frac = r.m_hitFraction;
        Gathered g{static_cast<Collider*>(r.m_hitCollisionObject->getUserPointer()),
                   FromBt(r.m_hitPointLocal), FromBt(n), frac * length_};
        if (nearest_) {
            m_closestHitFraction = frac;
            best = g;
            found = true;
            return frac;
        }
        AddOrKeepNearest(world_.gathered(), g, false);
        return m_closestHitFraction;
    }
    Gathered best{};
    bool found = false;

private:
    PhysicsWorld& world_;
    QueryFilter filter_;
    bool nearest_;
    btVector3 dir_;
    float length_;
};

class Touch final : public btCollisionWorld::ContactResultCallback {
public:
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 1e-4f) hit = true;
        return 0;
    }
    bool hit = false;
};

struct CollectLeaves final : btDbvt::ICollide {
    explicit CollectLeaves(std::vector<const btCollisionObject*>& out) : out_(out) {}
    void Process(const btDbvtNode* n) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(n->data);
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    std::vector<const btCollisionObject*>& out_;
};

void SortByDistance(std::vector<Gathered>& g) {
    std::sort(g.begin(), g.end(),
              [](const Gathered& a, const Gathered& b) { return a.distance < b.distance; });
}

}  // namespace

bool PhysicsWorld::AcceptCollider(const btCollisionObject* o, const QueryFilter& f) const {
    auto* c = static_cast<Collider*>(o->getUserPointer());
    if (!c) return false;
    if (!((static_cast<unsigned>(f.layerMask) >> (c->gameObject()->layer & 31)) & 1u)) return false;
    if (c->isTrigger() && !f.hitTriggers) return false;
    if (f.skipStamp != 0 && c->slot_->stamp == f.skipStamp) return false;
    return true;
}

bool PhysicsWorld::NearestRay(Vector3 from, Vector3 dir, float maxDistance, const QueryFilter& f,
                              RaycastHit& hit) {
    const btVector3 a = ToBt(from), b = ToBt(from + dir * maxDistance);
    RayGather cb(*this, f, true, false, a, b, maxDistance);
    world_->rayTest(a, b, cb);
    if (!cb.hasHit()) return false;
    hit = {cb.best.collider, cb.best.point, cb.best.normal, cb.best.distance};
    return true;
}

int PhysicsWorld::AllRay(Vector3 from, Vector3 dir, float maxDistance, const QueryFilter& f,
                         bool multipleFaces, bool backfaces) {
    gathered_.clear();
    const btVector3 a = ToBt(from), b = ToBt(from + dir * maxDistance);
    RayGather cb(*this, f, false, multipleFaces, a, b, maxDistance);
    if (backfaces) cb.m_flags &= ~btTriangleRaycastCallback::kF_FilterBackfaces;
    world_->rayTest(a, b, cb);
    SortByDistance(gathered_);
    return static_cast<int>(gathered_.size());
}

bool PhysicsWorld::ShapeOverlaps(const btConvexShape& shape, const btTransform& pose,
                                 const btCollisionObject* other) {
    const btCollisionShape* s = other->getCollisionShape();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Exact tests for the primitive pairs that crowd queries meet most.
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        const btTransform& tr = other->getWorldTransform();
        const btVector3 c = pose.getOrigin();
        switch (s->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                return (c - tr.getOrigin()).length2() <=
                       Sq(r + static_cast<const btSphereShape*>(s)->getRadius());
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* cap = static_cast<const btCapsuleShape*>(s);
                const btVector3 local = tr.invXform(c);
                const int up = cap->getUpAxis();
                const float hh = cap->getHalfHeight();
                btVector3 onAxis(0, 0, 0);
                onAxis[up] = std::clamp(local[up], -hh, hh);
                return (local - onAxis).length2() <= Sq(r + cap->getRadius());
            }
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 he = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
                const btVector3 local = tr.invXform(c);
                const btVector3 q(std::clamp(local.x(), -he.x(), he.x()),
                                  std::clamp(local.y(), -he.y(), he.y()),
                                  std::clamp(local.z(), -he.z(), he.z()));
                return (local - q).length2() <= r * r;
            }
            default:
                break;
        }
    }
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(pose);
    Touch touch;
    world_->contactPairTest(&query, const_cast<btCollisionObject*>(other), touch);
    return touch.hit;
}

template <class Out>
void PhysicsWorld::Overlap(const btConvexShape& shape, const btTransform& pose, const QueryFilter& f,
                           Out&& out) {
    btVector3 mn, mx;
    shape.getAabb(pose, mn, mx);
    const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    candidates_.clear();
    CollectLeaves collect(candidates_);
    for (btDbvt& set : broadphase_->m_sets)
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, nodeStack_, collect);
    for (const btCollisionObject* o : candidates_) {
        if (!AcceptCollider(o, f)) continue;
        if (ShapeOverlaps(shape, pose, o)) out(static_cast<Collider*>(o->getUserPointer()));
    }
}

int PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& start, Vector3 dir, float distance,
                        QueryFilter f, bool nearestOnly, bool reportStart) {
    gathered_.clear();
    const std::uint32_t stamp = NextStamp();
    Overlap(shape, start, f, [&](Collider* c) {
        c->slot_->stamp = stamp;
        if (reportStart) gathered_.push_back({c, Vector3{}, -dir, 0.0f});
    });
    f.skipStamp = stamp;
    if (distance > 0 && dir != Vector3{}) {
        btTransform end = start;
        end.setOrigin(start.getOrigin() + ToBt(dir * distance));
        SweepGather cb(*this, f, nearestOnly, ToBt(dir), distance);
        world_->convexSweepTest(&shape, start, end, cb, 0);
        if (nearestOnly && cb.found) gathered_.push_back(cb.best);
    }
    SortByDistance(gathered_);
    return static_cast<int>(gathered_.size());
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Immediate queries

namespace {

using detail::kFar;
using detail::PhysicsWorld;
using detail::QueryFilter;

bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

QueryFilter Filter(const PhysicsWorld& w, int mask, QueryTriggerInteraction q) {
    return {mask, HitsTriggers(w, q), 0};
}

float Reach(float maxDistance) {
    return std::clamp(maxDistance, 0.0f, kFar);
}

void ToHit(const detail::Gathered& g, RaycastHit& hit) {
    hit = {g.collider, g.point, g.normal, g.distance};
}

/// A box shape of the given half-extents whose margin never eats its size.
struct QueryBox {
    explicit QueryBox(Vector3 half)
        : box(detail::ToBt(Vector3::Max(Vector3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)},
                                        Vector3{1e-4f, 1e-4f, 1e-4f}))) {
        const btVector3 h = box.getHalfExtentsWithMargin();
        box.setMargin(std::min(0.04f, std::min({h.x(), h.y(), h.z()}) * 0.5f));
    }
    btBoxShape box;
};

btTransform Pose(Vector3 p, Quaternion q = Quaternion::identity()) {
    return btTransform(detail::ToBt(Quaternion::Normalize(q)), detail::ToBt(p));
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    const Vector3 d = direction.normalized();
    const float reach = Reach(maxDistance);
    if (d == Vector3{} || reach <= 0) return false;
    return w.NearestRay(origin, d, reach, Filter(w, layerMask, triggers), hit);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    const Vector3 d = direction.normalized();
    btSphereShape sphere(std::max(radius, 1e-4f));
    if (w.Sweep(sphere, Pose(origin), d, Reach(maxDistance), Filter(w, layerMask, triggers), true, false) ==
        0)
        return false;
    ToHit(w.gathered()[0], hit);
    return true;
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      Quaternion orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    const Vector3 d = direction.normalized();
    QueryBox q(halfExtents);
    if (w.Sweep(q.box, Pose(center, orientation), d, Reach(maxDistance), Filter(w, layerMask, triggers), true,
                false) == 0)
        return false;
    ToHit(w.gathered()[0], hit);
    return true;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    btSphereShape sphere(std::max(radius, 0.0f));
    std::size_t n = 0;
    w.Overlap(sphere, Pose(position), Filter(w, layerMask, triggers), [&](Collider* c) {
        if (n < results.size()) results[n++] = c;
    });
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    btSphereShape sphere(std::max(radius, 0.0f));
    std::vector<Collider*> out;
    w.Overlap(sphere, Pose(position), Filter(w, layerMask, triggers), [&](Collider* c) { out.push_back(c); });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Batched queries

namespace {

/// Runs `one(k, slots)` for every command whose result range fits; false when nothing can run.
template <class Hit, class One>
void ForEachCommand(std::size_t commands, NativeArray<Hit>& results, int maxHits, const char* what,
                    One&& one) {
    if (maxHits <= 0) {
        Log::Error(std::string(what) + ": maxHits must be at least 1");
        return;
    }
    const std::size_t per = static_cast<std::size_t>(maxHits);
    if (results.Length() < commands * per)
        Log::Error(std::string(what) +
                   ": the results buffer is smaller than commands x maxHits; "
                   "commands that do not fit are skipped");
    for (std::size_t k = 0; k < commands && (k + 1) * per <= results.Length(); ++k) one(k, &results[k * per]);
}

void WriteHits(const std::vector<detail::Gathered>& g, RaycastHit* out, int maxHits) {
    const int n = std::min(static_cast<int>(g.size()), maxHits);
    for (int i = 0; i < n; ++i) ToHit(g[static_cast<std::size_t>(i)], out[i]);
    for (int i = n; i < maxHits; ++i) out[i] = RaycastHit{};
}

}  // namespace

JobHandle RaycastCommand::ScheduleBatch(NativeArray<RaycastCommand>& commands,
                                        NativeArray<RaycastHit>& results, int, int maxHits, JobHandle) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    ForEachCommand(commands.Length(), results, maxHits, "RaycastCommand",
                   [&](std::size_t k, RaycastHit* out) {
                       const RaycastCommand& c = commands[k];
                       const Vector3 d = c.direction.normalized();
                       const float reach = Reach(c.distance);
                       w.gathered().clear();
                       if (d != Vector3{} && reach > 0)
                           w.AllRay(c.from, d, reach,
                                    Filter(w, c.queryParameters.layerMask, c.queryParameters.hitTriggers),
                                    c.queryParameters.hitMultipleFaces, c.queryParameters.hitBackfaces);
                       WriteHits(w.gathered(), out, maxHits);
                   });
    return {};
}

JobHandle SpherecastCommand::ScheduleBatch(NativeArray<SpherecastCommand>& commands,
                                           NativeArray<RaycastHit>& results, int, int maxHits, JobHandle) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    ForEachCommand(
        commands.Length(), results, maxHits, "SpherecastCommand", [&](std::size_t k, RaycastHit* out) {
            const SpherecastCommand& c = commands[k];
            btSphereShape sphere(std::max(c.radius, 1e-4f));
            w.Sweep(sphere, Pose(c.origin), c.direction.normalized(), Reach(c.distance),
                    Filter(w, c.queryParameters.layerMask, c.queryParameters.hitTriggers), false, true);
            WriteHits(w.gathered(), out, maxHits);
        });
    return {};
}

JobHandle BoxcastCommand::ScheduleBatch(NativeArray<BoxcastCommand>& commands,
                                        NativeArray<RaycastHit>& results, int, int maxHits, JobHandle) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    ForEachCommand(
        commands.Length(), results, maxHits, "BoxcastCommand", [&](std::size_t k, RaycastHit* out) {
            const BoxcastCommand& c = commands[k];
            QueryBox q(c.halfExtents);
            w.Sweep(q.box, Pose(c.center, c.orientation), c.direction.normalized(), Reach(c.distance),
                    Filter(w, c.queryParameters.layerMask, c.queryParameters.hitTriggers), false, true);
            WriteHits(w.gathered(), out, maxHits);
        });
    return {};
}

JobHandle OverlapSphereCommand::ScheduleBatch(NativeArray<OverlapSphereCommand>& commands,
                                              NativeArray<ColliderHit>& results, int, int maxHits,
                                              JobHandle) {
    auto& w = PhysicsWorld::Current();
    const detail::QueryScope scope(w);
    ForEachCommand(commands.Length(), results, maxHits, "OverlapSphereCommand",
                   [&](std::size_t k, ColliderHit* out) {
                       const OverlapSphereCommand& c = commands[k];
                       btSphereShape sphere(std::max(c.radius, 0.0f));
                       int n = 0;
                       w.Overlap(sphere, Pose(c.point),
                                 Filter(w, c.queryParameters.layerMask, c.queryParameters.hitTriggers),
                                 [&](Collider* col) {
                                     if (n < maxHits) out[n++] = ColliderHit{col};
                                 });
                       for (int i = n; i < maxHits; ++i) out[i] = ColliderHit{};
                   });
    return {};
}

}  // namespace engine
