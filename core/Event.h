#pragma once
// One typed event of the hub: handlers bound to an operation and an object, kept in an immutable list.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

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
template <class... Args>
class Event final : public EventBase {
public:
    using HandlerType = Handler<Args...>;
    using List = std::vector<HandlerType>;

    Event() = default;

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
        Change([&](const List* current, std::shared_ptr<const List>& next) {
            auto grown = std::make_shared<List>();
            grown->reserve((current ? current->size() : 0) + 1);
            if (current) grown->assign(current->begin(), current->end());
            grown->push_back(h);
            next = std::move(grown);
            return true;
        });
    }

    /// Removes the last occurrence of an equal handler; nothing when it is not subscribed.
    void Unsubscribe(const HandlerType& h) {
        Change([&](const List* current, std::shared_ptr<const List>& next) {
            if (!current) return false;
            auto last = std::find(current->rbegin(), current->rend(), h);
            if (last == current->rend()) return false;
            if (current->size() == 1) {
                next = nullptr;  // an empty event holds no list
                return true;
            }
            auto skip = std::next(last).base();
            auto shrunk = std::make_shared<List>();
            shrunk->reserve(current->size() - 1);
            for (auto i = current->begin(); i != current->end(); ++i)
                if (i != skip) shrunk->push_back(*i);
            next = std::move(shrunk);
            return true;
        });
    }

    void Clear() override { list_.store(nullptr); }
    std::size_t Count() const override {
        auto l = list_.load();
        return l ? l->size() : 0;
    }

private:
    friend class EventManager;

    template <class Build>
    void Change(Build build) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            std::shared_ptr<const List> next;
            if (!build(current.get(), next)) return;
            // On failure `current` holds the list another change stored; rebuild from it.
            if (list_.compare_exchange_weak(current, next)) return;
        }
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_.load();
        if (!snapshot) return;
        for (const HandlerType& h : *snapshot)
            if (h.alive()) h.call(args...);
    }

    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace Managers
