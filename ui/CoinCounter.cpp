#include "ui/CoinCounter.h"

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "economy/ResourceManager.h"
#include "economy/Rounding.h"
#include "economy/Saturating.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "ui/CoinCounterLayout.h"

using engine::ComponentAt;
using L = CoinCounterLayout;

void CoinCounter::Start() {
    _coinText = ComponentAt<engine::Text>(transform(), {L::kBox, L::kNumber});
    _coinParticle = ComponentAt<engine::UIParticle>(transform(), {L::kBox, L::kParticles});
    _currentCoin = ResourceManager::Instance()->GetCurrentCoin();
    _targetCoin = _currentCoin;
    Show(_currentCoin);
    _adCoinButton = ComponentAt<engine::Button>(transform(), {L::kAdButton});
    if (engine::Button* b = _adCoinButton.get())
        b->onClick.AddListener<&CoinCounter::ShowRewardedForCoin>(this);
    auto* hub = Managers::EventManager::Instance();
    hub->OnSetCurrentCoin.Subscribe<&CoinCounter::OnSetCurrentCoin>(this);
    hub->ONLevelComplete.Subscribe<&CoinCounter::OnLevelComplete>(this);
}

void CoinCounter::OnSetCurrentCoin(int amount, bool isIncrement) {
    if (!isOnEndScreen) return;
    // Counts on from the target under way, not from the last settled value, so that changes that
    // overlap (a coin landing during the reward's pause, two quick purchases) add up. A count still
    // running is not stopped: both run to their ends and settle on the latest target. The arithmetic is
    // the wallet's: saturating, and a purchase never goes below 0, so the label ends on its total.
    _targetCoin = isIncrement ? economy::SaturatingAdd(_targetCoin, amount)
                              : std::max(0, economy::SaturatingSub(_targetCoin, std::max(0, amount)));
    SetGoldText(isIncrement).Forget();
}

engine::Task<> CoinCounter::SetGoldText(bool isIncrease) {
    if (isIncrease) {
        if (engine::UIParticle* particles = _coinParticle.get()) particles->Play();
        co_await engine::Tasks::DelaySeconds(kIncreasePauseSeconds);
    }
    float timer = 0.0f;
    do {
        timer += engine::Time::deltaTime();
        const float shown = engine::Mathf::Lerp(static_cast<float>(_currentCoin),
                                                static_cast<float>(_targetCoin), timer / kCountSeconds);
        Show(economy::RoundToInt(shown));
        co_await engine::Tasks::NextFrame();
    } while (timer < kCountSeconds);
    _currentCoin = _targetCoin;
    Show(_currentCoin);
}

void CoinCounter::Show(int coins) {
    if (engine::Text* label = _coinText.get()) label->text = std::to_string(coins);
}
