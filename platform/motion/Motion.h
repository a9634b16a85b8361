#pragma once
// The allocation-free motion library: a float or a Vector3 moved from a start to an end value over a
// duration, with an ease, an optional start delay and loops, written into a setter or a transform property.
//
//   MotionHandle h = Motion::Create(Vector3::zero(), Vector3::one(), 0.35f)
//                        .WithEase(Ease::OutBack).WithDelay(0.5f).BindToLocalScale(panel);
//   co_await h;  // resumes when the motion completes, or silently when it is cancelled by its handle
//
// Timing (all in seconds of scaled game time, or of unscaled time with WithUnscaledTime):
// - Every motion updates once per frame at Stage::MotionRunner, before any component's Update. Its clock
//   adds that frame's delta, so a motion bound after the runner ran this frame first writes in the next
//   frame, already one frame's delta in; one bound before the runner (a physics step, a task continuation)
//   advances by this frame's whole delta. Time scale 0 freezes every motion but the unscaled ones.
// - Nothing is written at bind time or during the start delay, which applies once, before the first pass.
// - A finite motion completes in the update where its clock reaches delay + duration x loops: it writes the
//   final value (the end value; a Yoyo with an even loop count ends on the start value), runs its completion
//   callback, then resumes whoever awaits it.
//
// Lifetime:
// - Cancel leaves the value where the last update put it and resumes awaiters silently.
// - StopAll discards every motion without callbacks. Coroutines that await one of them can never resume,
//   so their frames are destroyed (see MotionAwaiter). Old handles read inactive; a handle never aliases
//   a later motion.
// - A motion bound to a transform, or to a setter with an owner, ends quietly the first time it finds its
//   target destroyed, like a stop-all of that one motion.
// - Slots are preallocated and reused: binding a setter whose captures fit std::function's inline buffer
//   (up to two pointers, trivially copyable) and every update allocate nothing. An ended motion's slot is
//   released at the next update, so setters and callbacks may cancel, complete or stop motions, their own
//   included.
// Main thread only.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/motion/Ease.h"

namespace engine {

/// How a looping motion starts its next pass: from the start value again, or back the way it came.
enum class LoopType { Restart, Yoyo };

class MotionAwaiter;

/// Names one motion. Copies name the same motion; a default handle names none.
class MotionHandle {
public:
    MotionHandle() = default;

    /// True while the motion is delayed or playing; false after completion, cancel or stop-all.
    bool IsActive() const;
    /// Stops the motion where it stands: cancel callback, then awaiters resume. Logs and does nothing
    /// when the handle is not active.
    void Cancel() const;
    /// Writes the final value at once, then completion callback and awaiters. Refused with a log for
    /// infinite motions and inactive handles.
    void Complete() const;

    MotionAwaiter operator co_await() const;
    MotionAwaiter ToAwaiter() const;

    bool operator==(const MotionHandle&) const = default;

private:
    friend class MotionAwaiter;
    friend class MotionRunner;
    MotionHandle(std::uint32_t index, std::uint64_t serial) : index_(index), serial_(serial) {}
    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0;  // 0: no motion; otherwise unique for the whole process
};

/// The awaiter of a motion, for any coroutine type that accepts standard awaiters.
/// Resumes on completion or on cancel by handle, from inside that update or call. Awaiting an inactive
/// motion continues at once. When the motion is discarded (stop-all, destroyed target) the coroutine can
/// never resume, so its frame is destroyed here: the coroutine type must allow that (tasks do, and then
/// abandon every task awaiting them). A frame destroyed by its owner while waiting leaves the motion.
class MotionAwaiter {
public:
    explicit MotionAwaiter(MotionHandle handle) : handle_(handle) {}
    MotionAwaiter(MotionAwaiter&& other) noexcept;  // only before suspension
    MotionAwaiter(const MotionAwaiter&) = delete;
    MotionAwaiter& operator=(const MotionAwaiter&) = delete;
    MotionAwaiter& operator=(MotionAwaiter&&) = delete;
    ~MotionAwaiter();  // a frame destroyed while waiting leaves the motion's list

    bool await_ready() const noexcept { return !handle_.IsActive(); }
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}

private:
    friend class MotionRunner;
    MotionHandle handle_;
    std::coroutine_handle<> frame_;
    MotionAwaiter* prev_ = nullptr;
    MotionAwaiter* next_ = nullptr;
    bool linked_ = false;
};

namespace detail {
enum class MotionTarget : std::uint8_t { None, Float, Vector, Position, LocalPosition, LocalScale };

struct MotionSettings {
    Vector3 from, to;
    float duration = 0;  // seconds of one pass
    float delay = 0;     // seconds before the first pass
    int loops = 1;       // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool unscaled = false;  // the clock adds unscaled frame time
    std::function<void()> onComplete, onCancel;
};

struct MotionBinding {
    MotionTarget kind = MotionTarget::None;
    Ref<Object> owner;  // when set, the motion ends once it is destroyed
    Transform* transform = nullptr;
    std::function<void(float)> setFloat;
    std::function<void(Vector3)> setVector;
};

MotionHandle ScheduleMotion(MotionSettings&& settings, MotionBinding&& binding);
}  // namespace detail

/// Settings of one motion, then one Bind call that schedules it. T is float or Vector3.
template <class T>
class MotionBuilder {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector3>,
                  "motions move a float or a Vector3");

public:
    MotionBuilder(T from, T to, float duration) {
        if constexpr (std::is_same_v<T, float>) {
            s_.from = {from, 0, 0};
            s_.to = {to, 0, 0};
        } else {
            s_.from = from;
            s_.to = to;
        }
        s_.duration = duration;
    }

    MotionBuilder& WithEase(Ease ease) {
        s_.ease = ease;
        return *this;
    }
    /// Seconds before the first pass; nothing is written until then.
    MotionBuilder& WithDelay(float seconds) {
        s_.delay = seconds;
        return *this;
    }
    /// Number of passes [-1: for ever; 0 counts as 1].
    MotionBuilder& WithLoops(int count, LoopType type = LoopType::Restart) {
        s_.loops = count;
        s_.loopType = type;
        return *this;
    }
    /// Runs on unscaled time (the frame's real interval, capped as game time is), so a time scale of 0
    /// does not hold it: for what must move while the game is paused.
    MotionBuilder& WithUnscaledTime() {
        s_.unscaled = true;
        return *this;
    }
    MotionBuilder& WithOnComplete(std::function<void()> fn) {
        s_.onComplete = std::move(fn);
        return *this;
    }
    MotionBuilder& WithOnCancel(std::function<void()> fn) {
        s_.onCancel = std::move(fn);
        return *this;
    }

    /// Writes every value into setter(T).
    template <class F>
    requires std::invocable<F&, T> MotionHandle Bind(F&& setter) {
        return Bind(nullptr, std::forward<F>(setter));
    }
    /// As Bind(setter), but the motion ends quietly once `owner` is destroyed (the setter is not called).
    template <class F>
    requires std::invocable<F&, T> MotionHandle Bind(const Object* owner, F&& setter) {
        detail::MotionBinding b;
        b.owner = const_cast<Object*>(owner);
        if constexpr (std::is_same_v<T, float>) {
            b.kind = detail::MotionTarget::Float;
            b.setFloat = std::forward<F>(setter);
        } else {
            b.kind = detail::MotionTarget::Vector;
            b.setVector = std::forward<F>(setter);
        }
        return Schedule(std::move(b));
    }
    /// Runs the clock, callbacks and awaiters without writing anything.
    MotionHandle RunWithoutBinding() { return Schedule({}); }

    MotionHandle BindToPosition(Transform* t) requires std::is_same_v<T, Vector3> {
        return BindTransform(detail::MotionTarget::Position, t);
    }
    MotionHandle BindToLocalPosition(Transform* t) requires std::is_same_v<T, Vector3> {
        return BindTransform(detail::MotionTarget::LocalPosition, t);
    }
    MotionHandle BindToLocalScale(Transform* t) requires std::is_same_v<T, Vector3> {
        return BindTransform(detail::MotionTarget::LocalScale, t);
    }
    /// Writes x and y into a UI rectangle's anchored position (any type with
    /// `set_anchoredPosition(Vector2)`); ends with the rectangle when it is an engine object.
    template <class Rect>
    MotionHandle BindToAnchoredPosition(Rect* rect) requires std::is_same_v<T, Vector3> {
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, Rect>) owner = rect;
        return Bind(owner, [rect](Vector3 v) { rect->set_anchoredPosition(Vector2{v.x, v.y}); });
    }

private:
    MotionHandle BindTransform(detail::MotionTarget kind, Transform* t) {
        detail::MotionBinding b;
        b.kind = kind;
        b.owner = t;
        b.transform = t;
        return Schedule(std::move(b));
    }
    MotionHandle Schedule(detail::MotionBinding&& b) {
        return detail::ScheduleMotion(std::move(s_), std::move(b));
    }
    detail::MotionSettings s_;
};

class Motion {
public:
    /// A motion from `from` to `to` over `duration` seconds per pass (linear, one pass, no delay).
    static MotionBuilder<float> Create(float from, float to, float duration) { return {from, to, duration}; }
    static MotionBuilder<Vector3> Create(Vector3 from, Vector3 to, float duration) {
        return {from, to, duration};
    }

    /// Discards every motion without callbacks; their awaiters never resume (frames destroyed).
    static void StopAll();
    /// Motions delayed or playing.
    static int ActiveCount();
    /// Motion slots allocated so far (grows by blocks, never shrinks).
    static int Capacity();
};

}  // namespace engine
