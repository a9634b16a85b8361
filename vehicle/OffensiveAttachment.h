#pragma once
// A turret. On a timer it takes up to targetCount unmarked zombies near the vehicle from the targeting on
// its own object, turns its rotating part about the vertical axis toward the first, and sends one pooled
// homing projectile from the next muzzle in turn. Running out of gas stops it for good, a turn in progress
// included; the garage's display vehicle sets isInGarage, and such a turret never shoots.
//
// The shot is a frame-loop routine stepped from Update: the target search and the projectile are taken in
// the frame it starts, the turn spans frames, and nothing allocates.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/tasks/Cancellation.h"
#include "vehicle/Attachment.h"

class AttachmentTargeting;
class Projectile;
class ZombieController;

class OffensiveAttachment : public Attachment {
public:
    OffensiveAttachment() = default;
    OffensiveAttachment(const OffensiveAttachment& other);
    ~OffensiveAttachment() override;

    /// Handler of OnOutOfGas: no shot leaves this turret from now on.
    void OnOutOfGas();
    /// Starts a shot: targets, a free projectile, then the turn; fires when the turn ends. Never awaited.
    void Shoot();

    bool CanAttack() const { return canAttack; }
    bool IsOutOfGas() const { return isOutOfGas; }
    int BarrelIndex() const { return barrelIndex; }
    float NextAttackTime() const { return nextAttackTime; }

    /// Degrees from the goal below which a turn ends on the goal exactly.
    static constexpr float kAimTolerance = 5.0f;
    /// Share of the remaining turn per second of frame time.
    static constexpr float kTurnRate = 20.0f;

    // Scene data.
    engine::Ref<engine::Transform> rotationPart;
    std::vector<engine::Ref<engine::Transform>> barrelParts;  // muzzles, used in turn
    bool isInGarage = false;

protected:
    void Start() override;
    void Update() override;

private:
    /// Begins the turn toward `targetPos` (world; its height is replaced by the turret's own).
    void RotateToTarget(engine::Vector3 targetPos, engine::CancellationToken token);
    /// One step of the turn; true once it has ended on the goal.
    bool TurnStep();
    /// Places, turns and activates the projectile and hands it the targets.
    void Fire();

    int barrelIndex = 0;
    engine::Ref<AttachmentTargeting> targeting;
    ProjectileType projectileType = ProjectileType::Basic;
    float projectileSpeed = 0.0f;
    float range = 0.0f;
    float attackRate = 0.0f;
    bool isExplosion = false;
    float explosionRadius = 0.0f;
    int targetCount = 1;
    float nextAttackTime = 0.0f;  // scaled game time
    bool canAttack = true;
    bool isOutOfGas = false;
    engine::CancellationTokenSource cts;

    // The shot in progress.
    bool turning_ = false;
    engine::CancellationToken turnToken_;
    engine::Quaternion goal_;
    engine::Ref<Projectile> projectile_;
    std::vector<engine::Ref<ZombieController>>* shotTargets_ = nullptr;  // the targeting's own list
};
