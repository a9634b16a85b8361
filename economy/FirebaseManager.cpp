#include "economy/FirebaseManager.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>

#include "core/EventManager.h"
#include "economy/Saturating.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppAnalytics.h"
#include "platform/tasks/Dispatcher.h"

using engine::RemoteConfig;

namespace {

RemoteConfig& Client() {
    return RemoteConfig::DefaultInstance();
}

// The remote keys in the order they are added, with their built-in defaults (remote values are whole
// numbers: tenths, thousandths, hundredths) and the least value that makes sense for each.
struct RemoteKey {
    const char* key;
    RemoteConfig::Default fallback;
    int minimum;
    const char* why;  // what a value below the minimum would do
};

const RemoteKey kKeys[] = {
    {"Starting_Coin", std::int64_t{20}, 0, "a new player's coins cannot be negative"},
    {"ZombieReward", std::int64_t{5}, 0, "a reward cannot take coins"},
    {"DistanceReward", 25.0, 0, "a reward cannot take coins"},
    {"HealthBasePrice", std::int64_t{60}, 0, "a negative price would pay the buyer"},
    {"ShieldBasePrice", std::int64_t{50}, 0, "a negative price would pay the buyer"},
    {"GasBasePrice", std::int64_t{40}, 0, "a negative price would pay the buyer"},
    {"EngineBasePrice", std::int64_t{30}, 0, "a negative price would pay the buyer"},
    {"WeaponBasePrice", std::int64_t{70}, 0, "a negative price would pay the buyer"},
    {"CostMultiplier", std::int64_t{175}, 101, "prices must rise from one level to the next"},
};

std::vector<std::pair<std::string, RemoteConfig::Default>> DefaultsTable() {
    std::vector<std::pair<std::string, RemoteConfig::Default>> table;
    for (const RemoteKey& k : kKeys) table.emplace_back(k.key, k.fallback);
    return table;
}

const RemoteKey* FindKey(std::string_view key) {
    for (const RemoteKey& k : kKeys)
        if (key == k.key) return &k;
    return nullptr;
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
    (void)Client().SetConfigSettingsAsync(
        {.fetchTimeoutInMilliseconds = 0, .minimumFetchIntervalInMilliseconds = 5000});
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
    listeners_.push_back(
        Client().AddOnConfigUpdateListener(&FirebaseManager::ConfigUpdateListenerEventHandler));
}

void FirebaseManager::ConfigUpdateListenerEventHandler(RemoteConfig& sender,
                                                       const engine::ConfigUpdateEventArgs& args) {
    // On the client's own thread: only ask the client.
    if (args.error != engine::RemoteConfigError::None) return;
    (void)sender.ActivateAsync();
}

engine::Task<> FirebaseManager::FetchDataAsync() {
    engine::MainThreadDispatcher::Attach();
    engine::TaskCompletionSource<> done;
    engine::Task<> task = done.GetTask();
    Client()
        .FetchAsync(std::chrono::hours(6))
        .ContinueWithOnMainThread([done](const engine::SdkTask<>& fetch) mutable {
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
                DebugLog(fmt::format("Remote data loaded and ready (last fetch time {0}).",
                                     info.fetchTime.ToIso8601()));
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

void FirebaseManager::DebugLog(std::string_view s) {
    (void)s;
}

void FirebaseManager::SetUserId(std::optional<std::string> id) {
    engine::AppAnalytics::SetUserId(std::move(id));
}

std::int32_t FirebaseManager::GetValue(std::string_view key) {
    // Saturated into 32 bits, never cut to its low bits: 2^31 coins are the most there can be, not -2^31.
    const engine::ConfigValue v = Client().GetValue(key);
    const std::int64_t raw = v.LongValue();
    const int value = economy::SaturateToInt(raw);
    const RemoteKey* k = FindKey(key);
    if (!k) return value;
    const int fallback = std::holds_alternative<double>(k->fallback)
                             ? static_cast<int>(std::get<double>(k->fallback))
                             : economy::SaturateToInt(std::get<std::int64_t>(k->fallback));
    // Before the defaults reach the client (start-up not run) the key has no value at all: the game's own.
    if (v.Source() == engine::ValueSource::StaticValue) return fallback;
    if (value >= k->minimum) return value;
    // One line per refused value, not per read: the getters run whenever a panel or a price is made.
    auto [it, fresh] = refused_.try_emplace(std::string(key), raw);
    if (fresh || it->second != raw) {
        it->second = raw;
        engine::Log::Error(fmt::format("Remote value {} of \"{}\" refused ({}); the built-in {} is used.",
                                       raw, key, k->why, fallback));
    }
    return fallback;
}

int FirebaseManager::GetStartingCoin() {
    return GetValue("Starting_Coin");
}
float FirebaseManager::GetZombieReward() {
    return static_cast<float>(GetValue("ZombieReward")) / 10.0f;
}
float FirebaseManager::GetDistanceReward() {
    return static_cast<float>(GetValue("DistanceReward")) / 1000.0f;
}
int FirebaseManager::GetEngineBasePrice() {
    return GetValue("EngineBasePrice");
}
int FirebaseManager::GetHealthBasePrice() {
    return GetValue("HealthBasePrice");
}
int FirebaseManager::GetShieldBasePrice() {
    return GetValue("ShieldBasePrice");
}
int FirebaseManager::GetGasBasePrice() {
    return GetValue("GasBasePrice");
}
int FirebaseManager::GetWeaponBasePrice() {
    return GetValue("WeaponBasePrice");
}
float FirebaseManager::GetPriceMultiplier() {
    return static_cast<float>(GetValue("CostMultiplier")) / 100.0f;
}

void FirebaseManager::ResetState() {
    for (auto id : listeners_) Client().RemoveOnConfigUpdateListener(id);
    listeners_.clear();
    initializedCallbacks.clear();
    activateFetchCallbacks.clear();
    dependencyStatus = {};
    initialized = false;
    refused_.clear();
}
