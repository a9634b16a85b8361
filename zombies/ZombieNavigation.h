#pragma once
// Moves a zombie with its navigation agent, and makes chasing zombies queue behind one another.

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class NavMeshAgent;
}
class ZombieController;
class ZombieTargeting;

class ZombieNavigation : public engine::Component {
public:
    ZombieNavigation() = default;
    ZombieNavigation(const ZombieNavigation& other);

    /// The agent, controller and targeting on the zombie's root.
    void CacheComponents();
    /// Enables or disables the agent.
    void Activate(bool isActivated);
    /// Heads for pos; the speed for the leg reaches the agent at the next speed update.
    void SetDestination(engine::Vector3 pos, bool isChasing);
    /// Speed 0 while chasing, blocked by a zombie ahead and facing the vehicle; else currentSpeed.
    void SetSpeed();
    /// True (and no longer moving) once 0.1 units or less of path remain.
    bool HasReachedDestination();
    void Stop();
    /// Stops and disables the agent.
    void Death();

    void Awake() override;
    void Update() override;

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<ZombieController> zombieController;
    engine::Ref<ZombieTargeting> zombieTargeting;
    float chasingSpeed = 0.0f;        // units per second
    float wanderingSpeed = 0.0f;      // units per second
    float currentSpeed = 0.0f;        // chosen with the last destination
    bool isMoving = false;            // a destination is out, neither reached nor stopped
    float nextSpeedCheck = 0.0f;      // game time, seconds; on this zombie's own beat (see Update)
    float speedCheckInterval = 0.2f;  // seconds
    bool isHulk = false;              // a hulk keeps the speed set on its agent and never queues
};
