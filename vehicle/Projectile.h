#pragma once
// A pooled homing shot. Given a list of zombies it flies to each in turn, riding in the zombie's own
// space toward the point one unit above its origin, kills it on arrival (the first hit may explode and
// kill every zombie around), announces each hit for the impact effect, and goes back to its pool after
// the last. A target that dies before the shot arrives is skipped.
//
// The flight is a frame-loop routine stepped from Update: every step after the first comes in a later
// frame, and a step allocates nothing.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/TrailRenderer.h"

class ZombieController;

class Projectile : public engine::Component {
public:
    using Targets = std::vector<engine::Ref<ZombieController>>;

    Projectile() = default;
    Projectile(const Projectile& other);
    ~Projectile() override;

    /// Once per copy, by the pool that made it (its parent then).
    void CacheComponents();
    /// Starts a shot at `targets` (copied) with `speed` in the targets' local units per second; only the
    /// first hit explodes. Nothing happens for an empty list. The caller has placed and activated it.
    void Activate(const Targets& targets, float speed, bool isExplosion, float explosionRadius);
    /// Starts the chase of one target; its first step runs at once.
    void MoveToTarget(ZombieController* target, bool isExplosion, float explosionRadius);
    /// Kills every zombie whose collider (on the zombie's own object) touches the sphere; at most the
    /// first 20 colliders are seen.
    void Explosion(float radius);

    /// Zombies killed by projectiles and their explosions since the program started.
    static int KillCount() { return killCount_; }

    /// Squared local distance to the goal under which a shot has arrived.
    static constexpr float kArrivalSqrDistance = 0.2f;
    static constexpr int kExplosionSlots = 20;

    // Scene data.
    ProjectileType projectileType = ProjectileType::Basic;

protected:
    void Update() override;

private:
    /// One step of the chase; may hit and move on to later targets within the same step.
    void Step();
    /// Shoots `zombie` and counts the kill.
    static void Shoot(ZombieController* zombie);
    /// Back under the pool, inactive, free.
    void Return();

    engine::LayerMask zombieLayer;
    float projectileSpeed = 0.0f;
    std::vector<engine::Ref<engine::TrailRenderer>> trailRenderer;
    Targets currentTargets;
    int targetIndex = 0;
    engine::Ref<engine::Transform> defaultParent;

    // The chase in progress.
    bool chasing_ = false;
    bool chaseExplodes_ = false;
    float chaseRadius_ = 0.0f;
    int lastStepFrame_ = -1;

    inline static int killCount_ = 0;
};
