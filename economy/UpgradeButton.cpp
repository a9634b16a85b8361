#include "economy/UpgradeButton.h"

#include <string>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "economy/EnumNames.h"
#include "economy/GarageSlide.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "economy/UpgradeButtonLayout.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Log.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/storage/SaveStore.h"

using engine::ComponentAt;

namespace {

int TypeIndex(UpgradeType t) {
    return static_cast<int>(t);
}

/// Levels bought, as the save store holds them.
int SavedLevel(UpgradeType t) {
    return engine::SaveStore::Load("UpgradeProgress" + economy::NameOf(t), 0);
}

}  // namespace

void UpgradeButton::Start() {
    _rect = GetComponent<engine::RectTransform>();
    _upgradeButton = GetComponent<engine::Button>();
    if (engine::Button* b = _upgradeButton.get()) b->onClick.AddListener<&UpgradeButton::Upgrade>(this);
    using L = UpgradeButtonLayout;
    _upgradeIcon = ComponentAt<engine::Image>(transform(), {L::kFace, L::kIcon});
    _upgradeLabel = ComponentAt<engine::Text>(transform(), {L::kFace, L::kNameBox, L::kName});
    _upgradeCostLabel = ComponentAt<engine::Text>(transform(), {L::kPriceTag, L::kPrice});
    _upgradeProgress = ComponentAt<engine::ProceduralProgressBar>(transform(), {L::kProgress, L::kBar});
    SetButtonInfo();
    CheckInteractability();
    auto* hub = Managers::EventManager::Instance();
    hub->OnSetCosts.Subscribe<&UpgradeButton::CheckInteractability>(this);
    hub->ONGarageBlendCompleted.Subscribe<&UpgradeButton::StartMovement>(this);
}

void UpgradeButton::SetButtonInfo() {
    // A type outside the five has no name or icon; its labels keep what the scene put there.
    const int i = TypeIndex(_upgradeType);
    if (engine::Text* label = _upgradeLabel.get();
        label && i >= 0 && i < static_cast<int>(_upgradeNames.size()))
        label->text = _upgradeNames[static_cast<std::size_t>(i)];
    if (engine::Image* icon = _upgradeIcon.get();
        icon && i >= 0 && i < static_cast<int>(_upgradeIcons.size()))
        icon->sprite = _upgradeIcons[static_cast<std::size_t>(i)];
    ShowCostAndLevel();
    // Decided once: a button tappable now stays tappable and answers a refused tap with a sound.
    if (engine::Button* b = _upgradeButton.get())
        b->interactable = currentCost > 0 && ResourceManager::Instance()->HasEnoughCoin(currentCost);
}

void UpgradeButton::ShowCostAndLevel() {
    currentCost = PlayerStatManager::Instance()->GetUpgradeCost(_upgradeType);
    if (engine::Text* price = _upgradeCostLabel.get())
        price->text = currentCost <= 0 ? std::string(kMaxLabel) : std::to_string(currentCost);
    if (engine::ProceduralProgressBar* bar = _upgradeProgress.get())
        bar->set_value(static_cast<float>(SavedLevel(_upgradeType)));
}

void UpgradeButton::CheckInteractability() {
    if (currentCost < 0) return;  // has shown its maximum: keeps its texts and bar
    ShowCostAndLevel();
}

void UpgradeButton::Upgrade() {
    ResourceManager* wallet = ResourceManager::Instance();
    PlayerStatManager* stats = PlayerStatManager::Instance();
    // A negative price (no next level) would pay the player for tapping; it is refused like a maximum.
    if (currentCost < 0 || !wallet->HasEnoughCoin(currentCost) || stats->IsStatMaxed(_upgradeType)) {
        Managers::AudioManager::Instance()->PlayNotEnoughCoinSfx();
        return;
    }
    {
        // The coins and the levels they buy reach the disk together, or neither does.
        engine::SaveStore::Transaction purchase;
        wallet->SpendCoin(currentCost);
        stats->Upgrade(_upgradeType);  // OnSetCosts refreshes every button and stat row here
    }
    Managers::AudioManager::Instance()->PlayUpgradeSfx();
    if (engine::ParticleSystem* particle = _upgradeParticle.get()) particle->Play(/*withChildren=*/true);
    engine::GameAnalytics::NewDesignEvent("Upgrade_" + economy::NameOf(_upgradeType));
    RaiseAttachmentUpgrades();
}

void UpgradeButton::RaiseAttachmentUpgrades() const {
    auto* hub = Managers::EventManager::Instance();
    switch (_upgradeType) {
        case UpgradeType::Engine:
        case UpgradeType::GasTank:
            break;
        case UpgradeType::Durability:
            hub->ONOnUpgradeAttachment(SlotType::Wheel);
            break;
        case UpgradeType::Shield:
            for (SlotType s : {SlotType::Front, SlotType::Rear, SlotType::Left, SlotType::Right})
                hub->ONOnUpgradeAttachment(s);
            break;
        case UpgradeType::Weapon:
            hub->ONOnUpgradeAttachment(SlotType::Top);
            hub->ONOnUpgradeAttachment(SlotType::Flatbed);
            break;
        default:
            engine::Log::Error("Invalid upgrade type selected.");
            break;
    }
}

void UpgradeButton::StartMovement() {
    economy::SlideIntoSlot(transform(), kSlideDelay);
}
