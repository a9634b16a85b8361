#pragma once
// The loading scene's start-up chain: the publisher SDK, then the social-platform SDK beside remote
// configuration, then (once the start-up fetch is done) the zombie pool and the last played level, loaded
// in the background with a percentage label and a fill bar. No step has a time-out: each waits for the
// report of the one before.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Widgets.h"

namespace Managers {

class LoadingManager final : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    /// The level opened when "LastLevel" names no level of the build (a first run among them).
    static constexpr int kFirstLevelIndex = 1;
    static constexpr float kFirebaseDelay = 0.5f;   // seconds of scaled game time after the publisher SDK
    static constexpr float kPoolBuildDelay = 1.0f;  // seconds of scaled game time before the pool is built
    static constexpr float kActivationProgress = 0.9f;

    // Scene data.
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Image> _loadingBar;  // fill 0..1
    /// Objects of the loading scene held inactive until remote configuration has been activated, so that
    /// the persistent managers on them (prices, the starting coins) read the fetched values when created.
    std::vector<engine::Ref<engine::GameObject>> activateAfterRemoteConfig;

    /// The completion of FirebaseManager::Initialize: queues the start-up fetch with SetMaxValues.
    void SetFirebaseInitialised();

    /// "Loading... 45%" for a progress of 0.45 (whole percent points, halves to even).
    static std::string ProgressLabel(float progress);

protected:
    void Awake() override;

private:
    void ONMarlowInitialized();
    void InitFacebook();
    void InitCallback();
    void InitFirebase();
    void ONRemoteConfigFetchComplete();
    engine::Routine LoadingRoutine();

    std::function<void()> _fetchAndActivate;
    std::optional<std::string> _userId;  // never set: the user id stays absent
};

}  // namespace Managers
