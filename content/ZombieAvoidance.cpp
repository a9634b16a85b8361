#include "content/ZombieAvoidance.h"

#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "zombies/ZombieAnimation.h"

namespace content {

using engine::ObstacleAvoidanceType;
using State = ZombieController::State;

ObstacleAvoidanceType ZombieAvoidance::QualityFor(State state, bool moving, bool visible) {
    switch (state) {
        case State::Chasing:
        case State::Attacking:
            return ObstacleAvoidanceType::High;
        case State::Wandering:
            return moving || visible ? ObstacleAvoidanceType::High : ObstacleAvoidanceType::Low;
        case State::Dead:
            break;
    }
    return ObstacleAvoidanceType::Low;
}

void ZombieAvoidance::Awake() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    controller_ = GetComponent<ZombieController>();
    animation_ = GetComponent<ZombieAnimation>();
}

void ZombieAvoidance::OnEnable() {
    nextCheck_ = engine::Time::time() + checkInterval;
    Apply();
}

void ZombieAvoidance::OnDisable() {
    // Back in the pool: the agent rejoins the crowd at the cheap setting until the zombie is seen.
    if (engine::NavMeshAgent* agent = agent_.get())
        agent->set_obstacleAvoidanceType(ObstacleAvoidanceType::Low);
}

void ZombieAvoidance::Update() {
    const float now = engine::Time::time();
    if (now < nextCheck_) return;
    nextCheck_ = now + checkInterval;
    Apply();
}

void ZombieAvoidance::Apply() {
    engine::NavMeshAgent* agent = agent_.get();
    const ZombieController* controller = controller_.get();
    if (!agent || !controller) return;
    const ZombieAnimation* animation = animation_.get();
    const engine::Animator* animator = animation ? animation->animator.get() : nullptr;
    const bool visible = animator && animator->hasVisibleRenderer();
    agent->set_obstacleAvoidanceType(
        QualityFor(controller->GetCurrentState(), controller->isMoving, visible));
}

}  // namespace content
