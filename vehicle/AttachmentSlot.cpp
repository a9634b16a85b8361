#include "vehicle/AttachmentSlot.h"

#include <string>

#include "core/EventManager.h"
#include "platform/storage/SaveStore.h"

UpgradeType AttachmentSlot::DrivingUpgrade(SlotType type) {
    switch (type) {
        case SlotType::Top:
        case SlotType::Flatbed:
            return UpgradeType::Weapon;
        case SlotType::Wheel:
            return UpgradeType::Durability;
        case SlotType::Front:
        case SlotType::Rear:
        case SlotType::Left:
        case SlotType::Right:
            break;
    }
    return UpgradeType::Shield;
}

void AttachmentSlot::Awake() {
    if (isTutorial) {
        activeIndex = transform()->childCount() - 1;
    } else {
        // The key under which the stat manager keeps the upgrade's level.
        const std::string key = "UpgradeProgress" + std::string(ToString(DrivingUpgrade(slotType)));
        activeIndex = engine::SaveStore::Load(key, 0);
    }
    SetAttachment(activeIndex);
}

void AttachmentSlot::Start() {
    Managers::EventManager::Instance()->OnUpgradeAttachment.Subscribe<&AttachmentSlot::UpgradeAttachment>(
        this);
}

void AttachmentSlot::UpgradeAttachment(SlotType type) {
    if (type != slotType) return;
    activeIndex += 1;
    SetAttachment(activeIndex);
}

void AttachmentSlot::VisualiseSlot(int index) {
    activeIndex = index;
    SetAttachment(activeIndex);
}

void AttachmentSlot::SetAttachment(int index) {
    engine::Transform* t = transform();
    for (int k = 0; k < t->childCount(); ++k) t->GetChild(k)->gameObject()->SetActive(k == index);
}
