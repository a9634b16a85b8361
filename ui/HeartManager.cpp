#include "ui/HeartManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/storage/SaveStore.h"
#include "ui/ClockText.h"
#include "ui/HeartManagerLayout.h"

namespace UI {

using engine::DateTime;
using engine::SaveStore;

int HeartManager::StoredHearts() {
    return std::clamp(SaveStore::Load(kHeartCountKey, kMaxHearts), 0, kMaxHearts);
}

void HeartManager::Start() {
    CacheObjects();
    Managers::EventManager::Instance()->ONHeartDecrease.Subscribe<&HeartManager::ONHeartDecrease>(this);
}

void HeartManager::CacheObjects() {
    using L = HeartManagerLayout;
    _heartCountLabel = engine::ComponentAt<engine::Text>(transform(), {L::kLabels, L::kCountLabel});
    _heartTimerLabel = engine::ComponentAt<engine::Text>(transform(), {L::kLabels, L::kTimerLabel});
    SetValues();
}

void HeartManager::SetValues() {
    // A count edited out of range in the file reads as its nearest bound.
    _heartCount = StoredHearts();
    if (engine::Text* label = _heartCountLabel.get()) label->text = std::to_string(_heartCount);
    if (_heartCount == kMaxHearts) {
        if (engine::Text* label = _heartTimerLabel.get()) label->text = "FULL";
        _canCountDown = false;
        return;
    }
    // An empty stock waits for its next heart like any other, so it cannot stay empty for good.
    EvaluateTimer();
}

void HeartManager::EvaluateTimer() {
    const DateTime fresh = DateTime::Now().AddSeconds(kRefillSeconds);
    // A stored value that does not read as a moment (another type under the key) is replaced like a
    // missing one; kept, it would start a new wait in memory at every scene start and never end it.
    constexpr DateTime kUnreadable{std::numeric_limits<std::int64_t>::min()};
    _unlockTime = SaveStore::Load(kHeartTimerKey, kUnreadable);
    if (_unlockTime == kUnreadable) {
        SaveStore::Save(kHeartTimerKey, fresh);
        _unlockTime = fresh;
    }
    ShowRemaining();
    _canCountDown = true;
}

void HeartManager::ShowRemaining() {
    _remainingTime = DateTime::Now().TotalSecondsSince(_unlockTime);
    if (engine::Text* label = _heartTimerLabel.get()) label->text = MinutesSeconds(_remainingTime);
}

void HeartManager::Update() {
    if (!_canCountDown || engine::Time::time() < _nextCheck) return;
    _nextCheck = engine::Time::time() + kTickSeconds;
    TimerCountDown();
}

void HeartManager::TimerCountDown() {
    ShowRemaining();
    SaveStore::Save(kLastGameTimeKey, DateTime::Now());
    if (_remainingTime < _zeroTime) return;
    // One heart per expiry, however long the game was away; the next wait starts now.
    _canCountDown = false;
    {
        // Both or neither: a heart counted with its expired wait still stored would be counted twice.
        SaveStore::Transaction refill;
        SaveStore::Save(kHeartCountKey, std::min(_heartCount + 1, kMaxHearts));
        SaveStore::DeleteKey(kHeartTimerKey);
    }
    SetValues();
}

void HeartManager::ONHeartDecrease() {
    // The stock never goes below empty; the wait is picked up by the reload that follows a spend.
    _heartCount = std::max(_heartCount - 1, 0);
    if (engine::Text* label = _heartCountLabel.get()) label->text = std::to_string(_heartCount);
    SaveStore::Save(kHeartCountKey, _heartCount);
}

}  // namespace UI
