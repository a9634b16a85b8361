#pragma once
// The fail screen: opens on the first failure of the run (out of gas, out of life, or a level end
// without success), fades in, pops its panel, pays the reward and offers the garage and a free retry.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class RewardPanel;
class ShineMovement;

namespace UI {

/// The own object holds the canvas group; the background, the panel with its labels, buttons, shine and
/// reward panel are fetched by child index: FailScreenLayout.
class FailScreenController final : public engine::Component {
public:
    // Hub handlers.
    void OnOutOfGas();
    void OnOutOfLife();
    /// Handles the end of the run once; only a failure opens the screen.
    void ONLevelEnd(bool isSuccess);

    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kPanelDelaySeconds = 0.5f;
    static constexpr float kPanelPopSeconds = 0.35f;
    static constexpr float kReviveButtonDelay = 1.0f;     // seconds after the reward is paid
    static constexpr float kTryAgainButtonDelay = 1.75f;  // seconds after the reward is paid

protected:
    void Start() override;

private:
    /// False when the layout does not match; the screen then never opens.
    bool PopulateObjects();
    engine::Task<> ShowFailScreen();
    void ShowReviveButton();
    void ShowTryAgainButton();
    void RevivePlayer();
    void ReloadLevel();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::GameObject> _background;
    engine::Ref<engine::RectTransform> _failPanel;
    engine::Ref<engine::Button> _tryAgainButton;
    engine::Ref<engine::GameObject> _tryAgainButtonCavity;
    engine::Ref<engine::Button> _reviveButton;
    int _revivePrice = 0;  // nothing sets it: the way to the garage is free
    engine::Ref<engine::Text> _revivePriceLabel;
    engine::Ref<engine::Text> _panelText;
    engine::Ref<engine::Text> headerText;
    bool _alreadyFailed = false;
    bool _levelEnded = false;
    const std::string _OutOfGasBody = "Upgrade your gas tank to drive longer!";
    const std::string _OutOfGasTitle = "OUT OF GAS";
    const std::string _OutOfLifeBody = "Upgrade your vehicle to make it stronger!";
    const std::string _OutOfLifeTitle = "YOU DIED";
    engine::Ref<RewardPanel> _rewardPanel;
    engine::Ref<ShineMovement> _shineMovement;
};

}  // namespace UI
