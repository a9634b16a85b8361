#pragma once
// How Bullet's contacts follow the engine's rules: which pairs may meet, how two surfaces' coefficients
// combine, and contacts on a triangle mesh smoothed over its inner edges.

#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine::detail {

class PhysicsWorld;

/// The broadphase filter for `world`: no pairs of static or kinematic objects, of layers set not to
/// collide, or of a body and a collider that rides along with it.
std::unique_ptr<btOverlapFilterCallback> MakePairFilter(const PhysicsWorld* world);

/// Sets Bullet's contact callbacks, which are process-wide: averaged friction and restitution, smoothed
/// mesh edges.
void InstallContactCallbacks();

}  // namespace engine::detail
