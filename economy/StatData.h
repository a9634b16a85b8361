#pragma once
// One garage row per vehicle stat: the stat's current value and a bar of its level.

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// The level bar and the value label by child index: StatDataLayout.
class StatData final : public engine::Component {
public:
    StatType _statType = StatType::Health;  // scene data

    static constexpr float kSlideDelay = 1.0f;  // seconds before the row in the first slot slides in
    /// The bar shows (level + 1) / kBarSteps: 1/6 at level 0, full at level 5.
    static constexpr float kBarSteps = 6.0f;

protected:
    void Start() override;

private:
    void SetStatData();
    void StartMovement();

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Text> _statValueLabel;
    engine::Ref<engine::ProceduralProgressBar> _statProgress;
};
