#pragma once
// The vehicle's mount points and their variants: armour plates on Front, Rear, Left and Right (one variant
// per Shield level), turrets on Top and Flatbed (one per Weapon level), and a wheel set (one per Durability
// level). The data of every variant lives in Attachments.cpp.

#include <array>

#include "platform/core/GameObject.h"
#include "vehicle/AttachmentData.h"

namespace content {

/// Where the slots go: the body, and each wheel's spinning part (front left, front right, rear left,
/// rear right), so that a wheel variant turns with its wheel.
struct MountPoints {
    engine::Transform* body = nullptr;
    std::array<engine::Transform*, 4> wheels{};
};

struct MountOptions {
    bool isInGarage = false;  // the garage's display vehicle: turrets never shoot
    bool isTutorial = false;  // every slot shows its last variant
};

/// Upgrade levels 0..kTopLevel each have a variant in every slot.
inline constexpr int kTopLevel = 5;

/// Builds every slot with all its variants under `at` (children built inactive-safe: the slots pick their
/// variant when they wake), and the editor preview on the body.
void MountAttachments(const MountPoints& at, const MountOptions& options = {});

/// The data of a turret slot's variant at a Weapon level (0..kTopLevel); isAttacking tells whether that
/// variant is a turret at all.
const AttachmentData& TurretData(SlotType slot, int level);

/// Projectile copies per template that cover the most shots the turrets of the table can have in flight
/// at once, and impact-effect copies that cover the most hits whose effects can play at once.
int ProjectilePoolSize();
int ImpactPoolSize();

/// The garage's display vehicle at `position` facing `heading`: body, wheels and every slot, the turrets
/// flagged so that they never fire. Its slots advance live when the garage raises OnUpgradeAttachment.
engine::GameObject* BuildDisplayVehicle(engine::Vector3 position, engine::Vector3 heading);

}  // namespace content
