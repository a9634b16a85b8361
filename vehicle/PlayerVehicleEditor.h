#pragma once
// The scene editor's preview of slot variants on the vehicle: it holds which variant each slot type should
// show and applies that when asked. It does nothing in play.

#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"

struct SlotData {
    SlotType slotType = SlotType::Front;
    int slotIndex = 0;  // variant to preview; -1 shows none
};

class PlayerVehicleEditor : public engine::Component {
public:
    /// The editor's call after a value of this component changed: every slot on the vehicle shows the
    /// variant of the first record of its type (none: variant 0), clamped to -1 .. its last variant.
    void OnValidate();

    std::vector<SlotData> slotData;  // scene data
};
