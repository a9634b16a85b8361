#include "vehicle/ParticlePool.h"

#include "core/EventManager.h"
#include "vehicle/ImpactParticle.h"

ParticlePool::ParticlePool(const ParticlePool& other)
    : engine::Component(other), particleTemplates(other.particleTemplates), poolSize(other.poolSize) {}

void ParticlePool::Start() {
    MakeTypedCopies(particleTemplates, poolSize, transform(), particlePool);
    Managers::EventManager::Instance()->OnPlayParticle.Subscribe<&ParticlePool::PlayParticle>(this);
}

void ParticlePool::PlayParticle(ProjectileType type, engine::Vector3 position) {
    ImpactParticle* effect = FirstFreeCopy(particlePool, type);
    if (!effect) return;  // every copy of the type is playing
    effect->transform()->set_position(position);
    effect->gameObject()->SetActive(true);
    effect->PlayParticle();
}
