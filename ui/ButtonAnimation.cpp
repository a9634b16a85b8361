#include "ui/ButtonAnimation.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/Easings.h"
#include "platform/core/Time.h"
#include "platform/sdk/Haptics.h"

namespace UI::MainMenu {

void ButtonAnimation::Start() {
    _rect = GetComponent<engine::RectTransform>();
}

void ButtonAnimation::OnPointerDown(const engine::PointerEventData&) {
    if (_disabled) return;
    transform()->set_localScale(_pressedDownScale);
    engine::Haptics::PlayPreset(engine::HapticPreset::LightImpact);
    Managers::AudioManager::Instance()->PlayButtonClick();
    // A pop still running from an earlier press goes on; both write until each ends.
    _ScalePopRoutine = StartCoroutine(FramePopRoutine());
}

void ButtonAnimation::OnDisable() {
    if (_ScalePopRoutine) StopCoroutine(_ScalePopRoutine);
}

engine::Routine ButtonAnimation::FramePopRoutine() {
    const float low = _pressedDownScale.x;
    const float rise = _defaultScale.x - _pressedDownScale.x;
    float elapsed = 0.0f;
    while (elapsed <= kPopSeconds) {
        const float a = Easings::QuadEaseOut(elapsed, 0.0f, 1.0f, kPopSeconds);
        const float s = a < 0.0f ? low : low + rise * std::min(a, 1.0f);
        transform()->set_localScale(_defaultScale * s);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    transform()->set_localScale(_defaultScale);
}

}  // namespace UI::MainMenu
