#pragma once
// The level's projectiles, made up front: poolSize copies of each template, listed under their type and
// kept inactive under the pool. A copy is free exactly while its own object is inactive; the pool never
// grows.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "vehicle/TypedPool.h"

class Projectile;

class ProjectilePool : public engine::Component {
public:
    ProjectilePool() = default;
    /// Copies the scene data only; the copies belong to the pool that made them.
    ProjectilePool(const ProjectilePool& other);

    /// The first free copy of the type, or nullptr when the type has none or all are in flight.
    Projectile* GetProjectile(ProjectileType projectileType);

    /// The pool of the scene loaded last; turrets reach the pool through it.
    inline static engine::Ref<ProjectilePool> instance;

    // Scene data.
    std::vector<engine::Ref<Projectile>> projectileTemplates;
    int poolSize = 25;  // copies of each template

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TypedCopies<Projectile> projectilePool;
};
