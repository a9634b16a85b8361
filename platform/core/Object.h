#pragma once
// Base of scene objects and components, and the references that know when their target is gone.

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;

namespace detail {
/// Shared by an object and every reference to it; `target` is cleared when the object is destroyed.
struct Life {
    std::atomic<Object*> target;
    explicit Life(Object* o) : target(o) {}
};

/// While an instantiation runs, references copied along with the template register here so that they
/// can be pointed at the copies afterwards.
struct CloneContext;
CloneContext* ActiveCloneContext();
void RegisterClonedRef(CloneContext* ctx, void* ref, void (*remap)(void* ref, CloneContext* ctx));
Object* RemapTarget(CloneContext* ctx, Object* original);
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    /// True once the engine destroyed the object (memory still valid only for the duration of the teardown).
    bool destroyed() const { return life_->target.load(std::memory_order_acquire) == nullptr; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }
    std::uint64_t instanceId() const { return id_; }

    /// Deferred destruction at the end of the frame step, or after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DontDestroyOnLoad(Object* obj);

protected:
    friend class Runtime;
    void MarkDestroyed() { life_->target.store(nullptr, std::memory_order_release); }
    std::string name_;

private:
    std::shared_ptr<detail::Life> life_;
    std::uint64_t id_;
};

/// A reference to an object or component that reads as absent once its target is destroyed.
/// Copies made while a template is being cloned point at the clone's counterpart when there is one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {
        RegisterIfCloning();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { RegisterIfCloning(); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), life_(std::move(o.life_)) { o.ptr_ = nullptr; }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        ptr_ = o.ptr_;
        life_ = std::move(o.life_);
        o.ptr_ = nullptr;
        return *this;
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }

    /// The target, or nullptr when unset or destroyed.
    T* get() const {
        return (life_ && life_->target.load(std::memory_order_acquire) != nullptr) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    /// The stored pointer even when the target is gone (identity only; never dereference).
    T* raw() const { return ptr_; }

private:
    template <class U>
    friend class Ref;
    void Reset(T* p) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->life() : nullptr;
    }
    void RegisterIfCloning() {
        if (auto* ctx = detail::ActiveCloneContext()) {
            detail::RegisterClonedRef(ctx, this, [](void* self, detail::CloneContext* c) {
                auto* r = static_cast<Ref*>(self);
                if (!r->ptr_) return;
                Object* mapped = detail::RemapTarget(c, static_cast<Object*>(r->ptr_));
                if (mapped) r->Reset(static_cast<T*>(mapped));
            });
        }
    }
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace engine
