#pragma once
// The outcome of an SDK request, completed once on whatever thread the SDK finishes it (a worker or the
// SDK's own thread). Continue on the main thread explicitly with ContinueWithOnMainThread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/tasks/Dispatcher.h"

namespace engine {

template <class T = std::monostate>
class SdkTaskSource;

/// Copies share one request. Any thread may read or continue it.
template <class T = std::monostate>
class SdkTask {
public:
    using Continuation = std::function<void(const SdkTask&)>;

    bool IsCompleted() const {
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }
    /// Completed with an error (then Error() says why and Result() is the default value).
    bool IsFaulted() const {
        std::lock_guard lock(state_->mutex);
        return state_->done && state_->error.has_value();
    }
    std::string Error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error.value_or(std::string());
    }
    T Result() const {
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }

    /// Runs `fn` on the thread that completes the request, or at once here if it has completed.
    void ContinueWith(Continuation fn) const {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->done) {
                state_->continuations.push_back(std::move(fn));
                return;
            }
        }
        fn(*this);
    }
    /// Runs `fn` on the main thread (MainThreadQueue stage) after completion; never in place.
    void ContinueWithOnMainThread(Continuation fn) const {
        ContinueWith(
            [fn = std::move(fn)](const SdkTask& t) { MainThreadDispatcher::Post([fn, t] { fn(t); }); });
    }
    /// Blocks the calling thread until completion or the timeout; true when completed. For tests and tools.
    bool Wait(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(state_->mutex);
        return state_->cv.wait_for(lock, timeout, [&] { return state_->done; });
    }

private:
    friend class SdkTaskSource<T>;
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        T value{};
        std::optional<std::string> error;
        std::vector<Continuation> continuations;
    };
    SdkTask() : state_(std::make_shared<State>()) {}
    std::shared_ptr<State> state_;
};

/// The SDK side of a request.
template <class T>
class SdkTaskSource {
public:
    SdkTask<T> GetTask() const { return task_; }
    void SetResult(T value = T{}) { Finish(std::move(value), std::nullopt); }
    void SetError(std::string error, T value = T{}) { Finish(std::move(value), std::move(error)); }

private:
    void Finish(T value, std::optional<std::string> error) {
        std::vector<typename SdkTask<T>::Continuation> run;
        {
            auto& st = *task_.state_;
            std::lock_guard lock(st.mutex);
            if (st.done) return;
            st.done = true;
            st.value = std::move(value);
            st.error = std::move(error);
            run.swap(st.continuations);
            st.cv.notify_all();
        }
        for (auto& fn : run) fn(task_);
    }
    SdkTask<T> task_;
};

}  // namespace engine
