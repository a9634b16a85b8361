#pragma once
// The game-analytics SDK: progression events (a status and a level name) and design events (a name).
// The local back end records each call in the shared analytics file (AnalyticsLog).

#include <string>
#include <vector>

namespace engine {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };

/// Outcomes of the tracking-authorisation request, in the order the listener hears them named.
class IGameAnalyticsATTListener {
public:
    virtual ~IGameAnalyticsATTListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01);
    static void NewDesignEvent(const std::string& eventName);
    /// Asks the user; the listener hears one outcome on the main thread.
    static void RequestTrackingAuthorization(IGameAnalyticsATTListener* listener);

    /// Every call of the current run, one readable line each ("design Upgrade_Engine",
    /// "progression Start Level1"), for tests. Cleared by ResetForTests and by a new run.
    static const std::vector<std::string>& RecordedCalls();
    static void ResetForTests();
};

}  // namespace engine
