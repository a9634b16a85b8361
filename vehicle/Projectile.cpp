#include "vehicle/Projectile.h"

#include <array>

#include "core/EventManager.h"
#include "platform/core/Time.h"
#include "zombies/ZombieController.h"

using namespace engine;

namespace {
constexpr Vector3 kGoal{0, 1, 0};  // in the target's local space: one unit above its origin
constexpr int kMaxTargets = 50;    // as many as one turret query can return
}  // namespace

Projectile::Projectile(const Projectile& other) = default;
Projectile::~Projectile() = default;

void Projectile::CacheComponents() {
    defaultParent = transform()->parent();
    zombieLayer = LayerMask::GetMask("Zombie");
    currentTargets.clear();
    currentTargets.reserve(kMaxTargets);  // so that copying a shot's list never reaches the heap
    std::vector<TrailRenderer*> trails;
    GetComponentsInChildren(trails, true);
    trailRenderer.assign(trails.begin(), trails.end());
}

void Projectile::Activate(const Targets& targets, float speed, bool isExplosion, float explosionRadius) {
    if (targets.empty()) return;
    transform()->SetParent(defaultParent.get(), true);
    projectileSpeed = speed;
    targetIndex = 0;
    for (const auto& ref : trailRenderer)
        if (TrailRenderer* trail = ref.get()) {
            trail->Clear();
            trail->set_enabled(true);
        }
    currentTargets.assign(targets.begin(), targets.end());
    MoveToTarget(currentTargets[0].get(), isExplosion, explosionRadius);
}

void Projectile::MoveToTarget(ZombieController* target, bool isExplosion, float explosionRadius) {
    if (target) transform()->SetParent(target->transform(), true);
    chasing_ = true;
    chaseExplodes_ = isExplosion;
    chaseRadius_ = explosionRadius;
    Step();
}

void Projectile::Update() {
    // A chase started in this frame has had its first step already.
    if (chasing_ && lastStepFrame_ != Time::frameCount()) Step();
}

void Projectile::Step() {
    lastStepFrame_ = Time::frameCount();
    Managers::EventManager* hub = Managers::EventManager::Instance();
    for (;;) {
        ZombieController* target = targetIndex < static_cast<int>(currentTargets.size())
                                       ? currentTargets[targetIndex].get()
                                       : nullptr;
        Transform* t = transform();
        if (target) {
            if ((t->localPosition() - kGoal).sqrMagnitude() > kArrivalSqrDistance) {
                const Vector3 toward = target->transform()->position() + Vector3::up() - t->position();
                t->set_rotation(Quaternion::LookRotation(toward.normalized()));
                t->set_localPosition(
                    Vector3::MoveTowards(t->localPosition(), kGoal, projectileSpeed * Time::deltaTime()));
                // Still alive: fly on next frame. Killed meanwhile: no hit, on to the next target now.
                if (target->GetCurrentState() != ZombieController::State::Dead) return;
            } else {
                t->SetParent(nullptr, true);
                Shoot(target);
                if (chaseExplodes_) Explosion(chaseRadius_);
                hub->ONOnPlayParticle(projectileType, t->position());
            }
        }
        // Next target; only the first hit of a shot can explode.
        ++targetIndex;
        if (targetIndex >= static_cast<int>(currentTargets.size())) {
            Return();
            return;
        }
        if (ZombieController* next = currentTargets[targetIndex].get()) t->SetParent(next->transform(), true);
        chaseExplodes_ = false;
        chaseRadius_ = 0.0f;
    }
}

void Projectile::Explosion(float radius) {
    std::array<Collider*, kExplosionSlots> hits{};
    const int count = Physics::OverlapSphereNonAlloc(transform()->position(), radius, hits, zombieLayer);
    if (count <= 0) return;
    for (Collider* col : hits) {
        if (!col) continue;
        if (auto* zombie = col->gameObject()->GetComponent<ZombieController>()) Shoot(zombie);
    }
}

void Projectile::Shoot(ZombieController* zombie) {
    const bool wasAlive = zombie->GetCurrentState() != ZombieController::State::Dead;
    zombie->GetShot();
    if (wasAlive && zombie->GetCurrentState() == ZombieController::State::Dead) ++killCount_;
}

void Projectile::Return() {
    chasing_ = false;
    transform()->SetParent(defaultParent.get(), true);
    gameObject()->SetActive(false);
}
