#include "ui/LeaveScreen.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/core/ChildPath.h"
#include "ui/HeartManager.h"
#include "ui/LeaveScreenLayout.h"
#include "ui/PopupMotion.h"

namespace UI {

using engine::ComponentAt;
using engine::Vector3;

void LeaveScreen::Start() {
    PopulateObjects();
    Managers::EventManager::Instance()->ONReloadButtonPressed.Subscribe<&LeaveScreen::ONReloadButtonPressed>(
        this);
}

void LeaveScreen::PopulateObjects() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    using L = LeaveScreenLayout;
    _failPanel = ComponentAt<engine::RectTransform>(transform(), {L::kPanel});
    _tryAgainButton = ComponentAt<engine::Button>(transform(), {L::kPanel, L::kTryAgainButton});
    _closeButton = ComponentAt<engine::Button>(transform(), {L::kPanel, L::kCloseButton});
    _closeButtonRect = ComponentAt<engine::RectTransform>(transform(), {L::kPanel, L::kCloseButton});
    if (engine::Button* b = _closeButton.get()) b->onClick.AddListener<&LeaveScreen::CloseIt>(this);
    if (engine::Button* b = _tryAgainButton.get()) b->onClick.AddListener<&LeaveScreen::ReloadLevel>(this);
}

void LeaveScreen::ONReloadButtonPressed() {
    AlphaRoutine(true);
}

void LeaveScreen::AlphaRoutine(bool isOpening) {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;  // laid out wrongly: the popup never opens
    StartCoroutine(PopupFade(group, isOpening, kFadeSeconds, [this, isOpening] {
        if (isOpening) PanelScaleRoutine(true);
    }));
}

void LeaveScreen::PanelScaleRoutine(bool scaleUp) {
    engine::RectTransform* panel = _failPanel.get();
    if (!panel) return;
    StartCoroutine(
        PopupScale(panel->transform(), scaleUp, kScaleDelaySeconds, kScaleSeconds, [this, scaleUp] {
            engine::GameObject* close = _closeButton ? _closeButton->gameObject() : nullptr;
            if (scaleUp) {
                StartCoroutine(AfterSeconds(kCloseButtonDelaySeconds, [this] {
                    if (engine::RectTransform* r = _closeButtonRect.get()) {
                        r->transform()->set_localScale(Vector3::one());  // back from its pressed look
                        r->gameObject()->SetActive(true);
                    }
                }));
                return;
            }
            AlphaRoutine(false);
            if (close) close->SetActive(false);
        }));
}

void LeaveScreen::CloseIt() {
    PanelScaleRoutine(false);
    if (engine::RectTransform* r = _closeButtonRect.get())
        r->transform()->set_localScale(Vector3{kClosePressedScale, kClosePressedScale, kClosePressedScale});
}

void LeaveScreen::ReloadLevel() {
    // An empty stock refuses the try: the out-of-hearts popup shows when the next heart comes.
    if (HeartManager::StoredHearts() <= 0) {
        Managers::EventManager::Instance()->OnONRanOutOfHeart();
        return;
    }
    if (engine::Button* b = _tryAgainButton.get()) b->onClick.RemoveListener<&LeaveScreen::ReloadLevel>(this);
    Managers::EventManager::Instance()->OnONHeartDecrease();
    Managers::GameManager::Instance()->ReloadLevel();
}

}  // namespace UI
