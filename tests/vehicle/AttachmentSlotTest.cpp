#include "vehicle/AttachmentSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Attachment.h"
#include "vehicle/PlayerVehicleEditor.h"

namespace vehicle_test {
namespace {

using namespace engine;

class SlotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Storage::Close();  // in-memory stores
        hub = Managers::EventManager::Instance();
    }
    void TearDown() override {
        Storage::Close();
        EngineTest::TearDown();
    }

    /// A slot of `type` with `variants` children, woken the way a scene wakes it: children in place first.
    AttachmentSlot* Slot(SlotType type, int variants, bool tutorial = false, Transform* parent = nullptr) {
        auto* go = GameObject::Create(std::string(ToString(type)) + "Slot", parent);
        go->SetActive(false);
        auto* slot = go->AddComponent<AttachmentSlot>();
        slot->slotType = type;
        slot->isTutorial = tutorial;
        for (int i = 0; i < variants; ++i)
            GameObject::Create("Variant" + std::to_string(i), go->transform())
                ->AddComponent<DefensiveAttachment>();
        go->SetActive(true);
        return slot;
    }

    /// Index of the one active variant, -1 when none, -2 when several.
    static int Shown(const AttachmentSlot* slot) {
        int shown = -1;
        const Transform* t = slot->transform();
        for (int k = 0; k < t->childCount(); ++k)
            if (t->GetChild(k)->gameObject()->activeSelf()) shown = shown == -1 ? k : -2;
        return shown;
    }

    Managers::EventManager* hub = nullptr;
};

TEST_F(SlotTest, ShowsTheVariantOfTheSavedLevelOfItsUpgrade) {
    struct Case {
        SlotType type;
        const char* key;  // the upgrade level that drives the slot
        int saved;
        bool tutorial;
        int shown;
    };
    const Case cases[] = {
        {SlotType::Front, "UpgradeProgressShield", 2, false, 2},
        {SlotType::Left, "UpgradeProgressShield", 0, false, 0},
        {SlotType::Top, "UpgradeProgressWeapon", 3, false, 3},
        {SlotType::Flatbed, "UpgradeProgressWeapon", 5, false, 5},
        {SlotType::Wheel, "UpgradeProgressDurability", 1, false, 1},
        {SlotType::Rear, "UpgradeProgressShield", 6, false, -1},  // beyond the variants: none shown
        {SlotType::Right, "UpgradeProgressShield", 40, false, -1},
        {SlotType::Top, "UpgradeProgressWeapon", 0, true, 5},  // a tutorial slot shows its last
        {SlotType::Wheel, "UpgradeProgressDurability", 9, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << ToString(c.type) << " saved " << c.saved << " tutorial " << c.tutorial);
        Storage::Close();
        SaveStore::Save(c.key, c.saved);
        const AttachmentSlot* slot = Slot(c.type, 6, c.tutorial);
        EXPECT_EQ(Shown(slot), c.shown);
    }
    // Another upgrade's level is not this slot's.
    Storage::Close();
    SaveStore::Save("UpgradeProgressWeapon", 4);
    EXPECT_EQ(Shown(Slot(SlotType::Front, 6)), 0);
}

TEST_F(SlotTest, ABuyMovesEverySlotOfTheUpgradeOnAndTheNextLoadShowsTheSavedLevel) {
    SaveStore::Save("UpgradeProgressShield", 1);
    auto* vehicle = GameObject::Create("Vehicle");
    std::vector<AttachmentSlot*> plates, others;
    for (SlotType t : {SlotType::Front, SlotType::Rear, SlotType::Left, SlotType::Right})
        plates.push_back(Slot(t, 3, false, vehicle->transform()));
    for (SlotType t : {SlotType::Top, SlotType::Flatbed, SlotType::Wheel})
        others.push_back(Slot(t, 3, false, vehicle->transform()));
    Frames(1);  // the slots listen from their first frame

    // What the garage raises for one Shield purchase.
    SaveStore::Save("UpgradeProgressShield", 2);
    for (SlotType t : {SlotType::Front, SlotType::Rear, SlotType::Left, SlotType::Right})
        hub->ONOnUpgradeAttachment(t);
    for (const AttachmentSlot* s : plates) EXPECT_EQ(Shown(s), 2);
    for (const AttachmentSlot* s : others) EXPECT_EQ(Shown(s), 0);

    // A live upgrade past the last variant shows none, and the index keeps counting.
    for (SlotType t : {SlotType::Front, SlotType::Rear, SlotType::Left, SlotType::Right})
        hub->ONOnUpgradeAttachment(t);
    for (const AttachmentSlot* s : plates) {
        EXPECT_EQ(Shown(s), -1);
        EXPECT_EQ(s->activeIndex, 3);
    }

    // The next scene reads the saved level again.
    Object::Destroy(vehicle);
    Frames(1);
    EXPECT_EQ(Shown(Slot(SlotType::Rear, 3)), 2);
}

TEST_F(SlotTest, EditorPreviewShowsTheFirstRecordOfEachTypeClamped) {
    auto* vehicle = GameObject::Create("Vehicle");
    vehicle->SetActive(false);
    auto* editor = vehicle->AddComponent<PlayerVehicleEditor>();
    AttachmentSlot* top = Slot(SlotType::Top, 4, false, vehicle->transform());
    AttachmentSlot* front = Slot(SlotType::Front, 4, false, vehicle->transform());
    AttachmentSlot* wheel = Slot(SlotType::Wheel, 4, false, vehicle->transform());
    AttachmentSlot* rear = Slot(SlotType::Rear, 4, false, vehicle->transform());
    vehicle->SetActive(true);
    editor->slotData = {{SlotType::Top, 9}, {SlotType::Top, 1}, {SlotType::Front, -7}, {SlotType::Wheel, 2}};
    std::vector<std::string> logged;
    Log::SetSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    editor->OnValidate();
    Log::SetSink({});
    EXPECT_EQ(logged, std::vector<std::string>{"Update Slot Data"});
    EXPECT_EQ(Shown(top), 3);     // 9 clamped to the last variant; the later Top record is not read
    EXPECT_EQ(Shown(front), -1);  // -7 clamped to -1: none
    EXPECT_EQ(Shown(wheel), 2);
    EXPECT_EQ(Shown(rear), 0);  // no record: variant 0
}

}  // namespace
}  // namespace vehicle_test
