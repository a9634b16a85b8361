#pragma once
// Async tasks on the frame loop (C++20 coroutines), main thread only.
//
// A function returning Task<T> runs at once, inside its caller, up to its first wait on something
// unfinished; awaiting a finished task goes on without a break. Waits resume at the front of the
// update stage (Stage::TaskRunner). Tasks belong to no object: they live until they finish or the
// runtime is torn down, which destroys every suspended task frame.
//
// A task can await any standard awaiter. A foreign awaiter that will never resume the handle it was
// given may destroy() it instead: the task is then abandoned quietly, and so is every task awaiting
// it, so no frame is leaked.

#include <coroutine>
#include <exception>
#include <functional>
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
    bool canceled = false;   // error is an OperationCanceledException
    bool observed = false;   // an await, a Result() or Forget() took the outcome
    bool forgotten = false;
    bool abandoned = false;  // the frame was destroyed before it finished
    struct Waiter {
        std::coroutine_handle<> handle;
        PromiseBase* task;  // set for task frames: destroyed rather than resumed once they cannot go on
    };
    std::vector<Waiter> waiters;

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
    bool OwnerGone() const { return ownerLife_ && ownerLife_->target.load(std::memory_order_acquire) == nullptr; }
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
        if (!st_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                return T{};
        }
        return TakeResult(*st_);
    }

private:
    std::shared_ptr<TaskState<T>> st_;
    std::coroutine_handle<> waiting_;
};

}  // namespace detail

template <class T>
class TaskCompletionSource;

/// A running or finished async operation. Copies share the same operation. A default-constructed task
/// is already finished (with a default value).
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;

    TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Succeeded; }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }

    /// The value, or rethrows the task's exception. Throws std::logic_error while still pending.
    T Result() const {
        if (!state_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                return T{};
        }
        if (!state_->done()) throw std::logic_error("Task has not finished");
        return detail::TakeResult(*state_);
    }

    /// Nobody will await this task: a cancellation ends it silently, any other exception goes to the
    /// engine log as an error.
    void Forget() const {
        if (state_) state_->Forget();
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(state_); }

private:
    friend class detail::TaskPromiseCommon<T>;
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> st) : state_(std::move(st)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
struct IsTask<Task<T>> : std::true_type {};

template <class T>
class TaskPromiseCommon : public PromiseBase {
public:
    Task<T> get_return_object() {
        auto st = std::make_shared<TaskState<T>>();
        typed_ = st.get();
        Attach(std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this)), st);
        return Task<T>(std::move(st));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }

    template <class A>
    auto await_transform(A&& a) {
        if constexpr (IsTask<std::remove_cvref_t<A>>::value)
            return std::forward<A>(a).operator co_await();
        else
            return ForeignAwaiter<decltype(GetAwaiter(std::forward<A>(a)))>{GetAwaiter(std::forward<A>(a)), this};
    }

protected:
    TaskState<T>* typed_ = nullptr;
};

template <class T>
class TaskPromise : public TaskPromiseCommon<T> {
public:
    TaskPromise() = default;
    template <class Self, class... Args>
    explicit TaskPromise(Self& self, Args&...) {
        this->SetOwnerIfObject(std::addressof(self));
    }
    template <class U>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& v) {
        this->typed_->value.emplace(std::forward<U>(v));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseCommon<void> {
public:
    TaskPromise() = default;
    template <class Self, class... Args>
    explicit TaskPromise(Self& self, Args&...) {
        this->SetOwnerIfObject(std::addressof(self));
    }
    void return_void() noexcept {}
};

}  // namespace detail

/// Completes a task by hand (from a callback, a worker hand-over, ...). Main thread only.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (state_->done()) return false;
        state_->value.emplace(std::move(value));
        detail::TaskStateBase::CompleteAndResume(state_);
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (state_->done()) return false;
        detail::TaskStateBase::CompleteAndResume(state_);
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (state_->done()) return false;
        state_->SetError(std::move(e));
        detail::TaskStateBase::CompleteAndResume(state_);
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

/// Frame-loop waits. Each starts counting when it is created, not when it is awaited.
class Tasks {
public:
    /// Resumes at the next task-runner pass: this frame if asked before the update stage, else the next.
    static Task<> Yield(CancellationToken token = {});
    /// Resumes at the first task-runner pass of a later frame.
    static Task<> NextFrame(CancellationToken token = {});
    /// Waits `milliseconds` of scaled game time [Limit: >= 0], counted from the frame after this one;
    /// always at least one frame. Frozen at time scale 0.
    static Task<> Delay(int milliseconds, CancellationToken token = {});
    /// The same with the length in seconds of scaled game time.
    static Task<> DelaySeconds(float seconds, CancellationToken token = {});
    /// Resumes at the first task-runner pass (never at once) in which the predicate holds.
    static Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

    static Task<> CompletedTask() { return {}; }
    static Task<> FromCanceled();
    template <class T>
    static Task<T> FromResult(T value) {
        TaskCompletionSource<T> tcs;
        tcs.TrySetResult(std::move(value));
        return tcs.GetTask();
    }
};

}  // namespace engine
