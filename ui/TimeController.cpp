#include "ui/TimeController.h"

#include <string>

#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "ui/ClockText.h"
#include "ui/TimeLayout.h"

namespace UI {

using engine::DateTime;

void TimeController::Awake() {
    _timerLabel = engine::ComponentAt<engine::Text>(transform(), {TimeLayout::kTimerLabel});
    if (engine::Text* label = _timerLabel.get()) label->text = std::to_string(_levelTime);
    Managers::EventManager::Instance()->ONLevelEnd.Subscribe<&TimeController::ONLevelEnd>(this);
    SetTimer();
}

void TimeController::SetTimer() {
    _unlockTime = DateTime::Now().AddSeconds(_levelTime);
    ShowRemaining();
    _canCountDown = true;
}

void TimeController::ShowRemaining() {
    _remainingTime = DateTime::Now().TotalSecondsSince(_unlockTime);
    if (engine::Text* label = _timerLabel.get()) label->text = SecondsPart(_remainingTime);
}

void TimeController::Update() {
    if (!_canCountDown || engine::Time::time() < _nextCheck) return;
    _nextCheck = engine::Time::time() + kTickSeconds;
    TimerCountDown();
}

void TimeController::TimerCountDown() {
    ShowRemaining();
    if (_remainingTime < _zeroTime) return;
    _canCountDown = false;
    auto* hub = Managers::EventManager::Instance();
    hub->ONLevelEnd.Unsubscribe<&TimeController::ONLevelEnd>(this);
    hub->OnONLevelEnd(false);
}

void TimeController::ONLevelEnd(bool) {
    _canCountDown = false;
}

}  // namespace UI
