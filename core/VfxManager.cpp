#include "core/VfxManager.h"

#include "core/EventManager.h"
#include "core/VfxManagerLayout.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"

namespace Managers {

void VfxManager::Start() {
    CacheParticles();
    // Never removed: the hub drops it at the next scene change, with this scene.
    EventManager::Instance()->ONPlayParticleHere.Subscribe<&VfxManager::ONPlayParticleHere>(this);
}

void VfxManager::CacheParticles() {
    _particle = engine::ComponentAt<engine::ParticleSystem>(transform(), {VfxManagerLayout::kParticle});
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
