#include "economy/StatData.h"

#include <string>

#include "core/EventManager.h"
#include "economy/GarageSlide.h"
#include "economy/PlayerStatManager.h"
#include "economy/StatDataLayout.h"
#include "platform/core/ChildPath.h"

void StatData::Start() {
    auto* hub = Managers::EventManager::Instance();
    hub->ONGarageBlendCompleted.Subscribe<&StatData::StartMovement>(this);
    _rect = GetComponent<engine::RectTransform>();
    _statValueLabel = engine::ComponentAt<engine::Text>(transform(), {StatDataLayout::kValue});
    _statProgress = engine::ComponentAt<engine::ProceduralProgressBar>(transform(), {StatDataLayout::kBar});
    SetStatData();
    hub->OnSetCosts.Subscribe<&StatData::SetStatData>(this);
}

void StatData::SetStatData() {
    const PlayerStatManager* stats = PlayerStatManager::Instance();
    const int value = stats->GetStat(_statType);
    if (engine::ProceduralProgressBar* bar = _statProgress.get())
        bar->set_value(static_cast<float>(stats->GetStatLevel(_statType) + 1) / kBarSteps);
    if (engine::Text* label = _statValueLabel.get()) label->text = std::to_string(value);
}

void StatData::StartMovement() {
    economy::SlideIntoSlot(transform(), kSlideDelay);
}
