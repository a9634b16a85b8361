#pragma once
// The coin total. The HUD copy shows the total as it was when the level started; the end-screen copies
// follow every change of the wallet with a short count, coin particles and a pause before increases.

#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Widgets.h"

/// Its number label, coin particles and ad button by child index: CoinCounterLayout.
class CoinCounter final : public engine::Component {
public:
    bool isOnEndScreen = false;  // scene data: follow the wallet's changes

    /// Handler of OnSetCurrentCoin: counts to the changed total (end-screen copies only).
    void OnSetCurrentCoin(int amount, bool isIncrement);
    /// Handler of ONLevelComplete; nothing to do.
    void OnLevelComplete() {}
    /// Click handler of the button; nothing to do.
    void ShowRewardedForCoin() {}

    static constexpr float kIncreasePauseSeconds = 1.5f;  // scaled game time between particles and count
    static constexpr float kCountSeconds = 0.25f;

protected:
    void Start() override;

private:
    engine::Task<> SetGoldText(bool isIncrease);
    void Show(int coins);

    engine::Ref<engine::Text> _coinText;
    int _currentCoin = 0;  // the value last settled
    int _targetCoin = 0;   // the value being counted to: the wallet's total after the latest change
    engine::Ref<engine::UIParticle> _coinParticle;
    engine::Ref<engine::Button> _adCoinButton;
};
