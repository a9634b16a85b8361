#pragma once
// Scene objects, their transforms and components, and the lifecycle the runtime drives.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Jobs.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Scene;
class Transform;
class Routine;
class RoutineHandle;
namespace detail {
struct RoutineState;
struct Scheduled;
}  // namespace detail

/// A script component. Override the lifecycle moments you need; the runtime calls them on the main thread
/// in this order: Awake and OnEnable back to back when the object first becomes active, Start before the
/// first FixedUpdate or Update, then Update/FixedUpdate/LateUpdate while enabled on an active object,
/// OnDisable on every active-and-enabled -> inactive edge, OnDestroy once when destroyed (after OnDisable).
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const { return live_; }
    /// True once Destroy was asked for it (it goes with the frame's deferred destruction).
    bool destroyQueued() const { return destroyQueued_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // ---- scheduled calls by name (seconds of scaled game time) ----
    /// Runs `fn` after `delay` seconds under `name`. Survives deactivation; ends with the component.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // ---- frame-loop routines ----
    /// Runs the routine's first step at once; nullptr-like handle when the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // lifecycle
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

protected:
    Component(const Component& other);  // template cloning copies editor data, not identity

private:
    friend class GameObject;
    friend class Runtime;
    friend class Transform;
    friend class Routine;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startQueued_ = false;
    bool noUpdate_ = false, noFixedUpdate_ = false, noLateUpdate_ = false;
    bool destroyQueued_ = false;
    std::int32_t updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
    // A zombie's first strike must not reach the heap either.
    template <class T>
    using Recycled = std::vector<std::shared_ptr<T>, detail::BlockAllocator<std::shared_ptr<T>>>;
    Recycled<detail::RoutineState> routines_;
    Recycled<detail::Scheduled> scheduled_;
};

/// Position, rotation and scale relative to the parent, with cached world values.
class Transform final : public Component {
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    /// Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* root() const;
    Transform* Find(std::string_view childName) const;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void set_localPosition(Vector3 p);
    void set_localRotation(Quaternion q);
    void set_localScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void set_position(Vector3 p);
    void set_rotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    /// Rotates about local axes (relativeToWorld false) or world axes, in degrees.
    void Rotate(Vector3 eulerDegrees, bool relativeToWorld = false);
    void Rotate(Vector3 axis, float degrees, bool relativeToWorld = false);
    void Translate(Vector3 delta, bool relativeToWorld = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
        LookAt(target->position(), worldUp);
    }

    /// Bumped on every change of this transform's world pose (own or an ancestor's).
    std::uint32_t version() const { return version_; }
    /// Bumped on every world-pose change of any transform, so that a sync can tell at once that nothing
    /// moved.
    static std::uint64_t changeCount();
    /// Set whenever the world pose changed; physics clears it after syncing.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void MarkSubtreeDirty();
    void UpdateWorld() const;
    void UpdateRotation() const;
    /// The local values that would put this transform at a world position or (unit) rotation under its
    /// parent.
    Vector3 LocalPositionFor(Vector3 worldPosition) const;
    Quaternion LocalRotationFor(Quaternion unitWorldRotation) const;
    /// True when the cached world pose is fresh and already stands at p.
    bool WorldPositionIs(Vector3 p) const;

    Transform* parent_ = nullptr;
    // Projectiles and coins change parents all through a run: the lists live in recycled blocks.
    std::vector<Transform*, detail::BlockAllocator<Transform*>> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;          // world_ is stale
    mutable bool rotationDirty_ = true;  // worldRotation_ is stale
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_{};
    mutable std::uint32_t version_ = 0;
};

class GameObject final : public Object {
public:
    /// A new active object; a root of the active scene (or of the scene being built) unless parent is set.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    int layer = 0;
    std::string tag = "Untagged";

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Bumped when components are added to or destroyed on this object or any object below it, or when
    /// children are added, removed or moved below it; caches over the subtree compare it to know when to
    /// look again.
    std::uint32_t hierarchyVersion() const { return hierarchyVersion_; }

    /// A copy of `original` with its whole tree (components, children, data); references inside the tree
    /// point at the copies. Awake/OnEnable run before the call returns when the copy is active.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);

private:
    friend class Object;
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class Component;
    GameObject();
    Component* AttachComponent(std::unique_ptr<Component> c);
    /// True when this object or an ancestor waits for its deferred destruction.
    bool destroyPending() const {
        for (const GameObject* g = this;;) {
            if (g->destroyQueued_) return true;
            const Transform* p = g->transform_->parent();
            if (!p) return false;
            g = p->gameObject();
        }
    }
    /// False when `visit` asked to stop. Depth first, the object itself first.
    template <class Visit>
    bool CollectInChildren(Visit&& visit, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        return VisitTree(visit, includeInactive);
    }
    template <class Visit>
    bool VisitTree(Visit& visit, bool includeInactive) const;
    /// Bumps hierarchyVersion on this object and every ancestor.
    void TouchHierarchy();

    Transform* transform_ = nullptr;
    std::uint32_t hierarchyVersion_ = 0;  // beside transform_: per-frame caches read both
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;  // set on roots; children use their root's
    std::int32_t registrySlot_ = -1;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---------------------------------------------------------------------------------------------
// Templates

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::unique_ptr<Component>(new T(static_cast<const T&>(src)));
        };
    }
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
}

template <class Visit>
bool GameObject::VisitTree(Visit& visit, bool includeInactive) const {
    // The caller checked this object's activeInHierarchy; below it, activeSelf alone decides.
    for (auto& c : components_) {
        if (c->destroyQueued_) continue;
        if (!visit(c.get())) return false;
    }
    for (const Transform* child : transform_->children_) {
        const GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeSelf_) continue;
        if (!go->VisitTree(visit, includeInactive)) return false;
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) {
            found = t;
            return false;
        }
        return true;
    };
    CollectInChildren(visit, includeInactive);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    auto visit = [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    };
    CollectInChildren(visit, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeInHierarchy()) continue;
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}

// Read for every component every frame: inline.
inline Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

}  // namespace engine
