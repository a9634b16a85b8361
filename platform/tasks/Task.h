#pragma once
// Async tasks on the frame loop (C++20 coroutines), main thread only.
//
// A function returning Task<T> runs at once, inside its caller, up to its first wait on something
// unfinished; awaiting a finished task goes on without a break. Waits resume at the front of the
// update stage (Stage::TaskRunner). Tasks live until they finish or the runtime is torn down, which
// destroys every suspended task frame. Deactivating an object does not stop its tasks; but a task that
// is a member function of an object (or takes one as its first argument) ends quietly, its frame
// destroyed, at its first resumption after that object is destroyed.
//
// A task can await any standard awaiter (await_suspend taking std::coroutine_handle<>). Contract for
// such an awaiter: resume the handle when done; if it will never be resumed, destroy() it (the task
// and every task awaiting it then end quietly) or drop it (freed with the runtime); and if the awaiter
// object itself is destroyed while it still holds the handle, forget the handle, since the frame the
// awaiter lives in is being destroyed.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/core/Jobs.h"
#include "platform/core/Object.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/detail/TaskState.h"

namespace engine {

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
        if (!state_) return detail::EmptyResult<T>();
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
    // Frames come and go every frame (a countdown awaiting the next frame): recycled blocks.
    static void* operator new(std::size_t bytes) { return TakeBlock(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { GiveBlock(frame, bytes); }

    Task<T> get_return_object() {
        auto st = std::allocate_shared<TaskState<T>>(BlockAllocator<TaskState<T>>{});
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
            return ForeignAwaiter<decltype(GetAwaiter(std::forward<A>(a)))>{GetAwaiter(std::forward<A>(a)),
                                                                            this};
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
    void return_value(T v) { this->typed_->value.emplace(std::move(v)); }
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
    TaskCompletionSource()
        : state_(std::allocate_shared<detail::TaskState<T>>(detail::BlockAllocator<detail::TaskState<T>>{})) {
    }
    Task<T> GetTask() const { return Task<T>(state_); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (state_->done()) return false;
        state_->value.emplace(std::move(value));
        detail::TaskStateBase::CompleteAndResume(state_);
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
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
    /// Resumes at the first task-runner pass (never at once) in which the predicate holds. GCC 12 destroys
    /// a temporary that holds resources twice when it is converted inside a co_await expression: a
    /// predicate capturing more than `this` or references must be named before the co_await.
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
