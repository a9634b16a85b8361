#include "zombies/ZombieController.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Haptics.h"
#include "zombies/ZombieAnimation.h"
#include "zombies/ZombieDistanceCheck.h"
#include "zombies/ZombieLayout.h"
#include "zombies/ZombieNavigation.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombieRagdoll.h"
#include "zombies/ZombieTargeting.h"

using namespace engine;
using Managers::EventManager;

namespace {
constexpr int kModelChild = ZombieLayout::kModel;
constexpr int kBloodChild = ZombieLayout::kBlood;
constexpr int kShadowChild = ZombieLayout::kShadow;
constexpr float kVisibilitySampleInterval = 0.05f;            // seconds until first seen
constexpr float kStrikeHitDelay = 0.5f;                       // seconds from strike start to the hit
constexpr float kStrikeRecovery = 0.7f;                       // seconds from the hit to the end of the strike
constexpr float kRagdollFlight = 2.0f;                        // seconds a ragdoll stays visible
constexpr float kPoolReturnDelay = 1.0f;                      // seconds from hiding to going back to the pool
constexpr float kWanderLegMin = 5.0f, kWanderLegMax = 10.0f;  // world units
}  // namespace

ZombieController::ZombieController(const ZombieController& other) = default;
ZombieController::~ZombieController() = default;

void ZombieController::Awake() {
    const float now = Time::time();
    nextWanderCheck = now + wanderCheckInterval;
    nextDistanceCheck = now + distanceCheckInterval;
    isWandering = std::find(zombieStats.zombieTypes.begin(), zombieStats.zombieTypes.end(),
                            ZombieType::Wandering) != zombieStats.zombieTypes.end();
}

void ZombieController::CacheComponents() {
    Transform* root = transform();
    _fakeShadow = root->GetChild(kShadowChild)->gameObject();
    if (Transform* parent = root->parent()) zombieParent = parent->gameObject()->GetComponent<ZombieParent>();
    zombieRagdoll = root->GetChild(kModelChild)->gameObject()->GetComponent<ZombieRagdoll>();
    zombieRagdoll->CacheComponents();
    zombieDistanceChecker = GetComponent<ZombieDistanceCheck>();
    zombieNavigation = GetComponent<ZombieNavigation>();
    zombieNavigation->CacheComponents();
    zombieAnimation = GetComponent<ZombieAnimation>();
    zombieAnimation->CacheComponents();
    zombieTargeting = GetComponent<ZombieTargeting>();
    zombieTargeting->CacheComponents();
    col = GetComponent<Collider>();
    bloodParticle = root->GetChild(kBloodChild)->gameObject()->GetComponent<ParticleSystem>();
}

void ZombieController::Activate(Transform* p, ZombieParent* zParent) {
    // Hiding and freeing left over from the previous life would take this zombie from under the player.
    CancelInvoke("DisableVisual");
    CancelInvoke("Deactivate");

    transform()->GetChild(kModelChild)->gameObject()->SetActive(true);
    player = p;
    zombieParent = zParent;
    zombieDistanceChecker->SetChasingDistance(zombieParent->GetChasingDistance());
    isMoving = false;
    isRagdoll = false;
    isTargeted_ = false;
    col->set_enabled(true);
    zombieRagdoll->ResetRagdoll();
    zombieAnimation->ResetAnimator();
    zombieDistanceChecker->SetPlayer(p);
    zombieTargeting->Activate(p);
    zombieNavigation->Activate(true);
    _isVisible = false;
    _canTrackVisibility = true;
    currentState = State::Wandering;
    if (GameObject* shadow = _fakeShadow.get()) shadow->SetActive(true);
}

void ZombieController::Update() {
    if (!player) return;
    const float now = Time::time();
    if (_canTrackVisibility && !_isVisible && now > _nextRangeCheck) {
        _nextRangeCheck = now + kVisibilitySampleInterval;
        SkinnedMeshRenderer* head = _headMesh.get();
        _isVisible = head && head->isVisible();
        if (Animator* animator = _animator.get()) animator->set_enabled(_isVisible);
    }
    switch (currentState) {
        case State::Chasing:
            ChasePlayer();
            break;
        case State::Wandering:
            Wander();
            break;
        case State::Attacking:
        case State::Dead:
            break;
    }
}

void ZombieController::Wander() {
    if (!_isVisible) return;
    const float now = Time::time();
    if (now < nextDistanceCheck) return;
    nextDistanceCheck = now + distanceCheckInterval;

    if (zombieDistanceChecker->PlayerInRange()) {
        ChangeState(State::Chasing);
        return;
    }
    if (!isWandering) return;
    if (isMoving && zombieNavigation->HasReachedDestination()) {
        OnDestinationReached();
        return;
    }
    if (now < nextWanderCheck || isMoving) return;

    nextWanderCheck = now + wanderCheckInterval;
    const float x = Random::Range(-1.0f, 1.0f);
    const float z = Random::Range(-1.0f, 1.0f);
    const Vector3 dir = Vector3{x, 0.0f, z}.normalized();
    const Vector3 position = transform()->position();
    const float length = Random::Range(kWanderLegMin, kWanderLegMax);
    zombieNavigation->SetDestination(position + dir * length, false);
    zombieAnimation->SetMoving(true);
    isMoving = true;
}

void ZombieController::ChasePlayer() {
    const float now = Time::time();
    if (now < nextDistanceCheck) return;
    nextDistanceCheck = now + distanceCheckInterval;

    if (!zombieDistanceChecker->PlayerInRange()) {
        ChangeState(State::Wandering);
        return;
    }
    zombieNavigation->SetDestination(player->position(), true);
    if (!isMoving) {
        isMoving = true;
        zombieAnimation->SetMoving(true);
    }
}

void ZombieController::OnDestinationReached() {
    Stop();
    nextWanderCheck = Time::time() + wanderCheckInterval;
}

void ZombieController::ChangeState(State newState) {
    if (currentState == State::Chasing) zombieAnimation->SetChasing(false);
    currentState = newState;

    switch (newState) {
        case State::Wandering:
            nextWanderCheck = Time::time() + wanderCheckInterval;
            zombieNavigation->SetDestination(transform()->position(), false);  // halts where it stands
            zombieAnimation->SetMoving(false);
            break;
        case State::Chasing:
            zombieAnimation->SetChasing(true);
            break;
        case State::Attacking:
            Stop();
            zombieAnimation->Attack();
            break;
        case State::Dead: {
            if (attackRoutine) StopCoroutine(attackRoutine);
            col->set_enabled(false);
            if (isRagdoll) {
                Transform* vehicle = player.get();
                // Without a vehicle the throw goes straight up.
                const Vector3 source =
                    vehicle ? vehicle->position() : transform()->GetChild(kModelChild)->position();
                zombieRagdoll->EnableRagdoll(source);
                zombieAnimation->Disable();
            } else {
                bloodParticle->Play();
                zombieAnimation->SetMoving(false);
                DisableVisual();
            }
            zombieNavigation->Death();
            EventManager::Instance()->ONOnZombieDeath();
            LevelStats::AddDeadZombie();
            _isVisible = false;
            _canTrackVisibility = false;
            break;
        }
    }
}

void ZombieController::Stop() {
    isMoving = false;
    zombieNavigation->Stop();
    zombieAnimation->SetMoving(false);
}

void ZombieController::DisableVisual() {
    transform()->GetChild(kModelChild)->gameObject()->SetActive(false);
    zombieRagdoll->DisableRagdoll();
    Invoke("Deactivate", kPoolReturnDelay, [this] { Deactivate(); });
}

void ZombieController::Deactivate() {
    gameObject()->SetActive(false);
}

void ZombieController::Attack() {
    if (currentState != State::Chasing) return;
    if (attackRoutine) StopCoroutine(attackRoutine);
    attackRoutine = StartCoroutine(AttackRoutine());
}

Routine ZombieController::AttackRoutine() {
    ChangeState(State::Attacking);
    co_await WaitForSeconds{kStrikeHitDelay};
    if (zombieTargeting->CanAttackPlayer())
        EventManager::Instance()->ONOnPlayerTakeDamage(zombieParent->GetDamageRange());
    co_await WaitForSeconds{kStrikeRecovery};
    ChangeState(zombieDistanceChecker->PlayerInRange() ? State::Chasing : State::Wandering);
}

void ZombieController::GetCrushed() {
    if (currentState == State::Dead) return;
    if (GameObject* shadow = _fakeShadow.get()) shadow->SetActive(false);
    isRagdoll = Random::value() < kRagdollChance;
    ChangeState(State::Dead);
    EventManager::Instance()->ONOnPlayerTakeDamage(zombieParent->GetVehicleDamageRange());
    if (!isRagdoll) return;
    Haptics::PlayPreset(HapticPreset::LightImpact);
    Managers::AudioManager::Instance()->PlayZombieHitSfx();
    Invoke("DisableVisual", kRagdollFlight, [this] { DisableVisual(); });
}

void ZombieController::GetShot() {
    if (currentState != State::Dead) ChangeState(State::Dead);
}

void ZombieController::SetZombieMesh(SkinnedMeshRenderer* headMesh) {
    _headMesh = headMesh;
    _animator = transform()->GetChild(kModelChild)->gameObject()->GetComponent<Animator>();
    _canTrackVisibility = true;
}
