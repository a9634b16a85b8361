#include "economy/FirebaseManager.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>

#include "core/EventManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppAnalytics.h"
#include "platform/tasks/Dispatcher.h"

using engine::RemoteConfig;

namespace {

RemoteConfig& Client() { return RemoteConfig::DefaultInstance(); }

// In the order the keys are added; remote values are whole numbers (tenths, thousandths, hundredths).
std::vector<std::pair<std::string, RemoteConfig::Default>> DefaultsTable() {
    return {
        {"Starting_Coin", std::int64_t{20}},   {"ZombieReward", std::int64_t{5}},
        {"DistanceReward", 25.0},              {"HealthBasePrice", std::int64_t{60}},
        {"ShieldBasePrice", std::int64_t{50}}, {"GasBasePrice", std::int64_t{40}},
        {"EngineBasePrice", std::int64_t{30}}, {"WeaponBasePrice", std::int64_t{70}},
        {"CostMultiplier", std::int64_t{175}},
    };
}

}  // namespace

void FirebaseManager::Initialize(InitializedCallback callback) {
    engine::MainThreadDispatcher::Attach();
    if (initialized) {
        callback(dependencyStatus);
        return;
    }
    initializedCallbacks.push_back(std::move(callback));
    engine::SdkApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [](const engine::SdkTask<engine::DependencyStatus>& check) {
            // A failed check still ends the wait: start-up needs the queued callbacks to run once.
            dependencyStatus = check.Result();
            initialized = true;
            CallInitializedCallbacks();
        });
}

void FirebaseManager::CallInitializedCallbacks() {
    // By index: a callback may queue more while the list runs.
    for (std::size_t i = 0; i < initializedCallbacks.size(); ++i) {
        auto callback = initializedCallbacks[i];
        callback(dependencyStatus);
    }
    initializedCallbacks.clear();
}

void FirebaseManager::RemoteConfigActivateFetched(ActivateFetchedCallback callback, bool forceRefresh) {
    (void)forceRefresh;
    (void)Client().SetConfigSettingsAsync({.fetchTimeoutInMilliseconds = 0, .minimumFetchIntervalInMilliseconds = 5000});
    activateFetchCallbacks.push_back(std::move(callback));
    auto defaults = DefaultsTable();
    Initialize([defaults = std::move(defaults)](engine::DependencyStatus) {
        Client().SetDefaultsAsync(defaults).ContinueWith([](const engine::SdkTask<>&) {
            // On a thread-pool thread: only ask the client, and hand the end to the main thread.
            Client().FetchAndActivateAsync().ContinueWithOnMainThread(
                [](const engine::SdkTask<bool>&) { CallActivateFetchedCallbacks(); });
        });
    });
}

void FirebaseManager::CallActivateFetchedCallbacks() {
    engine::Log::Info("ActivateFetchedCallbacks called");
    for (std::size_t i = 0; i < activateFetchCallbacks.size(); ++i) {
        auto callback = activateFetchCallbacks[i];
        callback();
    }
    activateFetchCallbacks.clear();
}

void FirebaseManager::SetMaxValues() {
    engine::Log::Info("Remote Config fetch completed");
    Managers::EventManager::Instance()->OnONRemoteConfigFetchComplete();
    EnableAutoFetch();
    FetchDataAsync().Forget();
}

void FirebaseManager::EnableAutoFetch() {
    listeners_.push_back(Client().AddOnConfigUpdateListener(&FirebaseManager::ConfigUpdateListenerEventHandler));
}

void FirebaseManager::ConfigUpdateListenerEventHandler(RemoteConfig& sender, const engine::ConfigUpdateEventArgs& args) {
    // On the client's own thread: only ask the client.
    if (args.error != engine::RemoteConfigError::None) return;
    (void)sender.ActivateAsync();
}

engine::Task<> FirebaseManager::FetchDataAsync() {
    engine::MainThreadDispatcher::Attach();
    engine::TaskCompletionSource<> done;
    engine::Task<> task = done.GetTask();
    Client().FetchAsync(std::chrono::hours(6)).ContinueWithOnMainThread([done](const engine::SdkTask<>& fetch) mutable {
        FetchComplete(fetch);
        done.TrySetResult();
    });
    return task;
}

void FirebaseManager::FetchComplete(const engine::SdkTask<>& fetchTask) {
    (void)fetchTask;  // the outcome is read from the fetch information
    const engine::ConfigInfo info = Client().Info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Success:
            Client().ActivateAsync().ContinueWithOnMainThread([info](const engine::SdkTask<bool>&) {
                DebugLog(fmt::format("Remote data loaded and ready (last fetch time {0}).", info.fetchTime.ToIso8601()));
            });
            break;
        case engine::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case engine::FetchFailureReason::Throttled:
                    DebugLog("Fetch throttled until " + info.throttledEndTime.ToIso8601());
                    break;
                case engine::FetchFailureReason::Error:
                    DebugLog("Fetch failed for unknown reason");
                    break;
                default:
                    break;
            }
            break;
        case engine::LastFetchStatus::Pending:
            DebugLog("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseManager::DebugLog(std::string_view s) { (void)s; }

void FirebaseManager::SetUserId(std::optional<std::string> id) { engine::AppAnalytics::SetUserId(std::move(id)); }

std::int32_t FirebaseManager::GetValue(std::string_view key) {
    // Only the low 32 bits of the 64-bit value count.
    return static_cast<std::int32_t>(Client().GetValue(key).LongValue());
}

int FirebaseManager::GetStartingCoin() { return GetValue("Starting_Coin"); }
float FirebaseManager::GetZombieReward() { return static_cast<float>(GetValue("ZombieReward")) / 10.0f; }
float FirebaseManager::GetDistanceReward() { return static_cast<float>(GetValue("DistanceReward")) / 1000.0f; }
int FirebaseManager::GetEngineBasePrice() { return GetValue("EngineBasePrice"); }
int FirebaseManager::GetHealthBasePrice() { return GetValue("HealthBasePrice"); }
int FirebaseManager::GetShieldBasePrice() { return GetValue("ShieldBasePrice"); }
int FirebaseManager::GetGasBasePrice() { return GetValue("GasBasePrice"); }
int FirebaseManager::GetWeaponBasePrice() { return GetValue("WeaponBasePrice"); }
float FirebaseManager::GetPriceMultiplier() { return static_cast<float>(GetValue("CostMultiplier")) / 100.0f; }

void FirebaseManager::ResetState() {
    for (auto id : listeners_) Client().RemoveOnConfigUpdateListener(id);
    listeners_.clear();
    initializedCallbacks.clear();
    activateFetchCallbacks.clear();
    dependencyStatus = {};
    initialized = false;
}
