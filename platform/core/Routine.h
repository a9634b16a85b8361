#pragma once
// Frame-loop routines of a component (C++20 coroutines). A routine body returns `Routine` and waits with
// `co_await NextFrame{}` or `co_await WaitForSeconds{t}`; it is started with Component::StartCoroutine,
// which runs its first step at once. Deactivating the owner's object stops it; disabling the component
// does not.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Jobs.h"
#include "platform/core/Object.h"

namespace engine {

class Component;

/// Resume after the next frame's updates.
struct NextFrame {};
/// Resume in the first frame at least `seconds` of scaled game time after this frame.
struct WaitForSeconds {
    float seconds;
};
/// Resume in the first frame (after this one) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};

namespace detail {
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Ref<Component> owner;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    std::function<bool()> predicate;  // set while waiting on a condition
    void Stop();
    void Resume();
    ~RoutineState();
};
}  // namespace detail

class RoutineHandle;

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        // A strike or a death starts one every few frames: frames come from recycled blocks, not the heap.
        static void* operator new(std::size_t bytes) { return detail::TakeBlock(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            detail::GiveBlock(frame, bytes);
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            if (state) state->finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            promise_type* promise;
            float seconds;
            int kind;                                 // 0 next frame, 1 seconds, 2 predicate, 3 other routine
            mutable std::function<bool()> predicate;  // handed to the routine's state when it suspends
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const;
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame) { return {this, 0.0f, 0, {}}; }
        Awaiter await_transform(WaitForSeconds w) { return {this, w.seconds, 1, {}}; }
        Awaiter await_transform(WaitUntil w) { return {this, 0.0f, 2, std::move(w.predicate)}; }
        Awaiter await_transform(const RoutineHandle& other);
    };

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

private:
    friend class Component;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    std::coroutine_handle<promise_type> h_;
};

/// Identifies a started routine; stopping through it ends the routine for good.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return !state_.expired(); }
    /// True while the routine has neither finished nor been stopped.
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }

private:
    friend class Component;
    friend struct Routine::promise_type;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace engine
