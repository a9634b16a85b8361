#pragma once
// The project's physics layers and which of them collide.

namespace content {

struct Layers {
    static constexpr int kGround = 6;        // "Ground": road and ground, what the vehicle drives on
    static constexpr int kPlayer = 7;        // "Player": the vehicle's body, what zombies reach for
    static constexpr int kPlayerSphere = 9;  // "PlayerSphere": the driven sphere, which touches only ground
    static constexpr int kZombie = 8;        // "Zombie": the zombies' root colliders
    static constexpr int kRagdoll = 10;      // "Ragdoll": ragdoll bones, which land on the ground only
    static constexpr int kWall =
        11;  // "Wall": the barrier around the level, which stops the sphere and bones

    /// Names the layers and sets the collision matrix; the same every time it is called.
    static void Define();
    static int Mask(int layer) { return 1 << layer; }
};

}  // namespace content
