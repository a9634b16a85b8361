#pragma once
// Reaching parts of a laid-out object by child index, without a crash when the layout is short.

#include <initializer_list>

#include "platform/core/GameObject.h"

namespace engine {

/// The descendant reached by child indices from `t`: ChildAt(t, {2, 4, 1}) is child 1 of child 4 of
/// child 2. Null when `t` is null or a step does not exist; an empty path gives `t` itself.
inline Transform* ChildAt(Transform* t, std::initializer_list<int> path) {
    for (int index : path) {
        if (!t) return nullptr;
        t = t->GetChild(index);
    }
    return t;
}

/// The component of type T on that descendant, or null.
template <class T>
T* ComponentAt(Transform* t, std::initializer_list<int> path) {
    Transform* child = ChildAt(t, path);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

/// The descendant's object, or null.
inline GameObject* ObjectAt(Transform* t, std::initializer_list<int> path) {
    Transform* child = ChildAt(t, path);
    return child ? child->gameObject() : nullptr;
}

}  // namespace engine
