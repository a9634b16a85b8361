#include "platform/sdk/detail/RemoteConfigImpl.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <set>

#include "platform/sdk/PublishedFile.h"

namespace engine {

namespace fs = std::filesystem;
using detail::Published;
using Values = detail::ConfigValues;

namespace {

std::atomic<bool> g_updateSignal{false};
extern "C" void OnUpdateSignal(int) {
    g_updateSignal.store(true);
}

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

}  // namespace

bool RemoteConfig::Impl::NoteContent(const Published& p) {
    std::optional<std::string> content;
    if (p.kind == Published::Readable) content = p.content;
    if (contentKnown && content == lastContent) return false;
    contentKnown = true;
    lastContent = std::move(content);
    return true;
}

void RemoteConfig::Impl::TakeFetched(Values values, DateTime now) {
    fetched = std::move(values);
    fetchedPending = true;
    hasFetched = true;
    info.lastFetchStatus = LastFetchStatus::Success;
    info.lastFetchFailureReason = FetchFailureReason::Invalid;
    info.fetchTime = now;
}

std::optional<std::string> RemoteConfig::Impl::Fetch(std::chrono::milliseconds cacheExpiration) {
    const DateTime now = DateTime::Now();
    fs::path file;
    {
        std::lock_guard lock(mutex);
        if (hasFetched &&
            now.TotalSecondsSince(info.fetchTime) * 1000.0 < static_cast<double>(cacheExpiration.count())) {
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
        Log::Error(
            fmt::format("Remote config file {} cannot be read ({}); the fetch failed and the current values "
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

bool RemoteConfig::Impl::Activate() {
    std::lock_guard lock(mutex);
    if (!fetchedPending) return false;
    active = fetched;
    fetchedPending = false;
    return true;
}

bool RemoteConfig::Impl::CheckForUpdate(ConfigUpdateEventArgs& args) {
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

void RemoteConfig::Impl::UpdateLoop() {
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

void RemoteConfig::Impl::StopUpdates() {
    {
        std::lock_guard lock(mutex);
        stopUpdates = true;
    }
    updateWake.notify_all();
    if (updates.joinable()) updates.join();
    std::lock_guard lock(mutex);
    stopUpdates = false;
}

void RemoteConfig::Impl::Reset() {
    StopUpdates();
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return inFlight == 0; });
    source.clear();
    settings = {};
    defaults.clear();
    fetched.clear();
    active.clear();
    fetchedPending = hasFetched = false;
    info = {};
    lastAttempt.reset();
    contentKnown = false;
    lastContent.reset();
    listeners.clear();
    updateAsked = false;
    g_updateSignal.store(false);
}

void RemoteConfig::Impl::ListenForSignal(int signo) {
    struct sigaction action {};
    action.sa_handler = OnUpdateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signo, &action, nullptr);
}

}  // namespace engine
