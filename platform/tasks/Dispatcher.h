#pragma once
// Hand-over between threads: work posted to the main thread from anywhere, and a small worker pool.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/tasks/Task.h"

namespace engine {

/// Runs posted work on the main thread, at the MainThreadQueue stage of the next frame, in post order.
/// The queue belongs to the process, not to a runtime: a post never touches the engine, so posting
/// while the runtime is torn down is safe; work still queued when a runtime is torn down is dropped.
class MainThreadDispatcher {
public:
    /// Any thread.
    static void Post(std::function<void()> work);
    /// Main thread: makes the current runtime drain the queue (done by the task runner as well).
    static void Attach();
    /// True on the thread that attached the dispatcher last.
    static bool IsMainThread();
};

/// A few threads running jobs in submission order. Destruction runs the jobs still queued, then joins.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Any thread. An exception from a job goes to the engine log.
    void Submit(std::function<void()> job);
    int threadCount() const { return static_cast<int>(threads_.size()); }
    /// Waits until no job is queued or running, at most `timeout`; false when the pool was still busy.
    /// Any thread but the pool's own.
    bool WaitIdle(std::chrono::milliseconds timeout);

    /// The process-wide pool (joined at exit).
    static WorkerPool& Shared();
    static void Run(std::function<void()> job) { Shared().Submit(std::move(job)); }

private:
    void Work();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

/// Runs `work` on the shared pool; the task finishes on the main thread (MainThreadQueue stage) with its
/// result or exception. Main thread only.
template <class F, class R = std::invoke_result_t<F&>>
Task<R> RunOnWorker(F work) {
    MainThreadDispatcher::Attach();
    TaskCompletionSource<R> tcs;
    Task<R> task = tcs.GetTask();
    WorkerPool::Run([work = std::move(work), tcs = std::move(tcs)]() mutable {
        // Only the main thread touches the task; the worker hands everything over in one closure.
        std::function<void()> finish;
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                finish = [tcs = std::move(tcs)]() mutable { tcs.TrySetResult(); };
            } else {
                R value = work();
                finish = [tcs = std::move(tcs), value = std::move(value)]() mutable {
                    tcs.TrySetResult(std::move(value));
                };
            }
        } catch (...) {
            finish = [tcs = std::move(tcs), e = std::current_exception()]() mutable {
                tcs.TrySetException(e);
            };
        }
        MainThreadDispatcher::Post(std::move(finish));
    });
    return task;
}

}  // namespace engine
