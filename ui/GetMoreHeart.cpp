#include "ui/GetMoreHeart.h"

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/storage/SaveStore.h"
#include "ui/ClockText.h"
#include "ui/GetMoreHeartLayout.h"
#include "ui/HeartManager.h"
#include "ui/PopupMotion.h"

namespace UI {

using engine::ComponentAt;
using engine::DateTime;
using engine::ObjectAt;

void GetMoreHeart::Start() {
    PopulateObjects();
    Managers::EventManager::Instance()->ONRanOutOfHeart.Subscribe<&GetMoreHeart::ONRanOutOfHeart>(this);
}

void GetMoreHeart::PopulateObjects() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    using L = GetMoreHeartLayout;
    engine::Transform* t = transform();
    _failPanel = ComponentAt<engine::RectTransform>(t, {L::kPanel});
    _refillButton = ComponentAt<engine::Button>(t, {L::kPanel, L::kRefillButton});
    _closeButton = ComponentAt<engine::Button>(t, {L::kPanel, L::kCloseButton});
    _closeButtonRect = ComponentAt<engine::RectTransform>(t, {L::kPanel, L::kCloseButton});
    _heartTimerLabel = ComponentAt<engine::Text>(t, {L::kPanel, L::kInfo, L::kTimerLabel});
    _heartCountLabel = ComponentAt<engine::Text>(t, {L::kPanel, L::kInfo, L::kCountBox, L::kCountLabel});
    _coinPrice = ObjectAt(t, {L::kPanel, L::kRefillButton, L::kCoinPrice});
    _refillCostLabel =
        ComponentAt<engine::Text>(t, {L::kPanel, L::kRefillButton, L::kCoinPrice, L::kCostLabel});
    _adPrice = ObjectAt(t, {L::kPanel, L::kRefillButton, L::kAdPrice});
    if (engine::Button* b = _closeButton.get()) b->onClick.AddListener<&GetMoreHeart::CloseIt>(this);
    if (engine::Button* b = _refillButton.get()) b->onClick.AddListener<&GetMoreHeart::RefillHearts>(this);
    if (engine::Text* label = _refillCostLabel.get()) label->text = std::to_string(_refillCost);
}

void GetMoreHeart::ONRanOutOfHeart() {
    if (engine::GameObject* coin = _coinPrice.get()) coin->SetActive(_hasEnoughGold);
    if (engine::GameObject* ad = _adPrice.get()) ad->SetActive(!_hasEnoughGold);
    // The HUD owns the stored hearts; the popup reads where they stand and counts on screen only.
    _heartCount = HeartManager::StoredHearts();
    _unlockTime = engine::SaveStore::Load(HeartManager::kHeartTimerKey,
                                          DateTime::Now().AddSeconds(HeartManager::kRefillSeconds));
    ShowCount();
    _canCountDown = true;
    AlphaRoutine(true);
}

void GetMoreHeart::ShowCount() {
    if (engine::Text* label = _heartCountLabel.get()) label->text = std::to_string(_heartCount);
}

void GetMoreHeart::Update() {
    if (!_canCountDown || engine::Time::time() < _nextCheck) return;
    _nextCheck = engine::Time::time() + kTickSeconds;
    TimerCountDown();
}

void GetMoreHeart::TimerCountDown() {
    const DateTime now = DateTime::Now();
    _remainingTime = now.TotalSecondsSince(_unlockTime);
    if (engine::Text* label = _heartTimerLabel.get()) label->text = MinutesSeconds(_remainingTime);
    if (_remainingTime < _zeroTime) return;
    _heartCount = std::min(_heartCount + 1, HeartManager::kMaxHearts);
    ShowCount();
    _unlockTime = now.AddSeconds(HeartManager::kRefillSeconds);
}

void GetMoreHeart::AlphaRoutine(bool isOpening) {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    StartCoroutine(PopupFade(group, isOpening, kFadeSeconds, [this, isOpening] {
        if (isOpening)
            PanelScaleRoutine(true);
        else
            _canCountDown = false;
    }));
}

void GetMoreHeart::PanelScaleRoutine(bool scaleUp) {
    engine::RectTransform* panel = _failPanel.get();
    if (!panel) return;
    auto done = [this, scaleUp] {
        if (!scaleUp) {
            AlphaRoutine(false);
            return;
        }
        // Without its close button an opened popup could never be left.
        StartCoroutine(AfterSeconds(kCloseButtonDelaySeconds, [this] {
            if (engine::RectTransform* r = _closeButtonRect.get()) r->gameObject()->SetActive(true);
        }));
    };
    auto eachStep = [this, scaleUp] {
        if (scaleUp) _canCountDown = true;
    };
    StartCoroutine(
        PopupScale(panel->transform(), scaleUp, kScaleDelaySeconds, kScaleSeconds, done, eachStep));
}

void GetMoreHeart::CloseIt() {
    PanelScaleRoutine(false);
}

void GetMoreHeart::RefillHearts() {
    if (_hasEnoughGold)
        PanelScaleRoutine(false);
    else
        _isAdClicked = true;
}

}  // namespace UI
