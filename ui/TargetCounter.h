#pragma once
// The route counter: the share of the route covered between the vehicle's start and the destination,
// the move tutorial's close, and the level's success on arrival (unless the run has already failed).

#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Widgets.h"

/// The route bar and the percent label by child index: TargetCounterLayout.
class TargetCounter final : public engine::Component {
public:
    /// Handler of OnSetPlayerProjector: the route's total is measured from here.
    void SetPlayerProjector(engine::SplineProjector* projector);
    /// Handler of OnSetDestinationProjector.
    void SetDestinationProjector(engine::SplineProjector* projector);
    void CheckRemainingDistance();

    static constexpr float kCheckInterval = 0.2f;          // seconds before the first check
    static constexpr float kTutorialCloseRatio = 0.9995f;  // remaining share below which the tutorial closes

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnRunFailed();
    void BeginChecking();
    float PlayerPercent() const;
    float DestinationPercent() const;

    engine::Ref<engine::PercentProgressBar> bar;
    engine::Ref<engine::Text> targetCountText;
    engine::Ref<engine::SplineProjector> playerProjector;
    engine::Ref<engine::SplineProjector> destinationProjector;
    float remainingDistance = 0.0f;  // percent points of the route
    float totalDistance = 0.0f;      // percent points from the vehicle's start to the destination
    float checkInterval = kCheckInterval;
    float nextCheck = 0.0f;  // seconds of scaled game time
    bool canCheck = false;
    bool _canSendTutorialEvent = false;
    bool _waitingForDestination = false;  // the vehicle announced itself first
    bool _hasFailed = false;
};
