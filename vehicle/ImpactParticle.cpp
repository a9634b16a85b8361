#include "vehicle/ImpactParticle.h"

void ImpactParticle::CacheComponents() {
    particle = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = particle.get()) duration = p->main.duration;
}

void ImpactParticle::PlayParticle() {
    if (engine::ParticleSystem* p = particle.get()) {
        if (p->isEmitting()) p->Stop(true);
        p->Play(true);
    }
    Invoke("Deactivate", duration, [this] { Deactivate(); });
}

void ImpactParticle::Deactivate() {
    gameObject()->SetActive(false);
}
