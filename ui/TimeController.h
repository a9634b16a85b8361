#pragma once
// A level countdown of 20 wall-clock seconds on a label; when it runs out the level ends in failure.
// No game scene places it.

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Its seconds label by child index: TimeLayout.
class TimeController final : public engine::Component {
public:
    static constexpr float kTickSeconds = 0.5f;  // scaled game time between label refreshes

protected:
    void Awake() override;
    void Update() override;

private:
    void SetTimer();
    void TimerCountDown();
    void ONLevelEnd(bool isSuccess);
    void ShowRemaining();

    const int _levelTime = 20;  // wall-clock seconds
    engine::Ref<engine::Text> _timerLabel;
    bool _canCountDown = false;
    float _nextCheck = 0.0f;  // seconds of scaled game time
    engine::DateTime _unlockTime;
    double _remainingTime = 0;  // seconds, now minus _unlockTime: negative while time is left
    const double _zeroTime = 0;
};

}  // namespace UI
