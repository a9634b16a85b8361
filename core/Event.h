#pragma once
// One typed event of the hub: handlers bound to an operation and an object, kept in an immutable list.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tasks/Dispatcher.h"

namespace Managers {

class EventManager;

namespace detail {
template <class M>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> { using type = C; };
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) noexcept> { using type = C; };
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const> { using type = const C; };
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> { using type = const C; };
}  // namespace detail

/// An operation bound to an object: a thunk made per operation and the target pointer, two words.
/// Two handlers are equal when they are the same operation on the same object.
template <class... Args>
class Delegate {
public:
    using Thunk = void (*)(const void* target, Args... args);

    Delegate() = default;

    template <auto Method>
    static Delegate Bind(typename detail::MemberClass<decltype(Method)>::type* target) {
        using C = typename detail::MemberClass<decltype(Method)>::type;
        return Delegate(
            [](const void* t, Args... args) {
                std::invoke(Method, static_cast<C*>(const_cast<void*>(t)), static_cast<Args>(args)...);
            },
            target);
    }

    template <auto Function>
    static Delegate Bind() {
        return Delegate([](const void*, Args... args) { std::invoke(Function, static_cast<Args>(args)...); },
                        nullptr);
    }

    void operator()(Args... args) const { thunk_(target_, static_cast<Args>(args)...); }
    bool operator==(const Delegate&) const = default;
    const void* target() const { return target_; }

private:
    Delegate(Thunk thunk, const void* target) : thunk_(thunk), target_(target) {}
    Thunk thunk_ = nullptr;
    const void* target_ = nullptr;
};

/// A subscription: the delegate and, for engine objects, the liveness block of its target, so that a
/// handler whose component is gone is skipped at raise (its memory may already be reused).
template <class... Args>
struct Handler {
    Delegate<Args...> call;
    std::shared_ptr<engine::detail::Life> life;  // empty for plain objects and free functions

    template <auto Method, class T>
    static Handler Of(T* target) {
        using C = typename detail::MemberClass<decltype(Method)>::type;
        Handler h{Delegate<Args...>::template Bind<Method>(static_cast<C*>(target)), nullptr};
        if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<T>>)
            if (target) h.life = static_cast<const engine::Object*>(target)->life();
        return h;
    }
    template <auto Function>
    static Handler Of() {
        return Handler{Delegate<Args...>::template Bind<Function>(), nullptr};
    }

    bool alive() const { return !life || life->target.load(std::memory_order_acquire) != nullptr; }
    /// Same operation on the same object (a new object at a reused address is another object).
    bool operator==(const Handler& o) const { return call == o.call && life == o.life; }
};

/// Base of every event so that the hub can empty them all in one loop.
class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    virtual void Clear() = 0;
    virtual std::size_t Count() const = 0;

protected:
    ~EventBase() = default;
};

/// A multicast event: subscribe appends, unsubscribe removes the last equal handler, a raise walks the
/// list it read at its start. Subscribe and unsubscribe are safe from any thread; raise and Clear run
/// on the main thread.
///
/// The list is immutable: a change builds a new one under a lock and publishes it through a plain atomic
/// pointer, so a raise reads it with one load and no reference count. A list replaced while a raise may
/// still walk it (a change from another thread, or from a handler) is kept until no raise of this event
/// runs on the main thread.
template <class... Args>
class Event final : public EventBase {
public:
    using HandlerType = Handler<Args...>;
    using List = std::vector<HandlerType>;

    Event() = default;
    ~Event() { delete list_.load(std::memory_order_relaxed); }

    template <auto Method, class T>
    void Subscribe(T* target) {
        Subscribe(HandlerType::template Of<Method>(target));
    }
    template <auto Method, class T>
    void Unsubscribe(T* target) {
        Unsubscribe(HandlerType::template Of<Method>(target));
    }
    /// Free functions.
    template <auto Function>
    void Subscribe() {
        Subscribe(HandlerType::template Of<Function>());
    }
    template <auto Function>
    void Unsubscribe() {
        Unsubscribe(HandlerType::template Of<Function>());
    }

    void Subscribe(const HandlerType& h) {
        std::lock_guard lock(mutex_);
        const List* current = list_.load(std::memory_order_relaxed);
        auto grown = std::make_unique<List>();
        grown->reserve((current ? current->size() : 0) + 1);
        if (current) grown->assign(current->begin(), current->end());
        grown->push_back(h);
        Publish(std::move(grown));
    }

    /// Removes the last occurrence of an equal handler; nothing when it is not subscribed.
    void Unsubscribe(const HandlerType& h) {
        std::lock_guard lock(mutex_);
        const List* current = list_.load(std::memory_order_relaxed);
        if (!current) return;
        auto last = std::find(current->rbegin(), current->rend(), h);
        if (last == current->rend()) return;
        if (current->size() == 1) {
            Publish(nullptr);  // an empty event holds no list
            return;
        }
        auto skip = std::next(last).base();
        auto shrunk = std::make_unique<List>();
        shrunk->reserve(current->size() - 1);
        for (auto i = current->begin(); i != current->end(); ++i)
            if (i != skip) shrunk->push_back(*i);
        Publish(std::move(shrunk));
    }

    void Clear() override {
        std::lock_guard lock(mutex_);
        Publish(nullptr);
    }
    std::size_t Count() const override {
        const List* l = list_.load(std::memory_order_acquire);
        return l ? l->size() : 0;
    }

private:
    friend class EventManager;

    /// With mutex_ held: makes `next` the list and frees or keeps the one it replaces.
    void Publish(std::unique_ptr<List> next) {
        std::unique_ptr<const List> old(list_.exchange(next.release(), std::memory_order_acq_rel));
        if (!old) return;
        // Only the main thread raises: there, outside a raise, nobody can be walking the old list.
        if (engine::MainThreadDispatcher::IsMainThread() && raising_ == 0) {
            retired_.clear();
            hasRetired_.store(false, std::memory_order_relaxed);
            return;
        }
        retired_.push_back(std::move(old));
        hasRetired_.store(true, std::memory_order_relaxed);
    }

    void FreeRetired() const {
        std::lock_guard lock(mutex_);
        retired_.clear();
        hasRetired_.store(false, std::memory_order_relaxed);
    }

    void Raise(Args... args) const {
        if (raising_ == 0 && hasRetired_.load(std::memory_order_relaxed)) FreeRetired();
        ++raising_;
        struct Done {
            int& raising;
            ~Done() { --raising; }
        } done{raising_};
        const List* snapshot = list_.load(std::memory_order_acquire);
        if (!snapshot) return;
        for (const HandlerType& h : *snapshot)
            if (h.alive()) h.call(args...);
    }

    std::atomic<const List*> list_{nullptr};
    mutable std::mutex mutex_;  // orders the changes and guards retired_
    mutable std::vector<std::unique_ptr<const List>> retired_;
    mutable std::atomic<bool> hasRetired_{false};
    mutable int raising_ = 0;  // raises of this event running on the main thread, nested ones included
};

}  // namespace Managers
