#pragma once
// Reports the player's progress through a level to the three analytics back ends (app analytics, game
// analytics, the publisher) and keeps the per-level history the reports need: the last level played,
// an attempt counter per level and a first-completion flag per level. Sits in every level scene.

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"

class AnalyticsTracking final : public engine::Component {
public:
    static constexpr const char* kLastLevelKey = "LastLevel";    // preference store: the level last started
    static constexpr const char* kAttemptKey = "Attempt_00{0}";  // save store: the next start's attempt
    static constexpr const char* kFirstCompleteKey = "FirstComplete_00{0}";  // preference store: ever won

    int levelIndex() const { return _levelIndex; }
    int attemptCount() const { return _attemptCount; }

protected:
    void Start() override;

private:
    void RegisterEvents();
    void ONLevelEnd(bool isSuccess);
    void OnLevelComplete();
    void OnLevelReload();
    void OnOutOfGas();
    void OnOutOfLife();
    /// The four reports of a failed run, named by `eventFormat` ("OutOfGas_Level00{0}").
    void ReportFailure(const char* eventFormat);
    /// The app event with the level parameter.
    void LogLevelEvent(const std::string& name) const;

    std::int32_t _levelIndex = 0;
    std::int32_t _attemptCount = 0;
};
