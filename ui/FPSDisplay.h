#pragma once
// A frame-rate read-out: the mean of the per-frame rates over each interval, with two decimals.

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace UI {

/// Sits on an object with a Text.
class FPSDisplay final : public engine::Component {
public:
    /// Seconds of scaled game time between read-outs.
    float updateInterval = 0.5f;

    /// The last read-out's rate.
    float CurrentFPS() const { return currentFPS; }
    /// Never computed: always 0.
    float FPSMedian() const { return 0.0f; }
    float FPSAverage() const { return 0.0f; }

protected:
    void Start() override;
    void Update() override;

private:
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    float currentFPS = 0.0f;
    engine::Ref<engine::Text> uguiText;
};

}  // namespace UI
