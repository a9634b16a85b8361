#pragma once
// A slider with a fade, ready for progress read-outs; nothing in the game sets its value or shows it.

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a CanvasGroup. Its slider by child index: ProgressBarLayout.
class ProgressBarController final : public engine::Component {
public:
    static constexpr float kValueSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.4f;

protected:
    void Start() override;

private:
    void CacheComponents();
    void ONProgressValueChange(float newValue);
    void ShowProgressBar(bool isActive);
    engine::Routine BarRoutine(float target);
    engine::Routine FadeRoutine(bool isActive);

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Slider> _progressbar;
    engine::RoutineHandle _barRoutine;
};

}  // namespace UI
