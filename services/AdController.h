#pragma once
// Stands in for an ad break in scenes of build index 5 and above: shortly after the scene starts an
// overlay fades in, blocks the UI under it for a moment and vanishes; every fifth break counts as a
// rewarded one. No advertising service is called; the kind of break only goes to the log.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

/// Sits on the overlay, which carries a CanvasGroup.
class AdController final : public engine::Component {
public:
    static constexpr const char* kAdCountKey = "AdCount";        // breaks since the last rewarded one
    static constexpr const char* kJustOpenedKey = "JustOpened";  // present: skip one scene's break
    static constexpr int kFirstAdScene = 5;                      // build index
    static constexpr int kRewardedEvery = 5;
    static constexpr float kCheckDelaySeconds = 0.1f;
    static constexpr float kShowDelaySeconds = 0.75f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHoldSeconds = 1.5f;

protected:
    void Start() override;

private:
    void CheckAdCondition();
    void CacheComponents();
    void ShowAd();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    int _sceneIndex = 0;
    bool _adIsShown = false;
};
