#pragma once
// Scene-persistent singleton base of the central managers.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace detail_singleton {
/// The first active component in the loaded scenes that `matches` accepts, or null. Out of line, so that
/// the managers' headers need not see the runtime.
engine::Component* FindActive(bool (*matches)(const engine::Component*));

/// "Managers::EventManager" -> "EventManager": the short name a created manager object gets.
template <class T>
constexpr std::string_view ShortTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "T = ";
    auto begin = f.find(key) + key.size();
    auto end = f.find_first_of(";]", begin);
    std::string_view full = f.substr(begin, end - begin);
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}
}  // namespace detail_singleton

/// Base of a manager kind T that derives from Singleton<T>. The first registered T survives scene loads;
/// copies that later scenes bring are destroyed at the end of their frame step. Main thread only.
template <class T>
class Singleton : public engine::Component {
public:
    /// The registered T; else an active T in the loaded scenes (even one whose Awake has not run yet);
    /// else a new object named after T with a T added to it.
    static T* Instance() {
        if (T* registered = m_instance.get()) return registered;
        engine::Component* active = detail_singleton::FindActive(
            [](const engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        if (T* found = dynamic_cast<T*>(active)) {
            m_instance = found;
            return found;
        }
        auto* go = engine::GameObject::Create(std::string(detail_singleton::ShortTypeName<T>()));
        T* created = go->AddComponent<T>();  // its Awake registers it when the object is active
        m_instance = created;
        return created;
    }

    /// True while a T is registered and not destroyed.
    static bool IsInitialized() { return static_cast<bool>(m_instance); }

protected:
    Singleton() = default;

    /// Derived managers call this first. A copy keeps running the rest of its Awake once; its object is
    /// destroyed after the frame step.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = m_instance.get();
        if (registered && registered != self) {
            engine::Object::Destroy(gameObject());
            return;
        }
        m_instance = self;
        engine::Object::DontDestroyOnLoad(gameObject());
    }

    void OnDestroy() override {
        // Compared by address: the reference already reads absent while this object is torn down.
        if (m_instance.raw() == static_cast<T*>(this)) m_instance = nullptr;
    }

private:
    inline static engine::Ref<T> m_instance;
};
