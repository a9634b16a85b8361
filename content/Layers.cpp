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
    // The body rides on the sphere: it touches nothing itself, so only the sphere meets the ground.
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(kPlayer, other, true);
    // The vehicle runs zombies over by sweeps, not by contact: it drives through them.
    for (int other = 0; other < 32; ++other)
        Physics::IgnoreLayerCollision(kPlayerSphere, other, other != kGround && other != 0);
    // Ragdoll bones fall onto the ground and nothing else.
    for (int other = 0; other < 32; ++other)
        Physics::IgnoreLayerCollision(kRagdoll, other, other != kGround && other != 0);
}

}  // namespace content
