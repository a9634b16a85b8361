#pragma once
// One pooled impact effect: plays its particle system from the start and frees itself (deactivates)
// once the system's duration has passed.

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

class ImpactParticle : public engine::Component {
public:
    /// Once per copy, by the pool that made it.
    void CacheComponents();
    /// Restarts the effect (also when activation already started it) and frees the copy `duration`
    /// seconds of scaled game time later.
    void PlayParticle();
    void Deactivate();

    float GetDuration() const { return duration; }

    // Scene data.
    ProjectileType projectileType = ProjectileType::Basic;

private:
    engine::Ref<engine::ParticleSystem> particle;
    float duration = 0.0f;  // seconds
};
