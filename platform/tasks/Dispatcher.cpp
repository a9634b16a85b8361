#include "platform/tasks/Dispatcher.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {

struct PostQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};

// Never destroyed: pool threads may still post while the process exits.
PostQueue& Queue() {
    static PostQueue* queue = new PostQueue;
    return *queue;
}

std::atomic<std::thread::id> g_mainThread{};

void ReportJobError(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(where) + e.what());
    } catch (...) {
        Log::Error(std::string(where) + "unknown exception");
    }
}

/// Drains the process-wide queue at the MainThreadQueue stage of the runtime it belongs to.
class DispatchPump final : public Subsystem {
public:
    DispatchPump() {
        g_mainThread.store(std::this_thread::get_id());
        Runtime::Current().AddHook(Stage::MainThreadQueue, [] { Drain(); });
    }
    ~DispatchPump() override {
        // Work meant for this runtime must not run in the next one. Closures are destroyed outside the
        // lock, since their destructors may post.
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(Queue().mutex);
            dropped.swap(Queue().items);
        }
    }

    static void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(Queue().mutex);
            batch.swap(Queue().items);
        }
        // Work posted while this batch runs waits for the next frame.
        for (auto& work : batch) {
            try {
                work();
            } catch (...) {
                ReportJobError("Posted work failed: ");
            }
        }
    }
};

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(Queue().mutex);
    Queue().items.push_back(std::move(work));
}

void MainThreadDispatcher::Attach() {
    Runtime::Current().Get<DispatchPump>();
}

bool MainThreadDispatcher::IsMainThread() {
    return g_mainThread.load() == std::this_thread::get_id();
}

// ---------------------------------------------------------------------------------------------

WorkerPool::WorkerPool(int threads) {
    Queue();  // constructed first, so it outlives any pool
    threads = std::max(threads, 1);
    threads_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        try {
            job();
        } catch (...) {
            ReportJobError("Worker job failed: ");
        }
        job = nullptr;  // its captures go before the pool counts as idle
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

bool WorkerPool::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && running_ == 0; });
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u)));
    return pool;
}

}  // namespace engine
