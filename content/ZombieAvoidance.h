#pragma once
// How hard a zombie's agent steers around its neighbours, chosen from what the zombie is doing: the
// crowd's obstacle avoidance is its costliest step, and a zombie nobody sees standing idle, or one
// waiting in the pool, gains nothing from the best of it.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshAgent.h"
#include "zombies/ZombieController.h"

class ZombieAnimation;

namespace content {

class ZombieAvoidance : public engine::Component {
public:
    /// High while chasing or striking, and for a wandering zombie on its way somewhere or seen; Low for an
    /// unseen zombie standing idle and for a dead one.
    static engine::ObstacleAvoidanceType QualityFor(ZombieController::State state, bool moving, bool visible);

    float checkInterval = 0.1f;  // seconds of game time between looks at the zombie's state

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<ZombieController> controller_;
    engine::Ref<ZombieAnimation> animation_;
    float nextCheck_ = 0.0f;  // game time, seconds
};

}  // namespace content
