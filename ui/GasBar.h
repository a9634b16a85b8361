#pragma once
// The gas gauge: fills from the Gas stat, subtracts the vehicle's spends, blinks below a fifth and
// raises out-of-gas once when the tank runs dry.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

/// The gauge's bar with its number label and the low-gas warning, by child index: GasBarLayout.
class GasBar final : public engine::Component {
public:
    /// Fills the tank: the Gas stat, or its maximum on the tutorial level.
    void SetTotalGas();
    /// Handler of OnSpendGas; ignored until the tank is filled and once it is empty.
    void SpendGas(float amount);
    /// Shows the remaining share as the bar's value and a whole number of percent.
    void SetGasValue();

    /// Scene data: on the tutorial level the tank holds the maximum Gas stat.
    bool isTutorial = false;

    static constexpr float kWarningShare = 0.2f;  // below this share of the tank the warning blinks
    static constexpr float kWarningBlinkSeconds = 0.25f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::PercentProgressBar> bar;
    engine::Ref<engine::Text> barText;
    float totalGas = 0.0f;
    float currentGas = 0.0f;
    bool canSpend = false;
    engine::Ref<engine::GameObject> _gasWarningObject;
    bool _canWarn = false;
    bool _warningEnabled = false;
    float _nextWarning = 0.0f;  // seconds of scaled game time
};
