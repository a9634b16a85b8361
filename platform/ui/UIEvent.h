#pragma once
// A list of listeners that a widget calls (a button's click, a slider's change). A listener is a
// member operation on a target, identified by the pair (operation, target) so that the same pair
// can be removed later, or a plain function identified by the id AddListener returned.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using ListenerId = std::uint64_t;

    UIEvent() = default;
    // Listeners are added at run time by their owners; a cloned widget starts without any.
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    /// Adds target->*Method. Duplicates are allowed and called once per appearance.
    template <auto Method, class T>
    void AddListener(T* target) {
        Listener l;
        l.thunk = &Thunk<Method, T>;
        l.target = target;
        if constexpr (std::is_base_of_v<Object, T>) l.life = static_cast<const Object*>(target)->life();
        listeners_.push_back(std::move(l));
    }
    /// Removes every entry of the pair (Method, target).
    template <auto Method, class T>
    void RemoveListener(T* target) {
        std::erase_if(listeners_,
                      [&](const Listener& l) { return l.thunk == &Thunk<Method, T> && l.target == target; });
    }
    ListenerId AddListener(std::function<void(Args...)> fn) {
        Listener l;
        l.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        ListenerId id = l.id = ++nextId_;
        listeners_.push_back(std::move(l));
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [&](const Listener& l) { return l.fn && l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    template <auto Method, class T>
    bool HasListener(T* target) const {
        for (const Listener& l : listeners_)
            if (l.thunk == &Thunk<Method, T> && l.target == target) return true;
        return false;
    }

    /// Calls the listeners in the order they were added. Changes made during the call apply from the
    /// next call; a listener whose target object is destroyed is skipped.
    void Invoke(Args... args) {
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (l.fn) {
                (*l.fn)(args...);
            } else if (!l.life || l.life->target.load(std::memory_order_acquire) != nullptr) {
                l.thunk(l.target, args...);
            }
        }
    }

private:
    template <auto Method, class T>
    static void Thunk(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }
    struct Listener {
        void (*thunk)(void*, Args...) = nullptr;
        void* target = nullptr;
        std::shared_ptr<detail::Life> life;
        std::shared_ptr<std::function<void(Args...)>> fn;
        ListenerId id = 0;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
