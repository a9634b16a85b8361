#pragma once
// The out-of-hearts popup: the hearts held and the time to the next one, with a refill offer that
// pays nothing. It opens when the leave popup refuses a try for want of a heart.

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on the popup's root, which carries a CanvasGroup. Its panel, labels, prices and buttons by child
/// index: GetMoreHeartLayout.
class GetMoreHeart final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kScaleDelaySeconds = 0.1f;
    static constexpr float kScaleSeconds = 0.35f;
    static constexpr float kCloseButtonDelaySeconds = 0.5f;
    static constexpr float kTickSeconds = 0.5f;  // scaled game time between countdown ticks

protected:
    void Start() override;
    void Update() override;

private:
    void PopulateObjects();
    void ONRanOutOfHeart();
    void AlphaRoutine(bool isOpening);
    void PanelScaleRoutine(bool scaleUp);
    void TimerCountDown();
    void CloseIt();
    void RefillHearts();
    void ShowCount();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _failPanel;
    engine::Ref<engine::Button> _refillButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::RectTransform> _closeButtonRect;
    engine::Ref<engine::Text> _heartTimerLabel;
    engine::Ref<engine::Text> _heartCountLabel;
    engine::Ref<engine::GameObject> _coinPrice;
    engine::Ref<engine::Text> _refillCostLabel;
    engine::Ref<engine::GameObject> _adPrice;
    int _refillCost = 0;
    bool _hasEnoughGold = false;
    bool _isAdClicked = false;
    int _heartCount = 0;
    engine::DateTime _unlockTime;
    double _remainingTime = 0;  // seconds, now minus _unlockTime
    const double _zeroTime = 0;
    bool _canCountDown = false;
    float _nextCheck = 0.0f;  // seconds of scaled game time
};

}  // namespace UI
