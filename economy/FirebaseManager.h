#pragma once
// The game's static wrapper around the remote-configuration client: start-up behind two callback queues,
// fresh values afterwards (real-time updates and a cached fetch), and the economy numbers it converts.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/SdkApp.h"
#include "platform/tasks/Task.h"

class FirebaseManager {
public:
    FirebaseManager() = delete;

    using InitializedCallback = std::function<void(engine::DependencyStatus)>;
    using ActivateFetchedCallback = std::function<void()>;

    /// Runs callback with the dependency status once a check has completed (at once when one has).
    /// Every call before that starts a check of its own. Main thread.
    static void Initialize(InitializedCallback callback);
    /// Queues callback for the end of the start-up fetch-and-activate request. forceRefresh is not used.
    static void RemoteConfigActivateFetched(ActivateFetchedCallback callback, bool forceRefresh);
    /// The start-up completion: announces the fetch, then keeps the values fresh.
    static void SetMaxValues();
    static void EnableAutoFetch();
    /// The 6-hour cached fetch; finishes once its completion step has run on the main thread.
    static engine::Task<> FetchDataAsync();

    /// The economy numbers: the key's value saturated into 32 bits. A value below what makes sense for
    /// its key (negative coins, rewards or prices; a multiplier that does not raise prices) is refused
    /// with one log line, and the built-in default is used instead.
    static int GetStartingCoin();
    static float GetZombieReward();    // coins per killed zombie
    static float GetDistanceReward();  // coins per foot driven
    static int GetEngineBasePrice();
    static int GetHealthBasePrice();
    static int GetShieldBasePrice();
    static int GetGasBasePrice();
    static int GetWeaponBasePrice();
    static float GetPriceMultiplier();  // price growth per upgrade level

    /// Fetch diagnostics end here; the text is dropped.
    static void DebugLog(std::string_view s);
    /// An absent id clears the app-analytics user id.
    static void SetUserId(std::optional<std::string> id);

    /// Back to the state of a fresh process: queues empty, not initialised, update listeners removed.
    /// For tests; the client itself is reset separately.
    static void ResetState();

private:
    static void CallInitializedCallbacks();
    static void CallActivateFetchedCallbacks();
    static void ConfigUpdateListenerEventHandler(engine::RemoteConfig& sender,
                                                 const engine::ConfigUpdateEventArgs& args);
    static void FetchComplete(const engine::SdkTask<>& fetchTask);
    static std::int32_t GetValue(std::string_view key);

    inline static std::vector<InitializedCallback> initializedCallbacks;
    inline static std::vector<ActivateFetchedCallback> activateFetchCallbacks;
    inline static engine::DependencyStatus dependencyStatus{};
    inline static bool initialized = false;
    inline static std::vector<engine::RemoteConfig::ListenerId> listeners_;
    // The last remote value refused per key, so that a refusal is logged once.
    inline static std::map<std::string, std::int64_t, std::less<>> refused_;
};
