#pragma once
// The success screen: on the first won level end it starts loading the next level, then fades in,
// pops its banner, plays two bursts, pays the reward and offers the continue button, which resets every
// upgrade and opens the next level.

#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

class RewardPanel;
class ShineMovement;

namespace UI {

/// The own object holds the canvas group; the background, the banner with its icon, the message, the
/// continue button with its shine, the bursts and the reward panel are fetched by child index:
/// SuccessScreenLayout.
class SuccessScreenController final : public engine::Component {
public:
    /// Hub handler: handles the first success only.
    void OnLevelEnd(bool isSuccess);

    static constexpr float kShowDelaySeconds = 1.0f;  // from the level end to the fade
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kBurstGapSeconds = 0.25f;
    static constexpr float kContinueDelaySeconds = 0.5f;  // after the reward is paid

protected:
    void Start() override;

private:
    /// False when the layout does not match; the screen then never opens.
    bool PopulateObjects();
    void ShowSuccessScreen();
    engine::Task<> ShowSuccessTask();
    engine::Task<> ResumeTask();
    void OpenNextLevel();

    engine::Ref<engine::RectTransform> _background;
    engine::Ref<engine::RectTransform> _levelCompleteRect;
    engine::Ref<engine::GameObject> _successMessageObject;
    engine::Ref<engine::RectTransform> _continueButton;
    engine::Ref<ShineMovement> _shineMovement;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::UIParticle> _highlightLeft;
    engine::Ref<engine::UIParticle> _highlightRight;
    bool _hasCalled = false;
    engine::Ref<RewardPanel> _rewardPanel;
    engine::Ref<engine::GameObject> _completeIcon;
};

}  // namespace UI
