#pragma once
// A mount point on the vehicle: its children are the variants of one attachment, one per upgrade level,
// and exactly the child at activeIndex is shown. The index comes from the saved level of the upgrade that
// drives the slot and moves on, live, each time that upgrade is bought.

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"

class AttachmentSlot : public engine::Component {
public:
    /// Handler of OnUpgradeAttachment: the next variant when `type` is this slot's, with no upper bound
    /// (past the last variant nothing is shown).
    void UpgradeAttachment(SlotType type);
    /// Shows variant `index` (-1: none); the scene-editor preview.
    void VisualiseSlot(int index);
    SlotType GetSlotType() const { return slotType; }
    /// Shows child k exactly when k == activeIndex; an index outside the children hides them all.
    void SetAttachment(int activeIndex);

    /// The upgrade whose level a slot of `type` shows: Shield for the four plates, Weapon for the two
    /// turret mounts, Durability for the wheels.
    static UpgradeType DrivingUpgrade(SlotType type);

    // Scene data.
    SlotType slotType = SlotType::Front;
    bool isTutorial = false;  // shows the last variant whatever the saved levels
    int activeIndex = 0;

protected:
    void Awake() override;
    void Start() override;
};
