#pragma once
// Internals of platform/tasks/Task.h: the shared state of a task, the promise base that links every
// suspended frame into its runtime's registry, and the awaiters.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tasks/Cancellation.h"

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

class TaskRunner;
struct PromiseBase;

struct TaskStateBase {
    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr error;
    bool canceled = false;  // error is an OperationCanceledException
    bool observed = false;  // an await, a Result() or Forget() took the outcome
    bool forgotten = false;
    bool abandoned = false;  // the frame was destroyed before it finished
    struct Waiter {
        std::coroutine_handle<> handle;
        PromiseBase* task;  // set for task frames: destroyed rather than resumed once they cannot go on
    };
    /// Awaiters in await order. Nearly every task has one, so the first few are kept inline.
    class WaiterList {
    public:
        bool empty() const { return size() == 0; }
        std::size_t size() const { return spilled_ ? spill_.size() : count_; }
        Waiter& operator[](std::size_t i) { return spilled_ ? spill_[i] : fixed_[i]; }
        Waiter& front() { return (*this)[0]; }
        Waiter& back() { return (*this)[size() - 1]; }
        void push_back(const Waiter& w) {
            if (!spilled_ && count_ < kFixed) {
                fixed_[count_++] = w;
                return;
            }
            if (!spilled_) {
                spill_.assign(fixed_, fixed_ + count_);
                spilled_ = true;
            }
            spill_.push_back(w);
        }
        void pop_back() { erase(size() - 1); }
        void erase(std::size_t i) {
            if (spilled_) {
                spill_.erase(spill_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
            for (std::size_t k = i + 1; k < count_; ++k) fixed_[k - 1] = fixed_[k];
            --count_;
        }

    private:
        static constexpr std::size_t kFixed = 2;
        Waiter fixed_[kFixed]{};
        std::size_t count_ = 0;
        bool spilled_ = false;  // more than kFixed were waiting at once: spill_ holds them all
        std::vector<Waiter> spill_;
    };
    WaiterList waiters;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    bool done() const { return status != TaskStatus::Pending; }
    void SetError(std::exception_ptr e);
    /// Fixes the status from the outcome and reports a forgotten fault.
    void Complete();
    /// Resumes the waiters in await order but the last, which is returned (noop if none).
    std::coroutine_handle<> ResumeWaiters();
    void RemoveWaiter(std::coroutine_handle<> h);
    /// The frame is gone for good: drop foreign waiters, destroy task waiters.
    void Abandon();
    void Observe() { observed = true; }
    void Forget();

    static void CompleteAndResume(std::shared_ptr<TaskStateBase> st);
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

struct PromiseBase {
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase();

    /// Links the frame into the current runtime's registry.
    void Attach(std::coroutine_handle<> self, std::shared_ptr<TaskStateBase> state);
    void unhandled_exception() noexcept { state_->SetError(std::current_exception()); }
    /// A task that is a member of an object (or takes one as its first argument) ends quietly at its
    /// next resumption once that object is destroyed.
    void SetOwnerIfObject(const Object* owner) { ownerLife_ = owner->life(); }
    // Not an object (or a lambda, whose type is still incomplete in its own body).
    void SetOwnerIfObject(const volatile void*) {}
    bool OwnerGone() const {
        return ownerLife_ && ownerLife_->target.load(std::memory_order_acquire) == nullptr;
    }
    /// The handle given to foreign awaiters of an owned task: it checks the owner before resuming us.
    std::coroutine_handle<> Relay();

    std::shared_ptr<TaskStateBase> state_;
    std::coroutine_handle<> self_;
    std::shared_ptr<Life> ownerLife_;
    std::coroutine_handle<> relay_;
    bool destroying_ = false;
    TaskRunner* registry_ = nullptr;
    PromiseBase* prev_ = nullptr;
    PromiseBase* next_ = nullptr;
};

template <class A>
decltype(auto) GetAwaiter(A&& a) {
    if constexpr (requires { std::forward<A>(a).operator co_await(); })
        return std::forward<A>(a).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(a)); })
        return operator co_await(std::forward<A>(a));
    else
        return std::forward<A>(a);
}

/// Wraps an awaiter that is not a task (a motion's end, ...). `Aw` may be a reference: the awaited
/// object then lives in the awaiting expression, which spans the suspension.
template <class Aw>
struct ForeignAwaiter {
    Aw aw;
    PromiseBase* promise;
    bool await_ready() { return aw.await_ready(); }
    template <class P>
    auto await_suspend(std::coroutine_handle<P> h) {
        std::coroutine_handle<> target = promise->ownerLife_ ? promise->Relay() : std::coroutine_handle<>(h);
        return aw.await_suspend(target);
    }
    decltype(auto) await_resume() { return aw.await_resume(); }
};

/// Destroys the finished frame, then wakes its waiters (symmetric transfer to the last one).
std::coroutine_handle<> FinishFrame(PromiseBase& promise) noexcept;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        return FinishFrame(h.promise());
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromise;
template <class T>
class TaskPromiseCommon;
template <class T>
struct IsTask : std::false_type {};

/// The value of a default-constructed (finished) task.
template <class T>
T EmptyResult() {
    if constexpr (std::is_void_v<T>)
        return;
    else if constexpr (std::is_default_constructible_v<T>)
        return T{};
    else
        throw std::logic_error("An empty task has no value");
}

template <class T>
T TakeResult(TaskState<T>& st) {
    st.Observe();
    if (st.error) std::rethrow_exception(st.error);
    if constexpr (!std::is_void_v<T>) {
        if constexpr (std::is_copy_constructible_v<T>)
            return *st.value;
        else
            return std::move(*st.value);
    }
}

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> st) : st_(std::move(st)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (waiting_) st_->RemoveWaiter(waiting_);
    }
    bool await_ready() const noexcept { return !st_ || st_->done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        waiting_ = h;
        PromiseBase* task = nullptr;
        if constexpr (std::is_base_of_v<PromiseBase, P>) task = &h.promise();
        st_->waiters.push_back({h, task});
    }
    T await_resume() {
        waiting_ = {};
        if (!st_) return EmptyResult<T>();
        return TakeResult(*st_);
    }

private:
    std::shared_ptr<TaskState<T>> st_;
    std::coroutine_handle<> waiting_;
};

}  // namespace detail

}  // namespace engine
