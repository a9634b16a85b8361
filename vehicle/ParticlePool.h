#pragma once
// The level's impact effects, made up front: poolSize copies of each template, listed under their type.
// Each hit announced on the hub plays the first free copy of the hit's type there; when every copy is
// playing, that hit shows no effect. The pool never grows.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "vehicle/TypedPool.h"

class ImpactParticle;

class ParticlePool : public engine::Component {
public:
    ParticlePool() = default;
    /// Copies the scene data only; the copies belong to the pool that made them.
    ParticlePool(const ParticlePool& other);

    /// Handler of OnPlayParticle.
    void PlayParticle(ProjectileType type, engine::Vector3 position);

    // Scene data.
    std::vector<engine::Ref<ImpactParticle>> particleTemplates;
    int poolSize = 25;  // copies of each template

protected:
    void Start() override;

private:
    TypedCopies<ImpactParticle> particlePool;
};
