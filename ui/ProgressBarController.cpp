#include "ui/ProgressBarController.h"

#include "core/Easings.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "ui/ProgressBarLayout.h"

namespace UI {

using engine::Time;

void ProgressBarController::Start() {
    CacheComponents();
}

void ProgressBarController::CacheComponents() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    _progressbar = engine::ComponentAt<engine::Slider>(transform(), {ProgressBarLayout::kSlider});
}

void ProgressBarController::ONProgressValueChange(float newValue) {
    if (_barRoutine.running()) StopCoroutine(_barRoutine);
    if (_progressbar) _barRoutine = StartCoroutine(BarRoutine(engine::Mathf::Clamp01(newValue)));
}

void ProgressBarController::ShowProgressBar(bool isActive) {
    if (_canvasGroup) StartCoroutine(FadeRoutine(isActive));
}

engine::Routine ProgressBarController::BarRoutine(float target) {
    const float current = _progressbar->value();
    for (float t = 0.0f; t <= kValueSeconds; t += Time::deltaTime()) {
        _progressbar->set_value(current + (target - current) * engine::Mathf::Clamp01(Easings::QuadEaseOut(
                                                                   t, 0, 1, kValueSeconds)));
        co_await engine::NextFrame{};
    }
    _progressbar->set_value(target);
}

engine::Routine ProgressBarController::FadeRoutine(bool isActive) {
    for (float t = 0.0f; t <= kFadeSeconds; t += Time::deltaTime()) {
        const float a = Easings::QuadEaseOut(t, 0, 1, kFadeSeconds);
        _canvasGroup->set_alpha(isActive ? a : 1.0f - a);
        co_await engine::NextFrame{};
    }
}

}  // namespace UI
