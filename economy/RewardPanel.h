#pragma once
// The reward panel of the end screens: pops in, counts the kills and the distance up, pays the coins.

#include <array>

#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// The kill row and the distance row, each with its count label and its reward object with the coins
/// label, by child index: RewardPanelLayout.
class RewardPanel final : public engine::Component {
public:
    /// Finishes once the coins have been paid.
    engine::Task<> CalculateReward();
    /// Shows 0, 10, 20, ... feet, one step per 10 ms of scaled game time, then the distance itself.
    engine::Task<> CountDistance(int distanceTravelled);
    /// Shows 0, 1, 2, ... kills, one step per 10 ms of scaled game time, then the count itself.
    engine::Task<> CountZombie(int deadZombieCount);

    static constexpr float kPopInSeconds = 0.35f;
    static constexpr int kStepMilliseconds = 10;

protected:
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> _panelRect;
    std::array<engine::Ref<engine::GameObject>, 2> _rewardObjects;  // kill reward, distance reward
    engine::Ref<engine::Text> _zombieAmountTextLabel;
    engine::Ref<engine::Text> _distanceAmountTextLabel;
    engine::Ref<engine::Text> _zombieCoinRewardTextLabel;
    engine::Ref<engine::Text> _distanceCoinRewardTextLabel;
    int _totalCoinReward = 0;
    float _zombieReward = 0.0f;    // coins per kill
    float _distanceReward = 0.0f;  // coins per foot
};
