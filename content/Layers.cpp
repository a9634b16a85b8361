#include "content/Layers.h"

#include "platform/physics/Physics.h"

namespace content {

void Layers::Define() {
    using engine::LayerMask;
    using engine::Physics;
    LayerMask::SetLayerName(kGround, "Ground");
    LayerMask::SetLayerName(kPlayer, "Player");
    LayerMask::SetLayerName(kZombie, "Zombie");
    LayerMask::SetLayerName(kPlayerSphere, "PlayerSphere");
    LayerMask::SetLayerName(kRagdoll, "Ragdoll");
    LayerMask::SetLayerName(kWall, "Wall");
    // The body rides on the sphere: it touches nothing itself, so only the sphere meets the ground.
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(kPlayer, other, true);
    // The vehicle runs zombies over by sweeps, not by contact: it drives through them, and meets only the
    // ground and the walls.
    const auto onlyGroundAndWalls = [](int other) {
        return other != kGround && other != kWall && other != 0;
    };
    for (int other = 0; other < 32; ++other)
        Physics::IgnoreLayerCollision(kPlayerSphere, other, onlyGroundAndWalls(other));
    // Ragdoll bones fall onto the ground and bounce off the walls, nothing else.
    for (int other = 0; other < 32; ++other)
        Physics::IgnoreLayerCollision(kRagdoll, other, onlyGroundAndWalls(other));
}

}  // namespace content
