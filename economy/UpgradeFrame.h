#pragma once
// A garage stat label: the stat's name and the number stored under "<name>Value". Set once, when it
// first becomes active.

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

/// The name label and the value label by child index: UpgradeFrameLayout.
class UpgradeFrame final : public engine::Component {
public:
    // Scene data.
    StatType statType = StatType::Health;
    UpgradeCategory upgradeCategory = UpgradeCategory::Vehicle;  // read by nothing

protected:
    void Start() override;

private:
    engine::Ref<engine::Text> statTypeText;
    engine::Ref<engine::Text> statValueText;
};
