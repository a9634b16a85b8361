#include "ui/PopupMotion.h"

#include "core/Easings.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace UI {

using engine::NextFrame;
using engine::Time;
using engine::Vector3;

namespace {

double UnscaledNow() {
    return engine::Runtime::Current().clock().unscaledTime;
}

/// Resumes a routine in the first later frame at least `seconds` of unscaled time after this one, as a
/// scaled wait does on game time.
engine::WaitUntil WaitForSecondsRealtime(float seconds) {
    const double due = UnscaledNow() + static_cast<double>(seconds);
    return {[due] { return UnscaledNow() >= due - 1e-9; }};
}

}  // namespace

engine::Routine PopupFade(engine::CanvasGroup* group, bool isOpening, float seconds,
                          std::function<void()> done) {
    for (float t = 0.0f; t <= seconds; t += Time::unscaledDeltaTime()) {
        const float a = Easings::QuadEaseOut(t, 0.0f, 1.0f, seconds);
        group->set_alpha(isOpening ? a : 1.0f - a);
        co_await NextFrame{};
    }
    group->set_alpha(isOpening ? 1.0f : 0.0f);
    group->interactable = isOpening;
    group->blocksRaycasts = isOpening;
    if (done) done();
}

engine::Routine PopupScale(engine::Transform* panel, bool scaleUp, float delay, float seconds,
                           std::function<void()> done, std::function<void()> eachStep) {
    co_await WaitForSecondsRealtime(delay);
    for (float t = 0.0f; t <= seconds; t += Time::unscaledDeltaTime()) {
        const float p = t / seconds;
        const float s =
            scaleUp ? kPopupRestScale * Easings::easeOutBack(0.0f, 1.0f, p, kPopupOvershoot)
                    : kPopupRestScale - kPopupRestScale * Easings::easeInBack(0.0f, 1.0f, p, kPopupOvershoot);
        panel->set_localScale(Vector3{s, s, s});
        if (eachStep) eachStep();
        co_await NextFrame{};
    }
    const float end = scaleUp ? kPopupRestScale : 0.0f;
    panel->set_localScale(Vector3{end, end, end});
    if (done) done();
}

engine::Routine AfterSeconds(float seconds, std::function<void()> fn) {
    co_await WaitForSecondsRealtime(seconds);
    fn();
}

}  // namespace UI
