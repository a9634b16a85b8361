#pragma once
// One typed event of the hub: handlers bound to an operation and an object, kept in an immutable list.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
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
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using type = const C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> {
    using type = const C;
};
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
    Thunk thunk() const { return thunk_; }

private:
    Delegate(Thunk call, const void* target) : thunk_(call), target_(target) {}
    Thunk thunk_ = nullptr;
    const void* target_ = nullptr;
};

namespace detail {
/// One handler as a raise walks it. Consecutive handlers of one operation form a run that a single
/// function walks, the operation inlined in its loop: one indirect call per run, not per handler.
template <class... Args>
struct Slot {
    using Run = void (*)(const Slot* first, const Slot* last, Args... args);
    Run run = nullptr;        // at a run's first slot: walks [this, this + count)
    std::uint32_t count = 0;  // slots in the run that starts here (0 inside a run)
    const void* target = nullptr;
    const std::atomic<engine::Object*>* life = nullptr;         // liveness of an engine object; null: none
    void (*thunk)(const void* target, Args... args) = nullptr;  // the handler's delegate, for a run of one

    static bool Alive(const Slot& s) { return !s.life || s.life->load(std::memory_order_acquire) != nullptr; }

    template <auto Method, bool kHasLife>
    static void RunMethod(const Slot* first, const Slot* last, Args... args) {
        using C = typename MemberClass<decltype(Method)>::type;
        for (; first != last; ++first) {
            if constexpr (kHasLife)
                if (first->life->load(std::memory_order_acquire) == nullptr) continue;
            std::invoke(Method, static_cast<C*>(const_cast<void*>(first->target)),
                        static_cast<Args>(args)...);
        }
    }
    template <auto Function>
    static void RunFunction(const Slot* first, const Slot* last, Args... args) {
        for (; first != last; ++first) std::invoke(Function, static_cast<Args>(args)...);
    }
    static void RunThunks(const Slot* first, const Slot* last, Args... args) {
        for (; first != last; ++first)
            if (Alive(*first)) first->thunk(first->target, static_cast<Args>(args)...);
    }
};
}  // namespace detail

/// A subscription: the delegate and, for engine objects, the liveness block of its target, so that a
/// handler whose component is gone is skipped at raise (its memory may already be reused).
template <class... Args>
struct Handler {
    using Run = typename detail::Slot<Args...>::Run;

    Delegate<Args...> call;
    std::shared_ptr<engine::detail::Life> life;  // empty for plain objects and free functions
    Run run = nullptr;  // walks a run of handlers of this operation; none: each is called through `call`

    template <auto Method, class T>
    static Handler Of(T* target) {
        using C = typename detail::MemberClass<decltype(Method)>::type;
        Handler h{Delegate<Args...>::template Bind<Method>(static_cast<C*>(target)), nullptr, nullptr};
        if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<T>>) {
            if (target) {
                h.life = static_cast<const engine::Object*>(target)->life();
                h.run = &detail::Slot<Args...>::template RunMethod<Method, true>;
            }
        } else {
            h.run = &detail::Slot<Args...>::template RunMethod<Method, false>;
        }
        return h;
    }
    template <auto Function>
    static Handler Of() {
        return Handler{Delegate<Args...>::template Bind<Function>(), nullptr,
                       &detail::Slot<Args...>::template RunFunction<Function>};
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

    Event() = default;
    ~Event() { List::Free(list_.load(std::memory_order_relaxed)); }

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
        Publish(ListPtr(List::Make(list_.load(std::memory_order_relaxed), List::kNone, &h)));
    }

    /// Removes the last occurrence of an equal handler; nothing when it is not subscribed.
    void Unsubscribe(const HandlerType& h) {
        std::lock_guard lock(mutex_);
        const List* current = list_.load(std::memory_order_relaxed);
        if (!current) return;
        std::size_t i = current->size();
        while (i > 0 && !(current->handlers()[i - 1] == h)) --i;
        if (i == 0) return;
        if (current->size() == 1) {
            Publish(nullptr);  // an empty event holds no list
            return;
        }
        Publish(ListPtr(List::Make(current, i - 1, nullptr)));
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
    using Slot = detail::Slot<Args...>;

    /// One allocation: a header, the slots a raise walks, then the handlers as subscribed (they keep the
    /// liveness blocks the slots read). Immutable once made.
    class List {
    public:
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

        /// The handlers of `from` (may be null) but the one at `skip`, then `add` when given.
        static List* Make(const List* from, std::size_t skip, const HandlerType* add) {
            static_assert(sizeof(List) <= kSlotsAt);
            static_assert(alignof(Slot) <= alignof(std::max_align_t));
            static_assert(alignof(HandlerType) <= alignof(std::max_align_t));
            const std::size_t had = from ? from->size_ : 0;
            const std::size_t n = had - (skip < had ? 1 : 0) + (add ? 1 : 0);
            std::byte* block =
                static_cast<std::byte*>(::operator new(HandlersAt(n) + n * sizeof(HandlerType)));
            List* list = new (block) List;
            auto* handlers = reinterpret_cast<HandlerType*>(block + HandlersAt(n));
            for (std::size_t i = 0; i < had; ++i)
                if (i != skip) new (handlers + list->size_++) HandlerType(from->handlers()[i]);
            if (add) new (handlers + list->size_++) HandlerType(*add);
            auto* slots = reinterpret_cast<Slot*>(block + kSlotsAt);
            for (std::size_t i = 0; i < n; ++i) {
                const HandlerType& h = handlers[i];
                Slot* slot = new (slots + i) Slot{};
                slot->run = h.run ? h.run : &Slot::RunThunks;
                slot->target = h.call.target();
                slot->life = h.life ? &h.life->target : nullptr;
                slot->thunk = h.call.thunk();
            }
            // Neighbours of one operation form a run.
            for (std::size_t head = 0; head < n;) {
                std::size_t end = head + 1;
                while (end < n && slots[end].run == slots[head].run) ++end;
                slots[head].count = static_cast<std::uint32_t>(end - head);
                head = end;
            }
            return list;
        }
        static void Free(const List* list) noexcept {
            if (!list) return;
            const HandlerType* handlers = list->handlers();
            for (std::size_t i = 0; i < list->size_; ++i) handlers[i].~HandlerType();
            list->~List();
            ::operator delete(const_cast<void*>(static_cast<const void*>(list)));
        }
        struct Deleter {
            void operator()(const List* list) const noexcept { Free(list); }
        };

        std::size_t size() const { return size_; }
        const Slot* slots() const {
            return std::launder(
                reinterpret_cast<const Slot*>(reinterpret_cast<const std::byte*>(this) + kSlotsAt));
        }
        const HandlerType* handlers() const {
            return std::launder(reinterpret_cast<const HandlerType*>(
                reinterpret_cast<const std::byte*>(this) + HandlersAt(size_)));
        }

    private:
        static constexpr std::size_t Align(std::size_t bytes, std::size_t to) {
            return (bytes + to - 1) / to * to;
        }
        // Fixed, so a raise finds the slots without a load.
        static constexpr std::size_t kSlotsAt = Align(sizeof(std::size_t), alignof(Slot));
        static constexpr std::size_t HandlersAt(std::size_t n) {
            return Align(kSlotsAt + n * sizeof(Slot), alignof(HandlerType));
        }

        std::size_t size_ = 0;
    };
    using ListPtr = std::unique_ptr<const List, typename List::Deleter>;

    /// With mutex_ held: makes `next` the list and frees or keeps the one it replaces.
    void Publish(ListPtr next) {
        ListPtr old(list_.exchange(next.release(), std::memory_order_acq_rel));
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
        const Slot* s = snapshot->slots();
        const Slot* const end = s + snapshot->size();
        while (s != end) {
            if (s->count == 1) {  // a lone handler: straight through its delegate
                if (Slot::Alive(*s)) s->thunk(s->target, static_cast<Args>(args)...);
                ++s;
                continue;
            }
            const Slot* next = s + s->count;
            s->run(s, next, static_cast<Args>(args)...);
            s = next;
        }
    }

    std::atomic<const List*> list_{nullptr};
    mutable std::mutex mutex_;  // orders the changes and guards retired_
    mutable std::vector<ListPtr> retired_;
    mutable std::atomic<bool> hasRetired_{false};
    mutable int raising_ = 0;  // raises of this event running on the main thread, nested ones included
};

}  // namespace Managers
