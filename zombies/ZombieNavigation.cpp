#include "zombies/ZombieNavigation.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieTargeting.h"

using namespace engine;

ZombieNavigation::ZombieNavigation(const ZombieNavigation& other) = default;

void ZombieNavigation::CacheComponents() {
    agent = GetComponent<NavMeshAgent>();
    zombieController = GetComponent<ZombieController>();
    zombieTargeting = GetComponent<ZombieTargeting>();
}

void ZombieNavigation::Activate(bool isActivated) {
    agent->set_enabled(isActivated);
}

void ZombieNavigation::SetDestination(Vector3 pos, bool isChasing) {
    currentSpeed = (isHulk || isChasing) ? chasingSpeed : wanderingSpeed;
    agent->SetDestination(pos);
    isMoving = true;
}

void ZombieNavigation::Awake() {
    // The beat of this zombie's speed updates starts when it is made: the pool makes one a frame.
    nextSpeedCheck = Time::time();
}

void ZombieNavigation::Update() {
    if (!isMoving) return;
    const float now = Time::time();
    if (now < nextSpeedCheck) return;
    // The next update keeps to this zombie's beat, not to the frame that ran this one: zombies that stopped
    // and set off together would otherwise cast their blocking tests in the same frames from then on.
    if (speedCheckInterval > 0.0f) {
        nextSpeedCheck += std::floor((now - nextSpeedCheck) / speedCheckInterval) * speedCheckInterval;
        while (nextSpeedCheck <= now) nextSpeedCheck += speedCheckInterval;
    } else {
        nextSpeedCheck = now;
    }
    SetSpeed();
}

void ZombieNavigation::SetSpeed() {
    if (isHulk) return;
    const bool queued = zombieController->GetCurrentState() == ZombieController::State::Chasing &&
                        zombieTargeting->IsBlocked() && zombieTargeting->IsTowardsPlayer();
    agent->set_speed(queued ? 0.0f : currentSpeed);
}

bool ZombieNavigation::HasReachedDestination() {
    if (agent->remainingDistance() <= 0.1f) {
        isMoving = false;
        return true;
    }
    return false;
}

void ZombieNavigation::Stop() {
    agent->set_isStopped(true);
    agent->set_velocity(Vector3::zero());
    agent->ResetPath();
    isMoving = false;
}

void ZombieNavigation::Death() {
    Stop();
    agent->set_enabled(false);
}
