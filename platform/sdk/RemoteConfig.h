#pragma once
// The remote-configuration client. Published values come from a JSON file (a flat object of key to
// number, named by --remote-config FILE); with no file every fetch fails and the defaults apply.
//
// Requests complete on a worker thread; update listeners run on the client's own update thread. A
// published file is re-read by the update thread when an update is signalled (SignalUpdate(), or the
// process signal installed by ListenForUpdateSignal()).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Time.h"
#include "platform/sdk/SdkTask.h"

namespace engine {

struct ConfigSettings {
    std::uint64_t fetchTimeoutInMilliseconds = 60000;  // 0: no limit
    /// Fetches within this long of the previous back-end fetch are throttled; also how long
    /// FetchAndActivateAsync counts fetched values as fresh.
    std::uint64_t minimumFetchIntervalInMilliseconds = 12 * 3600 * 1000;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };  // Invalid: the last fetch did not fail

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    DateTime throttledEndTime;  // local wall clock; meaningful after a throttled fetch
    DateTime fetchTime;         // local wall clock of the last successful fetch; 0 before any
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

/// A key's current value: the activated remote value, else the default, else a static zero.
class ConfigValue {
public:
    using Data = std::variant<std::monostate, std::int64_t, double, bool, std::string>;
    ConfigValue() = default;
    ConfigValue(Data data, ValueSource source) : data_(std::move(data)), source_(source) {}

    /// Integers as they are; real numbers truncated toward zero and saturated (25.0 reads 25); bools 0/1;
    /// text parsed as an integer, else 0.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    std::string StringValue() const;
    ValueSource Source() const { return source_; }

private:
    Data data_;
    ValueSource source_ = ValueSource::StaticValue;
};

enum class RemoteConfigError {
    None,
    Internal,
    ConfigUpdateStreamError,
    ConfigUpdateMessageInvalid,
    ConfigUpdateNotFetched,
    ConfigUpdateUnavailable,
};

struct ConfigUpdateEventArgs {
    RemoteConfigError error = RemoteConfigError::None;
    std::vector<std::string> updatedKeys;  // keys whose fetched value differs from the current one
};

class RemoteConfig {
public:
    using Default = std::variant<std::int64_t, double, bool, std::string>;
    using UpdateListener = std::function<void(RemoteConfig& sender, const ConfigUpdateEventArgs& args)>;
    using ListenerId = std::uint64_t;

    /// The one client of the process.
    static RemoteConfig& DefaultInstance();

    /// Where the published values are read; empty means nowhere.
    void SetSourceFile(std::filesystem::path file);
    std::filesystem::path SourceFile() const;

    SdkTask<> SetConfigSettingsAsync(ConfigSettings settings);
    ConfigSettings Settings() const;
    SdkTask<> SetDefaultsAsync(std::vector<std::pair<std::string, Default>> defaults);
    /// Fetches (fresh values within the minimum fetch interval count as fetched) and activates; completes
    /// whether the fetch worked or not, with true when new values became current.
    SdkTask<bool> FetchAndActivateAsync();
    /// Makes the most recently fetched values current; true when that changed anything.
    SdkTask<bool> ActivateAsync();
    /// Values fetched less than cacheExpiration ago count as fresh and are not fetched again. Faulted when
    /// the fetch failed or was throttled; Info() says which.
    SdkTask<> FetchAsync(std::chrono::milliseconds cacheExpiration);
    ConfigInfo Info() const;
    ConfigValue GetValue(std::string_view key) const;

    /// The first listener starts the update thread.
    ListenerId AddOnConfigUpdateListener(UpdateListener listener);
    void RemoveOnConfigUpdateListener(ListenerId id);
    /// Asks the update thread to look at the published file now. Any thread.
    void SignalUpdate();
    /// Makes the process signal `signo` (SIGHUP by default) signal an update.
    static void ListenForUpdateSignal(int signo = 1);

    /// Back to a new client: no source, settings, defaults, values or listeners. Waits for requests in
    /// flight and stops the update thread. For tests.
    void Reset();

    ~RemoteConfig();

private:
    RemoteConfig();
    struct Impl;  // the client's state and work: platform/sdk/detail/RemoteConfigImpl.h
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
