#include "vehicle/OffensiveAttachment.h"

#include <algorithm>

#include "core/EventManager.h"
#include "platform/core/Time.h"
#include "vehicle/AttachmentTargeting.h"
#include "vehicle/Projectile.h"
#include "vehicle/ProjectilePool.h"
#include "zombies/ZombieController.h"

using namespace engine;

namespace {

void ReleaseMarks(AttachmentTargeting::Targets& targets) {
    for (const auto& ref : targets)
        if (ZombieController* z = ref.get()) z->set_IsTargeted(false);
}

Projectile* FreeProjectile(ProjectileType type) {
    ProjectilePool* pool = ProjectilePool::instance.get();
    return pool ? pool->GetProjectile(type) : nullptr;
}

}  // namespace

OffensiveAttachment::OffensiveAttachment(const OffensiveAttachment& other) = default;
OffensiveAttachment::~OffensiveAttachment() = default;

void OffensiveAttachment::Start() {
    targeting = GetComponent<AttachmentTargeting>();
    projectileType = attachmentData.projectileType;
    projectileSpeed = attachmentData.projectileSpeed;
    range = attachmentData.attackRange;
    attackRate = attachmentData.attackRate;
    isExplosion = attachmentData.isExplosion;
    explosionRadius = attachmentData.explosionRadius;
    targetCount = attachmentData.targetCount;
    nextAttackTime = Time::time() + attackRate;
    Managers::EventManager::Instance()->OnOutOfGas.Subscribe<&OffensiveAttachment::OnOutOfGas>(this);
}

void OffensiveAttachment::Update() {
    if (isInGarage || isOutOfGas) return;
    if (turning_) {
        if (turnToken_.IsCancellationRequested()) {
            turning_ = false;  // nothing is fired; the targets keep their marks
            return;
        }
        if (TurnStep()) Fire();
        return;
    }
    if (nextAttackTime < Time::time() && canAttack) Shoot();
}

void OffensiveAttachment::Shoot() {
    AttachmentTargeting* t = targeting.get();
    if (!t) return;
    AttachmentTargeting::Targets& targets = t->GetTargets(range, targetCount);
    if (targets.empty()) return;  // the next frame tries again
    Projectile* p = FreeProjectile(projectileType);
    if (!p) {
        ReleaseMarks(targets);
        return;
    }
    projectile_ = p;
    shotTargets_ = &targets;
    // One source serves every shot: it is only ever cancelled when the turret stops for good.
    RotateToTarget(targets.front()->transform()->position(), cts.Token());
}

void OffensiveAttachment::RotateToTarget(Vector3 targetPos, CancellationToken token) {
    canAttack = false;
    const Vector3 own = transform()->position();
    targetPos.y = own.y;  // a turn about the vertical axis only
    goal_ = Quaternion::LookRotation((targetPos - own).normalized(), Vector3::up());
    turnToken_ = std::move(token);
    turning_ = true;
    if (TurnStep()) Fire();
}

bool OffensiveAttachment::TurnStep() {
    Transform* part = rotationPart.get();
    if (!part) return true;
    if (Quaternion::Angle(part->rotation(), goal_) > kAimTolerance) {
        part->set_rotation(
            Quaternion::Slerp(part->rotation(), goal_, std::min(Time::deltaTime() * kTurnRate, 1.0f)));
        return false;
    }
    part->set_rotation(goal_);
    return true;
}

void OffensiveAttachment::Fire() {
    turning_ = false;
    AttachmentTargeting::Targets& targets = *shotTargets_;
    // Copies are taken while inactive, so another turret may have launched this one during the turn.
    Projectile* p = projectile_.get();
    if (!p || p->gameObject()->activeSelf()) p = FreeProjectile(projectileType);
    projectile_ = nullptr;
    if (!p) {
        ReleaseMarks(targets);
        canAttack = true;  // the next frame tries again
        return;
    }
    Vector3 muzzle = transform()->position();
    if (!barrelParts.empty()) {
        if (Transform* barrel = barrelParts[static_cast<std::size_t>(barrelIndex)].get())
            muzzle = barrel->position();
        barrelIndex = (barrelIndex + 1) % static_cast<int>(barrelParts.size());
    }
    p->transform()->SetPositionAndRotation(muzzle, transform()->rotation());
    p->gameObject()->SetActive(true);
    p->Activate(targets, projectileSpeed, isExplosion, explosionRadius);
    canAttack = true;
    nextAttackTime = Time::time() + attackRate;
}

void OffensiveAttachment::OnOutOfGas() {
    canAttack = false;
    isOutOfGas = true;
    cts.Cancel();
    cts.Dispose();
}
