#pragma once
// How Bullet's contacts follow the engine's rules: which pairs may meet, how two surfaces' coefficients
// combine, and contacts on a triangle mesh smoothed over its inner edges.

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

namespace detail {

class PhysicsWorld;

/// Skips pairs of static or kinematic objects and pairs of layers set not to collide.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld* w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    /// A collider on a descendant of a body's object rides along with that body and never pushes it.
    static bool FollowsBody(const Collider* follower, const Collider* bodyShape);

    const PhysicsWorld* world_;
};

/// Sets Bullet's contact callbacks, which are process-wide: averaged friction and restitution, smoothed
/// mesh edges.
void InstallContactCallbacks();

}  // namespace detail
}  // namespace engine
