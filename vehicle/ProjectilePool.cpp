#include "vehicle/ProjectilePool.h"

#include "vehicle/Projectile.h"

ProjectilePool::ProjectilePool(const ProjectilePool& other)
    : engine::Component(other), projectileTemplates(other.projectileTemplates), poolSize(other.poolSize) {}

void ProjectilePool::Awake() {
    instance = this;
    MakeTypedCopies(projectileTemplates, poolSize, transform(), projectilePool);
}

Projectile* ProjectilePool::GetProjectile(ProjectileType projectileType) {
    return FirstFreeCopy(projectilePool, projectileType);
}

void ProjectilePool::OnDestroy() {
    // A copy in flight rides under its zombie, and zombies outlive the level: take it down with the pool,
    // or it would wake up in the next level still chasing.
    for (auto& [type, copies] : projectilePool)
        for (const auto& ref : copies)
            if (Projectile* p = ref.get(); p && p->transform()->parent() != transform())
                engine::Object::Destroy(p->gameObject());
    if (instance.raw() == this) instance = nullptr;
}
