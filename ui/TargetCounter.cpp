#include "ui/TargetCounter.h"

#include <limits>

#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"
#include "ui/TargetCounterLayout.h"

void TargetCounter::Awake() {
    bar = engine::ComponentAt<engine::PercentProgressBar>(transform(), {TargetCounterLayout::kBar});
    if (bar) bar->set_value(0.0f);
    targetCountText = engine::ComponentAt<engine::Text>(transform(), {TargetCounterLayout::kPercentLabel});
    if (targetCountText) targetCountText->text = "0%";
    _canSendTutorialEvent = engine::SaveStore::Load("MoveTutorialActive", true);
}

void TargetCounter::Start() {
    auto* hub = Managers::EventManager::Instance();
    hub->OnSetPlayerProjector.Subscribe<&TargetCounter::SetPlayerProjector>(this);
    hub->OnSetDestinationProjector.Subscribe<&TargetCounter::SetDestinationProjector>(this);
    hub->OnOutOfGas.Subscribe<&TargetCounter::OnRunFailed>(this);
    hub->OnOutOfLife.Subscribe<&TargetCounter::OnRunFailed>(this);
}

float TargetCounter::PlayerPercent() const {
    return static_cast<float>(playerProjector->percent()) * 100.0f;
}

float TargetCounter::DestinationPercent() const {
    return static_cast<float>(destinationProjector->percent()) * 100.0f;
}

void TargetCounter::SetDestinationProjector(engine::SplineProjector* projector) {
    destinationProjector = projector;
    if (_waitingForDestination && destinationProjector && playerProjector) BeginChecking();
}

void TargetCounter::SetPlayerProjector(engine::SplineProjector* projector) {
    playerProjector = projector;
    // The total needs both ends; a vehicle that announces itself first waits for the destination.
    if (!destinationProjector || !playerProjector) {
        _waitingForDestination = static_cast<bool>(playerProjector);
        return;
    }
    BeginChecking();
}

void TargetCounter::BeginChecking() {
    _waitingForDestination = false;
    if (_hasFailed) return;  // a failed run is never measured again
    const float d = DestinationPercent();
    const float p = PlayerPercent();
    // A start past the destination counts the route as if it wrapped round the spline's end.
    totalDistance = remainingDistance = p > d ? d + 100.0f - p : d - p;
    canCheck = true;
    nextCheck = engine::Time::time() + checkInterval;
}

void TargetCounter::Update() {
    if (canCheck && nextCheck < engine::Time::time()) CheckRemainingDistance();
}

void TargetCounter::OnRunFailed() {
    _hasFailed = true;
    LevelStats::SetDistanceTraveled(bar ? bar->value() : 0.0f);
    canCheck = false;
}

void TargetCounter::CheckRemainingDistance() {
    if (!playerProjector || !destinationProjector) return;  // the vehicle or the marker is gone
    remainingDistance = DestinationPercent() - PlayerPercent();
    float ratio = remainingDistance / totalDistance;
    if (ratio > 1.0f) {
        ratio = 1.0f;  // behind the start: no progress, and the tutorial stays open
    } else if (ratio < kTutorialCloseRatio && _canSendTutorialEvent) {
        _canSendTutorialEvent = false;
        Managers::EventManager::Instance()->ONOnCloseMoveTutorial();
    }
    if (bar) bar->set_value(1.0f - ratio);
    if (ratio <= std::numeric_limits<float>::min()) {
        if (bar) bar->set_value(1.0f);
        if (targetCountText) targetCountText->text = "100%";
        canCheck = false;
        LevelStats::SetDistanceTraveled(1.0f);
        Managers::EventManager::Instance()->OnONLevelEnd(true);
    }
}
