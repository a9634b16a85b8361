#include "platform/sdk/RemoteConfig.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/core/Log.h"
#include "platform/sdk/PublishedFile.h"
#include "platform/tasks/Dispatcher.h"

namespace engine {

namespace fs = std::filesystem;
using Values = std::map<std::string, ConfigValue::Data, std::less<>>;

// ---- values ----

namespace {

std::int64_t SaturatingTrunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(v));
}

std::optional<double> ParseReal(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

}  // namespace

std::int64_t ConfigValue::LongValue() const {
    struct V {
        std::int64_t operator()(std::monostate) const { return 0; }
        std::int64_t operator()(std::int64_t v) const { return v; }
        std::int64_t operator()(double v) const { return SaturatingTrunc(v); }
        std::int64_t operator()(bool v) const { return v ? 1 : 0; }
        std::int64_t operator()(const std::string& s) const {
            if (s.empty()) return 0;
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(s.c_str(), &end, 10);
            if (*end == '\0' && errno == 0) return v;
            auto real = ParseReal(s);
            return real ? SaturatingTrunc(*real) : 0;
        }
    };
    return std::visit(V{}, data_);
}

double ConfigValue::DoubleValue() const {
    struct V {
        double operator()(std::monostate) const { return 0; }
        double operator()(std::int64_t v) const { return static_cast<double>(v); }
        double operator()(double v) const { return v; }
        double operator()(bool v) const { return v ? 1 : 0; }
        double operator()(const std::string& s) const { return ParseReal(s).value_or(0.0); }
    };
    return std::visit(V{}, data_);
}

bool ConfigValue::BooleanValue() const {
    struct V {
        bool operator()(std::monostate) const { return false; }
        bool operator()(std::int64_t v) const { return v != 0; }
        bool operator()(double v) const { return v != 0; }
        bool operator()(bool v) const { return v; }
        bool operator()(const std::string& s) const {
            return s == "true" || s == "1" || s == "yes" || s == "on";
        }
    };
    return std::visit(V{}, data_);
}

std::string ConfigValue::StringValue() const {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, data_);
}

// ---- the published file ----

namespace {

std::atomic<bool> g_updateSignal{false};
extern "C" void OnUpdateSignal(int) {
    g_updateSignal.store(true);
}

struct Published {
    enum Kind { NoSource, Unreadable, Readable } kind = NoSource;
    std::string content;  // Readable
    std::string why;      // Unreadable
};

Published ReadPublished(const fs::path& file) {
    Published p;
    if (file.empty()) return p;
    PublishedBytes bytes = ReadPublishedFile(file);
    p.kind = bytes.ok ? Published::Readable : Published::Unreadable;
    p.content = std::move(bytes.content);
    p.why = std::move(bytes.why);
    return p;
}

/// The numbers of a published file; nullopt (after one log line) when the file is not a JSON object
/// within the limits. Keys whose value is not a number are left out, named with their kind in one line
/// of their own, so their defaults stay.
std::optional<Values> ParsePublished(const fs::path& file, const std::string& content) {
    PublishedValues parsed = ParsePublishedValues(content);
    if (!parsed.ok) {
        Log::Error(fmt::format(
            "Remote config file {} is not usable ({}); the fetch failed and the current values stay.",
            file.string(), parsed.why));
        return std::nullopt;
    }
    if (parsed.skippedCount == 1) {
        Log::Error(fmt::format("Remote config file {}: {} is {}, not a number; it keeps its default.",
                               file.string(), LoggableKey(parsed.skipped[0].key), parsed.skipped[0].kind));
    } else if (parsed.skippedCount > 1) {
        std::string list;
        for (const auto& s : parsed.skipped)
            list += (list.empty() ? "" : ", ") + fmt::format("{} ({})", LoggableKey(s.key), s.kind);
        if (parsed.skippedCount > parsed.skipped.size())
            list += fmt::format(" and {} more", parsed.skippedCount - parsed.skipped.size());
        Log::Error(fmt::format("Remote config file {}: {} keys are not numbers and keep their defaults: {}.",
                               file.string(), parsed.skippedCount, list));
    }
    Values values;
    for (auto& [key, number] : parsed.numbers)
        values.emplace(key, std::visit([](auto v) -> ConfigValue::Data { return v; }, number));
    return values;
}

ConfigValue::Data ToData(const RemoteConfig::Default& d) {
    return std::visit([](const auto& v) -> ConfigValue::Data { return v; }, d);
}

}  // namespace

// ---- the client ----

struct RemoteConfig::Impl {
    mutable std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;

    fs::path source;
    ConfigSettings settings;
    Values defaults, fetched, active;
    bool fetchedPending = false;  // fetched values not yet activated
    bool hasFetched = false;      // a successful fetch happened this run
    ConfigInfo info;
    std::optional<DateTime> lastAttempt;  // of a back-end fetch
    bool contentKnown = false;            // lastContent is what the file held at the last read
    std::optional<std::string> lastContent;

    std::vector<std::pair<ListenerId, UpdateListener>> listeners;
    ListenerId nextListener = 0;
    std::thread updates;
    bool stopUpdates = false;
    bool updateAsked = false;
    std::condition_variable updateWake;

    template <class T, class Body>
    SdkTask<T> Submit(Body body) {
        SdkTaskSource<T> src;
        SdkTask<T> task = src.GetTask();
        {
            std::lock_guard lock(mutex);
            ++inFlight;
        }
        WorkerPool::Run([this, src, body = std::move(body)]() mutable {
            // Whatever happens inside, the request completes: a caller waits for it.
            try {
                body(src);
            } catch (const std::exception& e) {
                Abandon(src, e.what());
            } catch (...) {
                Abandon(src, "an unknown failure");
            }
            {
                std::lock_guard lock(mutex);
                --inFlight;
            }
            idle.notify_all();
        });
        return task;
    }

    template <class T>
    void Abandon(SdkTaskSource<T>& src, const std::string& what) {
        {
            std::lock_guard lock(mutex);
            if (info.lastFetchStatus == LastFetchStatus::Pending) {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
            }
        }
        Log::Error("A remote-config request failed inside: " + what);
        src.SetError("the request failed: " + what);
    }

    // Records what the file held; false when it is the same as at the last read.
    bool NoteContent(const Published& p) {
        std::optional<std::string> content;
        if (p.kind == Published::Readable) content = p.content;
        if (contentKnown && content == lastContent) return false;
        contentKnown = true;
        lastContent = std::move(content);
        return true;
    }

    void TakeFetched(Values values, DateTime now) {
        fetched = std::move(values);
        fetchedPending = true;
        hasFetched = true;
        info.lastFetchStatus = LastFetchStatus::Success;
        info.lastFetchFailureReason = FetchFailureReason::Invalid;
        info.fetchTime = now;
    }

    /// Empty on success; otherwise why the fetch failed.
    std::optional<std::string> Fetch(std::chrono::milliseconds cacheExpiration) {
        const DateTime now = DateTime::Now();
        fs::path file;
        {
            std::lock_guard lock(mutex);
            if (hasFetched && now.TotalSecondsSince(info.fetchTime) * 1000.0 <
                                  static_cast<double>(cacheExpiration.count())) {
                info.lastFetchStatus = LastFetchStatus::Success;
                info.lastFetchFailureReason = FetchFailureReason::Invalid;
                return std::nullopt;
            }
            const double interval = static_cast<double>(settings.minimumFetchIntervalInMilliseconds);
            if (lastAttempt && now.TotalSecondsSince(*lastAttempt) * 1000.0 < interval) {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Throttled;
                info.throttledEndTime = lastAttempt->AddSeconds(interval / 1000.0);
                return "fetch throttled";
            }
            lastAttempt = now;
            info.lastFetchStatus = LastFetchStatus::Pending;
            file = source;
        }
        Published p = ReadPublished(file);
        std::optional<Values> values;
        if (p.kind == Published::Readable)
            values = ParsePublished(file, p.content);
        else if (p.kind == Published::Unreadable)
            Log::Error(fmt::format(
                "Remote config file {} cannot be read ({}); the fetch failed and the current values "
                "stay.",
                file.string(), p.why));

        std::lock_guard lock(mutex);
        NoteContent(p);
        if (values) {
            TakeFetched(std::move(*values), now);
            return std::nullopt;
        }
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
        return p.kind == Published::NoSource ? "no remote configuration is published"
                                             : "the published file is unusable";
    }

    bool Activate() {
        std::lock_guard lock(mutex);
        if (!fetchedPending) return false;
        active = fetched;
        fetchedPending = false;
        return true;
    }

    /// Reads the file after an update signal; true (with args) when listeners are to hear of it.
    bool CheckForUpdate(ConfigUpdateEventArgs& args) {
        fs::path file;
        {
            std::lock_guard lock(mutex);
            file = source;
        }
        if (file.empty()) return false;
        Published p = ReadPublished(file);
        {
            std::lock_guard lock(mutex);
            if (!NoteContent(p)) return false;
        }
        if (p.kind != Published::Readable) {
            Log::Error(fmt::format("Remote config file {} cannot be read ({}); the update is ignored.",
                                   file.string(), p.why));
            args.error = RemoteConfigError::ConfigUpdateNotFetched;
            return true;
        }
        std::optional<Values> values = ParsePublished(file, p.content);
        if (!values) {
            args.error = RemoteConfigError::ConfigUpdateMessageInvalid;
            return true;
        }
        std::lock_guard lock(mutex);
        std::set<std::string> changed;
        for (auto& [k, v] : *values)
            if (auto it = active.find(k); it == active.end() || it->second != v) changed.insert(k);
        for (auto& [k, v] : active)
            if (!values->count(k)) changed.insert(k);
        args.updatedKeys.assign(changed.begin(), changed.end());
        TakeFetched(std::move(*values), DateTime::Now());
        return true;
    }

    void UpdateLoop() {
        std::unique_lock lock(mutex);
        for (;;) {
            // A process signal can only set a flag, so the wait wakes now and then to look at it.
            updateWake.wait_for(lock, std::chrono::milliseconds(100),
                                [&] { return stopUpdates || updateAsked || g_updateSignal.load(); });
            if (stopUpdates) return;
            if (!updateAsked && !g_updateSignal.exchange(false)) continue;
            updateAsked = false;
            lock.unlock();
            // The thread outlives any one update: a failure ends that update only.
            try {
                ConfigUpdateEventArgs args;
                if (CheckForUpdate(args)) {
                    std::vector<UpdateListener> call;
                    {
                        std::lock_guard l(mutex);
                        for (auto& [id, fn] : listeners) call.push_back(fn);
                    }
                    for (auto& fn : call) fn(RemoteConfig::DefaultInstance(), args);
                }
            } catch (const std::exception& e) {
                Log::Error(std::string("A remote-config update failed: ") + e.what());
            } catch (...) {
                Log::Error("A remote-config update failed");
            }
            lock.lock();
        }
    }

    void StopUpdates() {
        {
            std::lock_guard lock(mutex);
            stopUpdates = true;
        }
        updateWake.notify_all();
        if (updates.joinable()) updates.join();
        std::lock_guard lock(mutex);
        stopUpdates = false;
    }
};

RemoteConfig::RemoteConfig() : impl_(std::make_unique<Impl>()) {}
RemoteConfig::~RemoteConfig() {
    impl_->StopUpdates();
}

RemoteConfig& RemoteConfig::DefaultInstance() {
    // Never destroyed: workers may still finish requests while the process exits.
    static RemoteConfig* instance = new RemoteConfig();
    return *instance;
}

void RemoteConfig::SetSourceFile(fs::path file) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->source == file) return;  // the same file: what was last read from it still stands
    impl_->source = std::move(file);
    impl_->contentKnown = false;
}

fs::path RemoteConfig::SourceFile() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->source;
}

SdkTask<> RemoteConfig::SetConfigSettingsAsync(ConfigSettings settings) {
    return impl_->Submit<std::monostate>([this, settings](SdkTaskSource<>& src) {
        {
            std::lock_guard lock(impl_->mutex);
            impl_->settings = settings;
        }
        src.SetResult();
    });
}

ConfigSettings RemoteConfig::Settings() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->settings;
}

SdkTask<> RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, Default>> defaults) {
    return impl_->Submit<std::monostate>([this, defaults = std::move(defaults)](SdkTaskSource<>& src) {
        {
            std::lock_guard lock(impl_->mutex);
            impl_->defaults.clear();
            for (auto& [k, v] : defaults) impl_->defaults[k] = ToData(v);
        }
        src.SetResult();
    });
}

SdkTask<bool> RemoteConfig::FetchAndActivateAsync() {
    return impl_->Submit<bool>([this](SdkTaskSource<bool>& src) {
        std::chrono::milliseconds fresh;
        {
            std::lock_guard lock(impl_->mutex);
            fresh = std::chrono::milliseconds(impl_->settings.minimumFetchIntervalInMilliseconds);
        }
        if (auto error = impl_->Fetch(fresh)) {
            src.SetError(*error, false);
            return;
        }
        src.SetResult(impl_->Activate());
    });
}

SdkTask<bool> RemoteConfig::ActivateAsync() {
    return impl_->Submit<bool>([this](SdkTaskSource<bool>& src) { src.SetResult(impl_->Activate()); });
}

SdkTask<> RemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    return impl_->Submit<std::monostate>([this, cacheExpiration](SdkTaskSource<>& src) {
        if (auto error = impl_->Fetch(cacheExpiration))
            src.SetError(*error);
        else
            src.SetResult();
    });
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->info;
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (auto it = impl_->active.find(key); it != impl_->active.end())
        return {it->second, ValueSource::RemoteValue};
    if (auto it = impl_->defaults.find(key); it != impl_->defaults.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

RemoteConfig::ListenerId RemoteConfig::AddOnConfigUpdateListener(UpdateListener listener) {
    std::lock_guard lock(impl_->mutex);
    ListenerId id = ++impl_->nextListener;
    impl_->listeners.emplace_back(id, std::move(listener));
    if (!impl_->updates.joinable()) impl_->updates = std::thread([this] { impl_->UpdateLoop(); });
    return id;
}

void RemoteConfig::RemoveOnConfigUpdateListener(ListenerId id) {
    std::lock_guard lock(impl_->mutex);
    std::erase_if(impl_->listeners, [id](const auto& entry) { return entry.first == id; });
}

void RemoteConfig::SignalUpdate() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->updateAsked = true;
    }
    impl_->updateWake.notify_all();
}

void RemoteConfig::ListenForUpdateSignal(int signo) {
    struct sigaction action {};
    action.sa_handler = OnUpdateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signo, &action, nullptr);
}

void RemoteConfig::Reset() {
    impl_->StopUpdates();
    std::unique_lock lock(impl_->mutex);
    impl_->idle.wait(lock, [&] { return impl_->inFlight == 0; });
    Impl& s = *impl_;
    s.source.clear();
    s.settings = {};
    s.defaults.clear();
    s.fetched.clear();
    s.active.clear();
    s.fetchedPending = s.hasFetched = false;
    s.info = {};
    s.lastAttempt.reset();
    s.contentKnown = false;
    s.lastContent.reset();
    s.listeners.clear();
    s.updateAsked = false;
    g_updateSignal.store(false);
}

}  // namespace engine
