#include "economy/RewardPanel.h"

#include <string>

#include "economy/FirebaseManager.h"
#include "economy/LevelStats.h"
#include "economy/ResourceManager.h"
#include "economy/RewardPanelLayout.h"
#include "economy/Rounding.h"
#include "economy/Saturating.h"
#include "platform/core/ChildPath.h"
#include "platform/motion/Motion.h"

using engine::GameObject;
using engine::Ref;
using engine::Text;
using engine::Transform;

namespace {

Text* LabelAt(Transform* t) {
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

void Show(const Ref<Text>& label, std::string text) {
    if (Text* l = label.get()) l->text = std::move(text);
}

}  // namespace

void RewardPanel::Awake() {
    _panelRect = GetComponent<engine::RectTransform>();
    using L = RewardPanelLayout;
    using engine::ChildAt;
    Transform* killRow = ChildAt(transform(), {L::kKillRow});
    Transform* distanceRow = ChildAt(transform(), {L::kDistanceRow});
    Transform* killReward = ChildAt(killRow, {L::kReward});
    Transform* distanceReward = ChildAt(distanceRow, {L::kReward});
    _rewardObjects = {};
    _rewardObjects[0] = killReward ? killReward->gameObject() : nullptr;
    _rewardObjects[1] = distanceReward ? distanceReward->gameObject() : nullptr;
    _zombieAmountTextLabel = LabelAt(ChildAt(killRow, {L::kCount}));
    _zombieCoinRewardTextLabel = LabelAt(ChildAt(killReward, {L::kCoins}));
    _distanceAmountTextLabel = LabelAt(ChildAt(distanceRow, {L::kCount}));
    _distanceCoinRewardTextLabel = LabelAt(ChildAt(distanceReward, {L::kCoins}));
    // Read at creation, so a value activated later reaches the panels of the next scene.
    _zombieReward = FirebaseManager::GetZombieReward();
    _distanceReward = FirebaseManager::GetDistanceReward();
}

engine::Task<> RewardPanel::CalculateReward() {
    // Tasks outlive objects: each step checks that the panel is still there before touching it.
    const Ref<RewardPanel> self(this);
    const int zombies = LevelStats::DeadZombieCount();
    const int distance = LevelStats::DistanceTraveled();
    const int zombieCoins = economy::RoundToInt(_zombieReward * static_cast<float>(zombies));
    const int distanceCoins = economy::RoundToInt(_distanceReward * static_cast<float>(distance));
    _totalCoinReward = economy::SaturatingAdd(zombieCoins, distanceCoins);
    Show(_zombieCoinRewardTextLabel, std::to_string(zombieCoins));
    Show(_distanceCoinRewardTextLabel, std::to_string(distanceCoins));

    Transform* scaled = _panelRect ? _panelRect->transform() : transform();
    co_await engine::Motion::Create(engine::Vector3::zero(), engine::Vector3::one(), kPopInSeconds)
        .WithEase(engine::Ease::OutBack)
        .BindToLocalScale(scaled);
    if (!self) co_return;

    CountZombie(zombies).Forget();
    co_await CountDistance(distance);
    if (!self) co_return;
    ResourceManager::Instance()->AddCoin(_totalCoinReward);
}

engine::Task<> RewardPanel::CountDistance(int distanceTravelled) {
    const Ref<RewardPanel> self(this);
    int counter = 0;
    while (counter < distanceTravelled) {
        Show(_distanceAmountTextLabel, std::to_string(counter) + " ft");
        counter += 10;
        co_await engine::Tasks::Delay(kStepMilliseconds);
        if (!self) co_return;
    }
    Show(_distanceAmountTextLabel, std::to_string(distanceTravelled) + " ft");
    if (GameObject* reward = _rewardObjects[1].get()) reward->SetActive(true);
}

engine::Task<> RewardPanel::CountZombie(int deadZombieCount) {
    const Ref<RewardPanel> self(this);
    int counter = 0;
    while (counter < deadZombieCount) {
        Show(_zombieAmountTextLabel, std::to_string(counter));
        counter += 1;
        co_await engine::Tasks::Delay(kStepMilliseconds);
        if (!self) co_return;
    }
    Show(_zombieAmountTextLabel, std::to_string(deadZombieCount));
    if (GameObject* reward = _rewardObjects[0].get()) reward->SetActive(true);
}
