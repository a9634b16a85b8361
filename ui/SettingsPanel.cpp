#include "ui/SettingsPanel.h"

#include <algorithm>

#include "core/Easings.h"
#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "platform/motion/Motion.h"
#include "ui/PopupMotion.h"
#include "ui/SettingsPanelLayout.h"

namespace UI::Settings {

using engine::Ease;
using engine::Motion;
using engine::Vector3;

void SettingsPanel::Start() {
    CacheComponents();
    Managers::EventManager::Instance()
        ->ONSettingsButtonPressed.Subscribe<&SettingsPanel::ONSettingsButtonPressed>(this);
}

void SettingsPanel::CacheComponents() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    using L = SettingsPanelLayout;
    _panelRect = engine::ComponentAt<engine::RectTransform>(transform(), {L::kPanel});
    _closeButton = engine::ComponentAt<engine::Button>(transform(), {L::kCloseButton});
    _closeButtonRect = engine::ComponentAt<engine::RectTransform>(transform(), {L::kCloseButton});
    if (engine::Button* b = _closeButton.get()) b->onClick.AddListener<&SettingsPanel::CloseIt>(this);
}

void SettingsPanel::ONSettingsButtonPressed() {
    OpenPanel();
}

void SettingsPanel::OpenPanel() {
    Managers::EventManager::Instance()->OnONSettingsPanelOpened(true);
    AlphaRoutine(true);
}

void SettingsPanel::AlphaRoutine(bool isOpening) {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    Motion::Create(isOpening ? 0.0f : 1.0f, isOpening ? 1.0f : 0.0f, kFadeSeconds)
        .WithEase(Ease::OutQuad)
        .WithUnscaledTime()
        .Bind(group, [group](float a) { group->set_alpha(a); });
    if (isOpening) PanelScaleRoutine(true);
    group->blocksRaycasts = isOpening;
    group->interactable = isOpening;
}

void SettingsPanel::PanelScaleRoutine(bool scaleUp) {
    if (engine::RectTransform* panel = _panelRect.get()) {
        // Back ease-out both ways: closing, the panel passes below zero before it settles there.
        Motion::Create(scaleUp ? _deActiveScale : _activeScale, scaleUp ? _activeScale : _deActiveScale,
                       kScaleSeconds)
            .WithEase(Ease::OutBack)
            .WithDelay(scaleUp ? kScaleDelaySeconds : 0.0f)
            .WithUnscaledTime()
            .BindToLocalScale(panel->transform());
    }
    if (scaleUp) {
        StartCoroutine(AfterSeconds(kCloseButtonDelaySeconds, [this] { ShowCloseButton(); }));
        return;
    }
    AlphaRoutine(false);
    if (engine::Button* close = _closeButton.get()) close->gameObject()->SetActive(false);
}

void SettingsPanel::ShowCloseButton() {
    if (engine::Button* close = _closeButton.get()) close->gameObject()->SetActive(true);
}

void SettingsPanel::CloseIt() {
    Managers::EventManager::Instance()->OnONSettingsPanelOpened(false);
    PanelScaleRoutine(false);
    if (engine::RectTransform* rect = _closeButtonRect.get()) {
        rect->transform()->set_localScale(
            Vector3{kClosePressedScale, kClosePressedScale, kClosePressedScale});
        StartCoroutine(ButtonScaleRoutine(rect));
    }
}

engine::Routine SettingsPanel::ButtonScaleRoutine(engine::RectTransform* rect) {
    float elapsed = 0.0f;
    while (elapsed <= kCloseButtonPopSeconds) {
        const float e = Easings::QuadEaseOut(elapsed, 0.0f, 1.0f, kCloseButtonPopSeconds);
        const float s = kClosePressedScale + (1.0f - kClosePressedScale) * std::clamp(e, 0.0f, 1.0f);
        rect->transform()->set_localScale(Vector3{s, s, s});
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    rect->transform()->set_localScale(Vector3::one());
}

}  // namespace UI::Settings
