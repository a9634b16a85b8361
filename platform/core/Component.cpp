#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"
#include "platform/core/detail/Scheduled.h"

namespace engine {

Component::Component() = default;
Component::Component(const Component& other) : Object(), enabled_(other.enabled_) {
    name_ = other.name_;
}
Component::~Component() {
    for (auto& r : routines_) r->Stop();
}

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_) return;
    auto& rt = detail::RuntimeAccess::Of(Runtime::Current());
    if (value)
        rt.EnableComponent(this);
    else
        rt.DisableComponent(this);
}

// ---- scheduled calls ----

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    auto entry = std::allocate_shared<detail::Scheduled>(detail::BlockAllocator<detail::Scheduled>());
    entry->name = std::string(name);
    entry->fn = std::move(fn);
    entry->owner = this;
    std::erase_if(scheduled_, [](const auto& s) { return s->done || s->cancelled; });
    scheduled_.push_back(entry);
    entry->due = static_cast<double>(Time::time()) + delay;
    detail::RuntimeAccess::Of(Runtime::Current()).Schedule(entry);
}

void Component::CancelInvoke(std::string_view name) {
    for (auto& s : scheduled_)
        if (s->name == name) s->cancelled = true;
    std::erase_if(scheduled_, [](const auto& s) { return s->cancelled || s->done; });
}

void Component::CancelInvoke() {
    for (auto& s : scheduled_) s->cancelled = true;
    scheduled_.clear();
}

bool Component::IsInvoking(std::string_view name) const {
    for (auto& s : scheduled_)
        if (s->name == name && !s->cancelled && !s->done) return true;
    return false;
}

// ---- routines ----

void detail::RoutineState::Stop() {
    if (stopped || finished) {
        stopped = true;
        if (!running && handle) {
            handle.destroy();
            handle = {};
        }
        return;
    }
    stopped = true;
    if (!running && handle) {
        handle.destroy();
        handle = {};
    }
}

void detail::RoutineState::Resume() {
    if (stopped || finished || !handle || !owner) return;
    running = true;
    handle.resume();
    running = false;
    if ((stopped || finished) && handle) {
        handle.destroy();
        handle = {};
    }
}

detail::RoutineState::~RoutineState() {
    if (handle && !running) handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) const {
    Runtime& runtime = Runtime::Current();
    auto& rt = detail::RuntimeAccess::Of(runtime);
    auto* st = promise->state;
    if (!st || st->stopped || !st->owner) return;  // stopped while running: Resume frees the frame
    std::shared_ptr<detail::RoutineState> shared = st->shared_from_this();
    const Runtime::Clock& clock = runtime.clock();
    int next = clock.frameCount + 1;
    switch (kind) {
        case 0:
            rt.ScheduleRoutine(shared, -Mathf::Infinity, next);
            break;
        case 1:
            rt.ScheduleRoutine(shared, clock.time + static_cast<double>(seconds), next);
            break;
        default:
            shared->predicate = std::move(predicate);
            rt.ScheduleRoutine(shared, -Mathf::Infinity, next);
            break;
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    std::weak_ptr<detail::RoutineState> w = other.state_;
    return {this, 0.0f, 3, [w] {
                auto s = w.lock();
                return !s || s->finished || s->stopped;
            }};
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (gameObject_ ? gameObject_->name() : std::string()) + "' is inactive!");
        return {};
    }
    auto h = routine.release();
    auto state = std::allocate_shared<detail::RoutineState>(detail::BlockAllocator<detail::RoutineState>());
    state->handle = h;
    state->owner = this;
    h.promise().state = state.get();
    std::erase_if(routines_, [](const auto& r) { return r->finished || r->stopped; });
    routines_.push_back(state);
    state->Resume();
    return RoutineHandle(state);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (auto s = handle.state_.lock()) {
        if (s->owner.raw() != this) return;
        s->Stop();
    }
}

void Component::StopAllCoroutines() {
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& r : list) r->Stop();
}

}  // namespace engine
