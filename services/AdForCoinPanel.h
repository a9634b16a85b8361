#pragma once
// A popup offering coins for watching an ad. It wires its buttons and reward label when its scene
// starts, but nothing opens it and it never pays.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

/// Sits on the popup's root, which carries a CanvasGroup. The panel, its reward label and its
/// watch and close buttons by child index: AdForCoinPanelLayout.
class AdForCoinPanel final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kScaleDelaySeconds = 0.1f;
    static constexpr float kScaleSeconds = 0.3f;
    static constexpr float kCloseButtonDelaySeconds = 0.25f;

protected:
    void Start() override;

private:
    void PopulateObjects();
    void ONOpenAdCoinReward();
    void ShowAds();
    void ONRewardedAdShown();
    void CloseIt();
    void AlphaRoutine(bool isOpening);
    void PanelScaleRoutine(bool scaleUp);

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _panel;
    engine::Ref<engine::Button> _WatchAdButton;
    engine::Ref<engine::Button> _closeButton;
    bool _isAdClicked = false;
    int _coinCount = 0;  // the popup's own sum; not the wallet
    int _adCoinReward = 0;
    bool _isOpening = false;
    engine::Ref<engine::Text> _rewardTextLabel;
};
