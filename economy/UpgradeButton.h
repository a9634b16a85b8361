#pragma once
// One garage button per upgrade: its name, icon, next price (or "MAX") and levels bought; a tap buys
// the next level and tells the vehicle's slots which attachments to advance.

#include <array>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// The icon, the name label, the price label and the level bar by child index: UpgradeButtonLayout.
/// The button itself sits on this object.
class UpgradeButton final : public engine::Component {
public:
    // Scene data.
    std::vector<std::string> _upgradeIcons;  // sprite of each upgrade, by UpgradeType value
    UpgradeType _upgradeType = UpgradeType::Engine;
    engine::Ref<engine::ParticleSystem> _upgradeParticle;  // played on each purchase

    static constexpr const char* kMaxLabel = "MAX";
    static constexpr float kSlideDelay = 0.1f;  // seconds before the button in the first slot slides in

protected:
    void Start() override;

private:
    void SetButtonInfo();
    void CheckInteractability();
    void Upgrade();
    void StartMovement();
    void ShowCostAndLevel();
    void RaiseAttachmentUpgrades() const;

    // Fixed, not scene data: the names shown, by UpgradeType value.
    const std::array<std::string, 5> _upgradeNames{"Engine", "Durability", "Shield", "Gas Tank", "Weapon"};
    engine::Ref<engine::Text> _upgradeLabel;
    engine::Ref<engine::Text> _upgradeCostLabel;
    engine::Ref<engine::ProceduralProgressBar> _upgradeProgress;
    engine::Ref<engine::Image> _upgradeIcon;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<engine::RectTransform> _rect;
    int currentCost = 0;  // the price shown; -1 once the upgrade has shown its maximum
};
