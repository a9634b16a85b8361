#pragma once
// The per-zombie brain: wander, chase, strike, die. The vehicle and its weapons act on a zombie only
// through Attack, GetCrushed, GetShot, GetCurrentState and IsTargeted. Main thread only.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
class ParticleSystem;
class SkinnedMeshRenderer;
class Animator;
}  // namespace engine
class ZombieNavigation;
class ZombieAnimation;
class ZombieTargeting;
class ZombieDistanceCheck;
class ZombieRagdoll;
class ZombieParent;

/// Per-template data; only the type list drives anything.
struct ZombieStats {
    std::vector<ZombieType> zombieTypes;
    float health = 0.0f;
    float damage = 0.0f;
    float attackSpeed = 0.0f;
};

class ZombieController : public engine::Component {
public:
    enum class State : int { Wandering = 0, Chasing = 1, Attacking = 2, Dead = 3 };

    ZombieController() = default;
    ZombieController(const ZombieController& other);
    ~ZombieController() override;

    /// Once per zombie, right after the pool built it.
    void CacheComponents();
    /// Re-arms a pooled zombie placed by a spawn point: Wandering, unseen, untargeted, whole again.
    void Activate(engine::Transform* p, ZombieParent* zParent);
    /// A chasing zombie starts a strike (1.2 s, at most one hit 0.5 s in); ignored in other states.
    void Attack();
    /// Run over by the vehicle: dies (ragdoll with probability 0.6, else blood) and hurts the vehicle.
    void GetCrushed();
    /// Hit by a projectile or a blast: dies in blood.
    void GetShot();
    State GetCurrentState() const { return currentState; }
    /// The head chosen by the part randomizer; its visibility wakes the zombie.
    void SetZombieMesh(engine::SkinnedMeshRenderer* headMesh);

    bool IsTargeted() const { return isTargeted_; }
    void set_IsTargeted(bool value) { isTargeted_ = value; }

    void Awake() override;
    void Update() override;

    engine::Ref<ZombieNavigation> zombieNavigation;
    engine::Ref<ZombieAnimation> zombieAnimation;
    engine::Ref<ZombieTargeting> zombieTargeting;
    engine::Ref<ZombieDistanceCheck> zombieDistanceChecker;
    engine::Ref<ZombieRagdoll> zombieRagdoll;
    engine::Ref<ZombieParent> zombieParent;
    ZombieStats zombieStats;  // editor
    engine::Ref<engine::Transform> player;
    float nextWanderCheck = 0.0f;    // game time, seconds
    float nextDistanceCheck = 0.0f;  // game time, seconds
    engine::RoutineHandle attackRoutine;
    float wanderCheckInterval = 0.0f;    // editor, seconds between wander legs
    float distanceCheckInterval = 0.0f;  // editor, seconds between range tests
    State currentState = State::Wandering;
    bool canAttack = false;
    bool isMoving = false;
    bool isWandering = false;
    bool isRagdoll = false;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::ParticleSystem> bloodParticle;

    /// Ragdoll share of crush deaths: a draw strictly below this is a ragdoll.
    static constexpr float kRagdollChance = 0.6f;

private:
    void ChangeState(State newState);
    void Wander();
    void ChasePlayer();
    void OnDestinationReached();
    void Stop();
    engine::Routine AttackRoutine();
    void DisableVisual();
    void Deactivate();

    bool isTargeted_ = false;
    engine::Ref<engine::SkinnedMeshRenderer> _headMesh;
    bool _isVisible = false;
    engine::Ref<engine::Animator> _animator;
    bool _canTrackVisibility = false;
    float _nextRangeCheck = 0.0f;  // game time, seconds
    engine::Ref<engine::GameObject> _fakeShadow;
};
