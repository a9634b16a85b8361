#include "core/VfxManager.h"

#include "core/EventManager.h"
#include "platform/core/Log.h"

namespace Managers {

void VfxManager::Start() {
    CacheParticles();
    // Never removed: the hub drops it at the next scene change, with this scene.
    EventManager::Instance()->ONPlayParticleHere.Subscribe<&VfxManager::ONPlayParticleHere>(this);
}

void VfxManager::CacheParticles() {
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    _particle = first ? first->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!_particle)
        engine::Log::Warning("VfxManager: no particle system on the first child of " + gameObject()->name());
}

void VfxManager::ONPlayParticleHere(engine::Vector3 position) {
    engine::ParticleSystem* particle = _particle.get();
    if (!particle) return;
    particle->transform()->set_position(position);
    particle->Play(true);
}

}  // namespace Managers
