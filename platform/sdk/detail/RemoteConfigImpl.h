#pragma once
// The remote-configuration client's state and work behind RemoteConfig, which only locks and hands on:
// requests run on the worker pool, update checks on the client's own thread. Only platform/sdk includes
// this.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/tasks/Dispatcher.h"

namespace engine {

namespace detail {

using ConfigValues = std::map<std::string, ConfigValue::Data, std::less<>>;

/// What one read of the published file found.
struct Published {
    enum Kind { NoSource, Unreadable, Readable } kind = NoSource;
    std::string content;  // Readable
    std::string why;      // Unreadable
};

}  // namespace detail

struct RemoteConfig::Impl {
    using Values = detail::ConfigValues;
    using Published = detail::Published;

    mutable std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;

    std::filesystem::path source;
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
    bool NoteContent(const Published& p);
    void TakeFetched(Values values, DateTime now);
    /// Empty on success; otherwise why the fetch failed.
    std::optional<std::string> Fetch(std::chrono::milliseconds cacheExpiration);
    bool Activate();
    /// Reads the file after an update signal; true (with args) when listeners are to hear of it.
    bool CheckForUpdate(ConfigUpdateEventArgs& args);
    void UpdateLoop();
    void StopUpdates();
    /// Back to a new client, once the requests in flight are done and the update thread has stopped.
    void Reset();
    /// Makes the process signal `signo` ask the update thread to look at the file.
    static void ListenForSignal(int signo);
};

}  // namespace engine
