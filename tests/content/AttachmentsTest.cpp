#include "content/Attachments.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "content/Arsenal.h"
#include "content/Layers.h"
#include "content/VehicleTemplate.h"
#include "core/EventManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/StoreTest.h"
#include "vehicle/Attachment.h"
#include "vehicle/AttachmentSlot.h"
#include "vehicle/OffensiveAttachment.h"
#include "vehicle/Projectile.h"
#include "vehicle/ProjectilePool.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kTestScene = 41;

class AttachmentsTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Log::set_enabled(false);  // a vehicle without its managers reports the missing stats
    }
    void TearDown() override {
        StoreTest::TearDown();
        engine::Log::set_enabled(true);
    }

    /// The level's vehicle woken with the saved upgrade levels (no frame runs).
    GameObject* LevelVehicle() {
        engine::SceneManager::Register(kTestScene, "Vehicle", [](engine::Scene&) {
            content::Layers::Define();
            content::BuildVehicle({0, 0, 0}, Vector3::forward(), nullptr, nullptr);
        });
        engine::SceneManager::LoadSceneImmediate(kTestScene);
        for (GameObject* go : engine::SceneManager::GetActiveScene()->rootObjects())
            if (go->name() == "Vehicle") return go;
        return nullptr;
    }

    static std::vector<AttachmentSlot*> Slots(const GameObject* vehicle) {
        std::vector<AttachmentSlot*> slots;
        vehicle->GetComponentsInChildren(slots, true);
        return slots;
    }
    /// The active attachment of a slot, or null when it shows none.
    static Attachment* Shown(const AttachmentSlot* slot) {
        for (int k = 0; k < slot->transform()->childCount(); ++k) {
            GameObject* v = slot->transform()->GetChild(k)->gameObject();
            if (v->activeSelf()) return v->GetComponent<Attachment>();
        }
        return nullptr;
    }
};

TEST_F(AttachmentsTest, EverySlotHasAVariantPerLevelAndTurretsAreEarned) {
    struct Case {
        int weapon, shield, durability;
        int turrets;  // turrets shown
        ProjectileType shot;
    };
    const Case cases[] = {{0, 0, 0, 0, ProjectileType::Basic},
                          {1, 2, 1, 1, ProjectileType::Basic},
                          {3, 0, 4, 2, ProjectileType::Basic},
                          {5, 5, 5, 2, ProjectileType::Explosive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "weapon " << c.weapon << ", shield " << c.shield << ", durability " << c.durability);
        engine::Runtime::Reset();
        engine::Storage::Close();
        engine::SaveStore::Save("UpgradeProgressWeapon", c.weapon);
        engine::SaveStore::Save("UpgradeProgressShield", c.shield);
        engine::SaveStore::Save("UpgradeProgressDurability", c.durability);
        GameObject* vehicle = LevelVehicle();
        ASSERT_NE(vehicle, nullptr);

        std::map<SlotType, int> slotsOfType;
        int turrets = 0;
        for (AttachmentSlot* slot : Slots(vehicle)) {
            ++slotsOfType[slot->slotType];
            EXPECT_EQ(slot->transform()->childCount(), content::kTopLevel + 1);
            Attachment* shown = Shown(slot);
            ASSERT_NE(shown, nullptr) << ToString(slot->slotType);
            const int level = AttachmentSlot::DrivingUpgrade(slot->slotType) == UpgradeType::Weapon ? c.weapon
                              : AttachmentSlot::DrivingUpgrade(slot->slotType) == UpgradeType::Shield
                                  ? c.shield
                                  : c.durability;
            EXPECT_EQ(shown->transform()->GetSiblingIndex(), level);
            if (auto* turret = dynamic_cast<OffensiveAttachment*>(shown)) {
                ++turrets;
                EXPECT_FALSE(turret->isInGarage);
                EXPECT_EQ(turret->attachmentData.projectileType, c.shot);
                EXPECT_FALSE(turret->barrelParts.empty());
                EXPECT_NE(turret->rotationPart.get(), nullptr);
            }
        }
        for (SlotType t : {SlotType::Front, SlotType::Rear, SlotType::Top, SlotType::Flatbed, SlotType::Left,
                           SlotType::Right})
            EXPECT_EQ(slotsOfType[t], 1) << ToString(t);
        EXPECT_EQ(slotsOfType[SlotType::Wheel], 4);  // one on each wheel
        EXPECT_EQ(turrets, c.turrets);
    }
}

TEST_F(AttachmentsTest, AHigherWeaponLevelNeverShootsLessOften) {
    // Targets per second of one turret slot, level by level, as the table promises the player.
    for (SlotType slot : {SlotType::Top, SlotType::Flatbed}) {
        float previous = 0.0f;
        for (int level = 0; level <= content::kTopLevel; ++level) {
            const AttachmentData& d = content::TurretData(slot, level);
            const float rate = d.isAttacking ? static_cast<float>(d.targetCount) / d.attackRate : 0.0f;
            EXPECT_GE(rate, previous) << ToString(slot) << " level " << level;
            previous = rate;
        }
        EXPECT_FALSE(content::TurretData(slot, 0).isAttacking);
        EXPECT_TRUE(content::TurretData(slot, content::kTopLevel).isExplosion);
    }
    EXPECT_GE(content::ProjectilePoolSize(), 2);
    EXPECT_GE(content::ImpactPoolSize(), 2);
}

TEST_F(AttachmentsTest, TheDisplayVehicleAdvancesLiveAndNeverFires) {
    content::Layers::Define();
    content::BuildArsenalPools();
    engine::SaveStore::Save("UpgradeProgressWeapon", 0);
    // A pooled zombie close by and the vehicle's announcement: all a turret needs to shoot.
    auto* zombieObject = GameObject::Create("Zombie");
    zombieObject->layer = content::Layers::kZombie;
    zombieObject->transform()->set_position({0, 1, 6});
    auto* zombie = zombieObject->AddComponent<ZombieController>();
    ZombiePool::Instance()->cachedZombies[zombieObject->AddComponent<engine::CapsuleCollider>()] = zombie;
    GameObject* display = content::BuildDisplayVehicle({0, 0, 0}, Vector3::forward());
    Frames(1);
    Managers::EventManager::Instance()->ONOnBroadcastPlayer(display->transform());
    AttachmentSlot* top = nullptr;
    for (AttachmentSlot* slot : Slots(display))
        if (slot->slotType == SlotType::Top) top = slot;
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(dynamic_cast<OffensiveAttachment*>(Shown(top)), nullptr);

    Managers::EventManager::Instance()->ONOnUpgradeAttachment(SlotType::Top);  // a purchase in the garage
    auto* turret = dynamic_cast<OffensiveAttachment*>(Shown(top));
    ASSERT_NE(turret, nullptr);
    EXPECT_TRUE(turret->isInGarage);
    Frames(120);
    ProjectilePool* pool = ProjectilePool::instance.get();
    ASSERT_NE(pool, nullptr);
    std::vector<Projectile*> shots;
    pool->GetComponentsInChildren(shots, true);
    ASSERT_FALSE(shots.empty());
    for (Projectile* p : shots) EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(zombie->IsTargeted()) << "it never even looks for targets";
}

}  // namespace
