#pragma once
// Plays the effect under its first child at a world position whenever the hub asks for one.

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Managers {

class VfxManager : public engine::Component {
public:
    void Start() override;

private:
    void CacheParticles();
    void ONPlayParticleHere(engine::Vector3 position);

    engine::Ref<engine::ParticleSystem> _particle;
};

}  // namespace Managers
