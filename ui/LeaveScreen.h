#pragma once
// The popup the restart button opens: try again (one heart spent, the level reloaded) or close. The
// run goes on behind it. With no heart left a try is refused and the out-of-hearts popup opens.

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on the popup's root, which carries a CanvasGroup. The panel that scales and its
/// try-again and close buttons by child index: LeaveScreenLayout.
class LeaveScreen final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kScaleDelaySeconds = 0.1f;
    static constexpr float kScaleSeconds = 0.35f;
    static constexpr float kCloseButtonDelaySeconds = 0.5f;  // after the panel has grown
    static constexpr float kClosePressedScale = 0.8f;

protected:
    void Start() override;

private:
    void PopulateObjects();
    void ONReloadButtonPressed();
    void AlphaRoutine(bool isOpening);
    void PanelScaleRoutine(bool scaleUp);
    void CloseIt();
    void ReloadLevel();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _failPanel;
    engine::Ref<engine::Button> _tryAgainButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::RectTransform> _closeButtonRect;
};

}  // namespace UI
