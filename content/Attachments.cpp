#include "content/Attachments.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Layers.h"
#include "content/Shapes.h"
#include "vehicle/Attachment.h"
#include "vehicle/AttachmentSlot.h"
#include "vehicle/AttachmentTargeting.h"
#include "vehicle/OffensiveAttachment.h"
#include "vehicle/PlayerVehicleEditor.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kLevels = kTopLevel + 1;

AttachmentData Mount(SlotType slot, int id) {
    AttachmentData d;
    d.slotType = slot;
    d.id = id;
    return d;
}

AttachmentData Turret(SlotType slot, int id, int targets, float rate, float range, float speed,
                      ProjectileType type = ProjectileType::Basic, float explosionRadius = 0.0f) {
    AttachmentData d = Mount(slot, id);
    d.isAttacking = true;
    d.targetCount = targets;
    d.attackRate = rate;
    d.attackRange = range;
    d.projectileSpeed = speed;
    d.projectileType = type;
    d.isExplosion = explosionRadius > 0.0f;
    d.explosionRadius = explosionRadius;
    return d;
}

// ---- Tuning of the arsenal, in one place ----
// Turrets by Weapon level: the roof turret comes with the first level, the flatbed one with the second;
// then more targets per shot, faster fire, and at the top an explosive shot. Ranges reach the zombies
// beside the road (7 to 15 units out) but not the ones that wait far ahead, so crushing still counts.
//                  slot              id targets rate(s) range speed(units/s)
const AttachmentData kTopTurrets[kLevels] = {
    Mount(SlotType::Top, 200),
    Turret(SlotType::Top, 201, 1, 1.50f, 14.0f, 40.0f),
    Turret(SlotType::Top, 202, 1, 1.30f, 15.0f, 45.0f),
    Turret(SlotType::Top, 203, 2, 1.20f, 16.0f, 50.0f),
    Turret(SlotType::Top, 204, 2, 1.00f, 17.0f, 55.0f),
    Turret(SlotType::Top, 205, 3, 1.00f, 18.0f, 60.0f, ProjectileType::Explosive, 3.0f),
};
const AttachmentData kFlatbedTurrets[kLevels] = {
    Mount(SlotType::Flatbed, 300),
    Mount(SlotType::Flatbed, 301),
    Turret(SlotType::Flatbed, 302, 1, 1.30f, 15.0f, 45.0f),
    Turret(SlotType::Flatbed, 303, 2, 1.20f, 16.0f, 50.0f),
    Turret(SlotType::Flatbed, 304, 2, 1.00f, 17.0f, 55.0f),
    Turret(SlotType::Flatbed, 305, 3, 1.00f, 18.0f, 60.0f, ProjectileType::Explosive, 3.0f),
};
// How a turret of each level looks: muzzles side by side on its head.
struct TurretLook {
    int barrels;
    float barrelLength, barrelWidth;
};
const TurretLook kTurretLooks[kLevels] = {{0, 0, 0},        {1, 0.8f, 0.12f}, {2, 0.8f, 0.12f},
                                          {2, 1.0f, 0.14f}, {3, 1.0f, 0.14f}, {2, 0.9f, 0.3f}};
// Armour and wheel levels only change looks; the shield and health numbers are the stat tables'.
constexpr float kPlateBase = 0.06f;   // plate thickness at Shield level 1, world units
constexpr float kPlateStep = 0.05f;   // added per level
constexpr int kFirstSpikedPlate = 3;  // Shield level from which the plates carry studs
constexpr float kHubBase = 0.32f;     // hub cap size at Durability level 0
constexpr float kHubStep = 0.06f;
constexpr int kFirstTreadWheel = 2;  // Durability level from which the wheels wear a heavier tyre
const Color kLevelColors[kLevels] = {{0.45f, 0.45f, 0.47f, 1}, {0.62f, 0.64f, 0.66f, 1},
                                     {0.42f, 0.5f, 0.3f, 1},   {0.25f, 0.4f, 0.7f, 1},
                                     {0.55f, 0.15f, 0.15f, 1}, {0.9f, 0.75f, 0.2f, 1}};
const Color kTurretColor{0.22f, 0.24f, 0.26f, 1};
const Color kBarrelColor{0.1f, 0.1f, 0.11f, 1};
const Color kTyreColor{0.08f, 0.08f, 0.08f, 1};
// Layout on the body; these follow the vehicle template's body (2.2 x 1.2 x 4.4, wheels at x +-1.0,
// y -0.45, z +-1.4, 0.9 across).
constexpr Vector3 kBodySize{2.2f, 1.2f, 4.4f};
constexpr Vector3 kTopMount{0, 0.6f, 0.4f};
constexpr Vector3 kFlatbedMount{0, 0.6f, -1.45f};
constexpr float kTurretBaseHeight = 0.22f;
constexpr Vector3 kTurretHead{0.7f, 0.34f, 0.8f};
constexpr float kWheelAcross = 0.9f;
constexpr float kWheelWidth = 0.35f;
constexpr float kDisplayWheelY = -0.45f;
constexpr Vector3 kDisplayFrontWheel{1.0f, kDisplayWheelY, 1.4f};
const Color kDisplayBodyColor{0.8f, 0.2f, 0.15f, 1};
// In flight a shot rises or falls this much on its first leg (muzzle height against the goal).
constexpr float kFirstLegSlack = 3.0f;
constexpr float kBasicEffectSeconds = 0.4f;  // the impact pool's effect lengths (Arsenal.cpp)
constexpr float kExplosionEffectSeconds = 0.8f;

std::string Name(const char* what, int level) {
    return std::string(what) + std::to_string(level);
}

AttachmentSlot* Slot(const char* name, Transform* parent, Vector3 at, SlotType type,
                     const MountOptions& options) {
    GameObject* go = Child(name, parent, at);
    auto* slot = go->AddComponent<AttachmentSlot>();
    slot->slotType = type;
    slot->isTutorial = options.isTutorial;
    return slot;
}

GameObject* Box(const char* name, Transform* parent, Vector3 at, Vector3 size, Color color) {
    GameObject* go = Child(name, parent, at);
    AddBox(go, size, color);
    return go;
}

void TurretVariant(Transform* slot, const AttachmentData& data, int level, const MountOptions& options) {
    GameObject* variant = Child(Name("Turret", level).c_str(), slot);
    // Every level shows its mount ring; a level without a turret stops there.
    Box("Base", variant->transform(), {0, kTurretBaseHeight * 0.5f, 0}, {0.9f, kTurretBaseHeight, 0.9f},
        kLevelColors[level]);
    if (!data.isAttacking) {
        variant->AddComponent<DefensiveAttachment>()->attachmentData = data;
        return;
    }
    GameObject* head = Box("Head", variant->transform(), {0, kTurretBaseHeight + kTurretHead.y * 0.5f, 0},
                           kTurretHead, kTurretColor);
    auto* turret = variant->AddComponent<OffensiveAttachment>();
    turret->attachmentData = data;
    turret->isInGarage = options.isInGarage;
    turret->rotationPart = head->transform();
    const TurretLook& look = kTurretLooks[level];
    for (int i = 0; i < look.barrels; ++i) {
        const float x =
            (static_cast<float>(i) - 0.5f * static_cast<float>(look.barrels - 1)) * (look.barrelWidth + 0.1f);
        const float z = kTurretHead.z * 0.5f + look.barrelLength * 0.5f;
        GameObject* barrel = Box(Name("Barrel", i).c_str(), head->transform(), {x, 0.02f, z},
                                 {look.barrelWidth, look.barrelWidth, look.barrelLength}, kBarrelColor);
        turret->barrelParts.emplace_back(
            Child("Muzzle", barrel->transform(), {0, 0, look.barrelLength * 0.5f})->transform());
    }
    auto* targeting = variant->AddComponent<AttachmentTargeting>();
    targeting->zombieLayer = Layers::Mask(Layers::kZombie);
}

/// A plate `level` thick outward along `out` (a unit axis of the body), `across` wide and high.
void PlateVariant(Transform* slot, SlotType type, int level, Vector3 out, Vector3 across) {
    GameObject* variant = Child(Name("Plate", level).c_str(), slot);
    AttachmentData data = Mount(type, 100 + level);
    data.shield = level;
    variant->AddComponent<DefensiveAttachment>()->attachmentData = data;
    if (level == 0) return;  // no armour at Shield 0
    const float thickness = kPlateBase + kPlateStep * static_cast<float>(level - 1);
    const Vector3 size = across + Vector3{std::fabs(out.x), std::fabs(out.y), std::fabs(out.z)} * thickness;
    Box("Plate", variant->transform(), out * (thickness * 0.5f), size, kLevelColors[level]);
    if (level < kFirstSpikedPlate) return;
    const int studs = level - 1;
    const Vector3 along = across.x > across.z ? Vector3{across.x, 0, 0} : Vector3{0, 0, across.z};
    for (int i = 0; i < studs; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(studs) - 0.5f;
        Box(Name("Stud", i).c_str(), variant->transform(), out * (thickness + 0.08f) + along * (f * 0.8f),
            Vector3{0.16f, 0.16f, 0.16f}, kLevelColors[kTopLevel]);
    }
}

/// `side` is +1 on the right, -1 on the left.
void WheelVariant(Transform* slot, int level, float side) {
    GameObject* variant = Child(Name("Wheel", level).c_str(), slot);
    AttachmentData data = Mount(SlotType::Wheel, 400 + level);
    data.health = level;
    variant->AddComponent<DefensiveAttachment>()->attachmentData = data;
    const float hub = kHubBase + kHubStep * static_cast<float>(level);
    Box("Hub", variant->transform(), {side * (kWheelWidth * 0.5f + 0.03f), 0, 0}, {0.06f, hub, hub},
        kLevelColors[level]);
    if (level < kFirstTreadWheel) return;
    const float grow = 0.03f * static_cast<float>(level);
    Box("Tyre", variant->transform(), {}, {kWheelWidth + grow, kWheelAcross + grow, kWheelAcross + grow},
        kTyreColor);
}

/// Shots of one turret in flight at once: the longest chain over the time between two shots.
int ShotsInFlight(const AttachmentData& d) {
    const float chain =
        (d.attackRange + kFirstLegSlack + static_cast<float>(d.targetCount - 1) * 2.0f * d.attackRange) /
        d.projectileSpeed;
    return static_cast<int>(std::ceil(chain / d.attackRate)) + 1;
}

int EffectsPlaying(const AttachmentData& d) {
    const float seconds = d.isExplosion ? kExplosionEffectSeconds : kBasicEffectSeconds;
    return static_cast<int>(std::ceil(static_cast<float>(d.targetCount) * seconds / d.attackRate)) +
           d.targetCount;
}

/// The largest total over the Weapon levels of `perTurret` summed over both turret slots.
template <class PerTurret>
int MostAtOnce(PerTurret perTurret) {
    int most = 0;
    for (int level = 0; level < kLevels; ++level) {
        int total = 0;
        for (const AttachmentData* d : {&kTopTurrets[level], &kFlatbedTurrets[level]})
            if (d->isAttacking) total += perTurret(*d);
        most = std::max(most, total);
    }
    return most;
}

}  // namespace

const AttachmentData& TurretData(SlotType slot, int level) {
    level = std::clamp(level, 0, kTopLevel);
    return slot == SlotType::Flatbed ? kFlatbedTurrets[level] : kTopTurrets[level];
}

int ProjectilePoolSize() {
    return MostAtOnce(ShotsInFlight);
}
int ImpactPoolSize() {
    return MostAtOnce(EffectsPlaying);
}

void MountAttachments(const MountPoints& at, const MountOptions& options) {
    Transform* body = at.body;
    GameObject* mounts = Child("Attachments", body);

    for (SlotType type : {SlotType::Top, SlotType::Flatbed}) {
        const bool top = type == SlotType::Top;
        AttachmentSlot* slot = Slot(top ? "TopSlot" : "FlatbedSlot", mounts->transform(),
                                    top ? kTopMount : kFlatbedMount, type, options);
        for (int level = 0; level < kLevels; ++level)
            TurretVariant(slot->transform(), TurretData(type, level), level, options);
    }

    struct Plate {
        const char* name;
        SlotType type;
        Vector3 out, across;
    };
    const Vector3 half = kBodySize * 0.5f;
    const Plate plates[] = {
        {"FrontSlot", SlotType::Front, Vector3::forward(), {2.0f, 0.8f, 0}},
        {"RearSlot", SlotType::Rear, Vector3::back(), {2.0f, 0.8f, 0}},
        {"LeftSlot", SlotType::Left, Vector3::left(), {0, 0.7f, 1.7f}},
        {"RightSlot", SlotType::Right, Vector3::right(), {0, 0.7f, 1.7f}},
    };
    for (const Plate& p : plates) {
        const Vector3 anchor{p.out.x * half.x, -0.05f, p.out.z * half.z};
        AttachmentSlot* slot = Slot(p.name, mounts->transform(), anchor, p.type, options);
        for (int level = 0; level < kLevels; ++level)
            PlateVariant(slot->transform(), p.type, level, p.out, p.across);
    }

    // One Wheel slot on each wheel, so the set changes together and every piece turns with its wheel.
    for (std::size_t i = 0; i < at.wheels.size(); ++i) {
        Transform* wheel = at.wheels[i];
        if (!wheel) continue;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        AttachmentSlot* slot = Slot("WheelSlot", wheel, {}, SlotType::Wheel, options);
        for (int level = 0; level < kLevels; ++level) WheelVariant(slot->transform(), level, side);
    }

    auto* editor = body->gameObject()->AddComponent<PlayerVehicleEditor>();
    for (SlotType type : {SlotType::Front, SlotType::Rear, SlotType::Top, SlotType::Flatbed, SlotType::Left,
                          SlotType::Right, SlotType::Wheel})
        editor->slotData.push_back({type, 0});
}

GameObject* BuildDisplayVehicle(Vector3 position, Vector3 heading) {
    GameObject* root = GameObject::Create("DisplayVehicle");
    root->SetActive(false);  // every slot is in place before the first one wakes and picks its variant
    root->transform()->SetPositionAndRotation(
        position + Vector3::up() * (kWheelAcross * 0.5f - kDisplayWheelY),
        engine::Quaternion::LookRotation(heading));
    AddBox(Child("BodyMesh", root->transform()), kBodySize, kDisplayBodyColor);
    MountPoints at{root->transform(), {}};
    const Vector3 w = kDisplayFrontWheel;
    const Vector3 wheels[] = {{-w.x, w.y, w.z}, {w.x, w.y, w.z}, {-w.x, w.y, -w.z}, {w.x, w.y, -w.z}};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* wheel = Child("Wheel", root->transform(), wheels[i]);
        AddBox(wheel, {kWheelWidth, kWheelAcross, kWheelAcross}, kTyreColor);
        at.wheels[i] = wheel->transform();
    }
    MountAttachments(at, MountOptions{/*isInGarage=*/true, /*isTutorial=*/false});
    root->SetActive(true);
    return root;
}

}  // namespace content
