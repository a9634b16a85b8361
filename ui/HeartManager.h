#pragma once
// The HUD's hearts: the count and the wall-clock wait for the next one, both kept in the save store so
// that a wait goes on across scene changes and while the game is closed.

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// The count label and the timer label ("FULL" or the time to the next heart) by child index:
/// HeartManagerLayout.
class HeartManager final : public engine::Component {
public:
    static constexpr int kMaxHearts = 5;
    static constexpr double kRefillSeconds = 30 * 60;  // wall-clock wait for one heart
    static constexpr float kTickSeconds = 0.5f;        // scaled game time between countdown ticks

    static constexpr const char* kHeartCountKey = "HeartCount";
    static constexpr const char* kHeartTimerKey = "HeartTimer";
    static constexpr const char* kLastGameTimeKey = "LastGameTime";

    /// The stored count, 0..5 (a fresh install holds 5).
    static int StoredHearts();

protected:
    void Start() override;
    void Update() override;

private:
    void CacheObjects();
    void SetValues();
    void EvaluateTimer();
    void TimerCountDown();
    void ONHeartDecrease();
    void ShowRemaining();

    int _heartCount = kMaxHearts;
    engine::Ref<engine::Text> _heartCountLabel;
    engine::Ref<engine::Text> _heartTimerLabel;
    engine::DateTime _unlockTime;
    double _remainingTime = 0;  // seconds, now minus _unlockTime: negative while waiting
    const double _zeroTime = 0;
    bool _canCountDown = false;
    float _nextCheck = 0.0f;  // seconds of scaled game time
};

}  // namespace UI
