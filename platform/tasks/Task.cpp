#include "platform/tasks/Task.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tasks/Dispatcher.h"

namespace engine {
namespace detail {

namespace {

void ReportFault(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Error(std::string("Unhandled exception in a task: ") + ex.what());
    } catch (...) {
        Log::Error("Unhandled exception in a task");
    }
}

}  // namespace

/// Owns every suspended task frame of one runtime and runs the frame-loop waits at Stage::TaskRunner.
class TaskRunner final : public Subsystem {
public:
    TaskRunner() : rt_(Runtime::Current()) {
        // Posts from other threads arrive through the same runtime's MainThreadQueue stage.
        MainThreadDispatcher::Attach();
        rt_.AddHook(Stage::TaskRunner, [this] { Pass(); });
        // Room for the waits of a busy level, so that starting one in play allocates nothing.
        yields_.reserve(kRoom);
        yieldsRun_.reserve(kRoom);
        waits_.reserve(kRoom);
        spare_.reserve(kRoom);
    }

    ~TaskRunner() override {
        // Frames first: their awaiters unhook themselves from the waits below.
        while (head_) head_->self_.destroy();
        yields_.clear();
        waits_.clear();
        spare_.clear();
    }

    static TaskRunner& Current() { return Runtime::Current().Get<TaskRunner>(); }

    void Link(PromiseBase* p) {
        p->registry_ = this;
        p->prev_ = nullptr;
        p->next_ = head_;
        if (head_) head_->prev_ = p;
        head_ = p;
    }
    void Unlink(PromiseBase* p) {
        if (p->prev_)
            p->prev_->next_ = p->next_;
        else
            head_ = p->next_;
        if (p->next_) p->next_->prev_ = p->prev_;
        p->prev_ = p->next_ = nullptr;
        p->registry_ = nullptr;
    }

    enum class Kind { NextFrame, Delay, Until };
    struct Wait {
        Kind kind = Kind::NextFrame;
        TaskCompletionSource<void> tcs;
        CancellationToken token;
        int frame = 0;         // frame counter when created
        float elapsed = 0.0f;  // seconds of scaled time summed so far
        float length = 0.0f;   // seconds
        std::function<bool()> predicate;
        bool finished = false;
        static void* operator new(std::size_t bytes) { return TakeBlock(bytes); }
        static void operator delete(void* wait, std::size_t bytes) noexcept { GiveBlock(wait, bytes); }
    };
    struct YieldEntry {
        TaskCompletionSource<void> tcs;
        CancellationToken token;
    };

    Task<> AddYield(CancellationToken token) {
        YieldEntry y{{}, std::move(token)};
        Task<> t = y.tcs.GetTask();
        yields_.push_back(std::move(y));
        return t;
    }

    Task<> AddWait(Wait w) {
        w.frame = rt_.clock().frameCount;
        Task<> t = w.tcs.GetTask();
        std::unique_ptr<Wait> slot;
        if (spare_.empty()) {
            slot = std::make_unique<Wait>(std::move(w));
        } else {
            slot = std::move(spare_.back());
            spare_.pop_back();
            *slot = std::move(w);
        }
        waits_.push_back(std::move(slot));
        return t;
    }

private:
    void Pass() {
        // Yields asked for while this pass runs go to the next one.
        yieldsRun_.swap(yields_);
        for (auto& y : yieldsRun_) {
            if (y.token.IsCancellationRequested())
                y.tcs.TrySetCanceled();
            else
                y.tcs.TrySetResult();
        }
        yieldsRun_.clear();  // keeps its capacity for the next pass
        // Waits created during this pass are first looked at in the next one. Each wait has a place of its
        // own, so a reference to it stays good while continuations append to the list.
        const std::size_t count = waits_.size();
        for (std::size_t i = 0; i < count; ++i) Step(*waits_[i]);
        // Finished waits go back to the spares, keeping the order of the rest.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < waits_.size(); ++i) {
            if (waits_[i]->finished) {
                waits_[i]->token = {};  // its completion source already went in Finish
                spare_.push_back(std::move(waits_[i]));
            } else {
                if (kept != i) waits_[kept] = std::move(waits_[i]);
                ++kept;
            }
        }
        waits_.resize(kept);
    }

    void Step(Wait& w) {
        if (w.finished) return;
        if (w.token.IsCancellationRequested()) {
            Finish(w, std::make_exception_ptr(OperationCanceledException()));
            return;
        }
        switch (w.kind) {
            case Kind::NextFrame:
                if (rt_.clock().frameCount == w.frame) return;
                break;
            case Kind::Delay:
                if (rt_.clock().frameCount == w.frame) return;  // the creation frame does not count
                w.elapsed += rt_.clock().deltaTime;
                if (w.elapsed < w.length) return;
                break;
            case Kind::Until:
                try {
                    if (!w.predicate()) return;
                } catch (...) {
                    Finish(w, std::current_exception());
                    return;
                }
                break;
        }
        Finish(w, nullptr);
    }

    void Finish(Wait& w, std::exception_ptr error) {
        w.finished = true;
        w.predicate = nullptr;
        TaskCompletionSource<void> tcs = std::move(w.tcs);
        if (error)
            tcs.TrySetException(std::move(error));
        else
            tcs.TrySetResult();
    }

    static constexpr std::size_t kRoom = 64;
    Runtime& rt_;
    PromiseBase* head_ = nullptr;
    std::vector<YieldEntry> yields_, yieldsRun_;
    std::vector<std::unique_ptr<Wait>> waits_;
    std::vector<std::unique_ptr<Wait>> spare_;  // finished waits, reused by the next ones
};

// ---------------------------------------------------------------------------------------------
// Task state

TaskStateBase::~TaskStateBase() {
    if (status == TaskStatus::Faulted && !observed) ReportFault(error);
}

void TaskStateBase::SetError(std::exception_ptr e) {
    error = std::move(e);
    canceled = false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        canceled = true;
    } catch (...) {
    }
}

void TaskStateBase::Complete() {
    status = !error ? TaskStatus::Succeeded : canceled ? TaskStatus::Canceled : TaskStatus::Faulted;
    if (status == TaskStatus::Faulted && forgotten) ReportFault(error);
}

std::coroutine_handle<> TaskStateBase::ResumeWaiters() {
    // One at a time: a resumed waiter may end another waiter's frame, which then leaves the list.
    while (!waiters.empty()) {
        Waiter w = waiters.front();
        waiters.erase(0);
        if (w.task && w.task->OwnerGone()) {
            w.handle.destroy();
            continue;
        }
        if (waiters.empty()) return w.handle;
        w.handle.resume();
    }
    return std::noop_coroutine();
}

void TaskStateBase::CompleteAndResume(std::shared_ptr<TaskStateBase> st) {
    st->Complete();
    st->ResumeWaiters().resume();
}

void TaskStateBase::RemoveWaiter(std::coroutine_handle<> h) {
    for (std::size_t i = 0; i < waiters.size(); ++i)
        if (waiters[i].handle == h) {
            waiters.erase(i);
            return;
        }
}

void TaskStateBase::Abandon() {
    abandoned = true;
    while (!waiters.empty()) {
        Waiter w = waiters.back();
        waiters.pop_back();
        if (w.task) w.handle.destroy();
    }
}

void TaskStateBase::Forget() {
    forgotten = true;
    observed = true;
    if (status == TaskStatus::Faulted) ReportFault(error);
}

// ---------------------------------------------------------------------------------------------
// Frames

void PromiseBase::Attach(std::coroutine_handle<> self, std::shared_ptr<TaskStateBase> state) {
    self_ = self;
    state_ = std::move(state);
    TaskRunner::Current().Link(this);
}

namespace {

/// A tiny coroutine that foreign awaiters of an owned task resume instead of the task: it resumes the
/// task while its owner lives and destroys it otherwise. Destroying the relay destroys the task.
struct RelayFrame {
    struct promise_type {
        PromiseBase* task;
        explicit promise_type(PromiseBase* t) : task(t) {}
        ~promise_type() {
            if (task->destroying_) return;
            task->relay_ = {};
            task->self_.destroy();
        }
        RelayFrame get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

struct Forward {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RelayFrame::promise_type> h) const noexcept {
        PromiseBase* task = h.promise().task;
        if (!task->OwnerGone()) return task->self_;
        task->self_.destroy();  // and this relay with it
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

RelayFrame RunRelay(PromiseBase*) {
    for (;;) co_await Forward{};
}

}  // namespace

std::coroutine_handle<> PromiseBase::Relay() {
    if (!relay_) relay_ = RunRelay(this).handle;
    return relay_;
}

PromiseBase::~PromiseBase() {
    destroying_ = true;
    if (relay_) relay_.destroy();
    if (registry_) registry_->Unlink(this);
    if (state_ && !state_->done()) state_->Abandon();
}

std::coroutine_handle<> FinishFrame(PromiseBase& promise) noexcept {
    std::shared_ptr<TaskStateBase> st = promise.state_;
    std::coroutine_handle<> self = promise.self_;
    st->Complete();
    self.destroy();  // the promise is gone from here on
    return st->ResumeWaiters();
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Waits

namespace {
Task<> Canceled() {
    TaskCompletionSource<void> tcs;
    tcs.TrySetCanceled();
    return tcs.GetTask();
}
}  // namespace

Task<> Tasks::FromCanceled() {
    return Canceled();
}

Task<> Tasks::Yield(CancellationToken token) {
    if (token.IsCancellationRequested()) return Canceled();
    return detail::TaskRunner::Current().AddYield(std::move(token));
}

Task<> Tasks::NextFrame(CancellationToken token) {
    if (token.IsCancellationRequested()) return Canceled();
    detail::TaskRunner::Wait w;
    w.kind = detail::TaskRunner::Kind::NextFrame;
    w.token = std::move(token);
    return detail::TaskRunner::Current().AddWait(std::move(w));
}

Task<> Tasks::Delay(int milliseconds, CancellationToken token) {
    if (milliseconds < 0) throw std::invalid_argument("Delay must not be negative");
    return DelaySeconds(static_cast<float>(milliseconds) / 1000.0f, std::move(token));
}

Task<> Tasks::DelaySeconds(float seconds, CancellationToken token) {
    if (!(seconds >= 0.0f)) throw std::invalid_argument("Delay must not be negative");
    if (token.IsCancellationRequested()) return Canceled();
    detail::TaskRunner::Wait w;
    w.kind = detail::TaskRunner::Kind::Delay;
    w.token = std::move(token);
    w.length = seconds;
    return detail::TaskRunner::Current().AddWait(std::move(w));
}

Task<> Tasks::WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    if (token.IsCancellationRequested()) return Canceled();
    detail::TaskRunner::Wait w;
    w.kind = detail::TaskRunner::Kind::Until;
    w.token = std::move(token);
    w.predicate = std::move(predicate);
    return detail::TaskRunner::Current().AddWait(std::move(w));
}

}  // namespace engine
