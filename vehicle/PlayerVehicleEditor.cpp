#include "vehicle/PlayerVehicleEditor.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "vehicle/AttachmentSlot.h"

void PlayerVehicleEditor::OnValidate() {
    engine::Log::Info("Update Slot Data");
    std::vector<AttachmentSlot*> slots;
    GetComponentsInChildren(slots);
    for (AttachmentSlot* slot : slots) {
        SlotData data{};
        auto found = std::find_if(slotData.begin(), slotData.end(),
                                  [&](const SlotData& d) { return d.slotType == slot->GetSlotType(); });
        if (found != slotData.end()) data = *found;
        const int last = slot->transform()->childCount() - 1;
        slot->VisualiseSlot(std::clamp(data.slotIndex, -1, std::max(last, -1)));
    }
}
