#include "services/AdForCoinPanel.h"

#include <string>

#include "platform/core/ChildPath.h"
#include "services/AdForCoinPanelLayout.h"
#include "ui/PopupMotion.h"

void AdForCoinPanel::Start() {
    PopulateObjects();
}

void AdForCoinPanel::PopulateObjects() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    using L = AdForCoinPanelLayout;
    using engine::ComponentAt;
    _panel = ComponentAt<engine::RectTransform>(transform(), {L::kPanel});
    _closeButton = ComponentAt<engine::Button>(transform(), {L::kPanel, L::kCloseButton});
    _WatchAdButton = ComponentAt<engine::Button>(transform(), {L::kPanel, L::kWatchButton});
    _rewardTextLabel = ComponentAt<engine::Text>(transform(), {L::kPanel, L::kInfo, L::kRewardLabel});
    if (engine::Button* b = _closeButton.get()) b->onClick.AddListener<&AdForCoinPanel::CloseIt>(this);
    if (engine::Button* b = _WatchAdButton.get()) b->onClick.AddListener<&AdForCoinPanel::ShowAds>(this);
    if (engine::Text* label = _rewardTextLabel.get()) label->text = std::to_string(_adCoinReward);
}

void AdForCoinPanel::ONOpenAdCoinReward() {
    if (_isOpening) return;
    _isOpening = true;
    AlphaRoutine(true);
    _coinCount += _adCoinReward;
}

void AdForCoinPanel::ShowAds() {
    _isAdClicked = true;
}

void AdForCoinPanel::ONRewardedAdShown() {
    if (!_isAdClicked) return;
    _isAdClicked = false;
    PanelScaleRoutine(false);
}

void AdForCoinPanel::CloseIt() {
    PanelScaleRoutine(false);
}

void AdForCoinPanel::AlphaRoutine(bool isOpening) {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    StartCoroutine(UI::PopupFade(group, isOpening, kFadeSeconds, [this, isOpening] {
        if (isOpening) PanelScaleRoutine(true);
    }));
}

void AdForCoinPanel::PanelScaleRoutine(bool scaleUp) {
    engine::RectTransform* panel = _panel.get();
    if (!panel) return;
    StartCoroutine(
        UI::PopupScale(panel->transform(), scaleUp, kScaleDelaySeconds, kScaleSeconds, [this, scaleUp] {
            if (scaleUp) {
                StartCoroutine(UI::AfterSeconds(kCloseButtonDelaySeconds, [this] {
                    if (engine::Button* close = _closeButton.get()) close->gameObject()->SetActive(true);
                    _isOpening = false;
                }));
                return;
            }
            AlphaRoutine(false);
            if (engine::Button* close = _closeButton.get()) close->gameObject()->SetActive(false);
        }));
}
