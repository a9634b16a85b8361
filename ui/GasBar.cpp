#include "ui/GasBar.h"

#include <string>

#include "core/EventManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/Rounding.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "ui/GasBarLayout.h"

using engine::ComponentAt;
using L = GasBarLayout;

void GasBar::Start() {
    bar = ComponentAt<engine::PercentProgressBar>(transform(), {L::kBar});
    barText = ComponentAt<engine::Text>(transform(), {L::kBar, L::kBarLabel});
    Managers::EventManager::Instance()->OnSpendGas.Subscribe<&GasBar::SpendGas>(this);
    _gasWarningObject = engine::ObjectAt(transform(), {L::kWarning});
    SetTotalGas();
}

void GasBar::SetTotalGas() {
    PlayerStatManager* stats = PlayerStatManager::Instance();
    const int g = isTutorial ? stats->GetMaximumStat(StatType::Gas) : stats->GetStat(StatType::Gas);
    totalGas = currentGas = static_cast<float>(g);
    SetGasValue();
    canSpend = true;
}

void GasBar::SpendGas(float amount) {
    if (!canSpend) return;
    currentGas -= amount;
    if (currentGas < 0.0f) {
        currentGas = 0.0f;
        canSpend = false;
        Managers::EventManager::Instance()->ONOnOutOfGas();
    }
    SetGasValue();
}

void GasBar::SetGasValue() {
    // An empty tank of a zero stat reads as empty rather than as 0/0.
    const float p = totalGas > 0.0f ? currentGas / totalGas : 0.0f;
    if (p < kWarningShare) _canWarn = true;
    if (engine::PercentProgressBar* b = bar.get()) b->set_value(p);
    if (engine::Text* t = barText.get()) t->text = std::to_string(economy::RoundToInt(p * 100.0f));
}

void GasBar::Update() {
    const float now = engine::Time::time();
    if (!_canWarn || !(now > _nextWarning)) return;
    _nextWarning = now + kWarningBlinkSeconds;
    _warningEnabled = !_warningEnabled;
    if (engine::GameObject* w = _gasWarningObject.get()) w->SetActive(_warningEnabled);
}
