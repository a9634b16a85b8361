#pragma once
// The settings popup: fades and scales in when the settings button is pressed, shows its close button
// 1.5 s later, and fades and scales away on close. It holds the three toggles. Everything it moves runs
// on unscaled time, so a paused game can open it, use it and close it again.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace UI::Settings {

/// Sits on the popup's root, which carries a CanvasGroup. The panel that scales and the
/// close button by child index: SettingsPanelLayout.
class SettingsPanel final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kScaleSeconds = 0.35f;
    static constexpr float kScaleDelaySeconds = 0.15f;       // opening only
    static constexpr float kCloseButtonDelaySeconds = 1.5f;  // from the opening press
    static constexpr float kClosePressedScale = 0.8f;
    static constexpr float kCloseButtonPopSeconds = 0.35f;

protected:
    void Start() override;

private:
    void CacheComponents();
    void ONSettingsButtonPressed();
    void OpenPanel();
    void CloseIt();
    void AlphaRoutine(bool isOpening);
    void PanelScaleRoutine(bool scaleUp);
    void ShowCloseButton();
    engine::Routine ButtonScaleRoutine(engine::RectTransform* rect);

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _panelRect;
    engine::Ref<engine::RectTransform> _closeButtonRect;
    const engine::Vector3 _activeScale{1, 1, 1};
    const engine::Vector3 _deActiveScale{0, 0, 0};
};

}  // namespace UI::Settings
