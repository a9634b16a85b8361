#pragma once
// Child-index paths into a screen's layout, as the screens fetch their parts: {1, 3} is child 3 of
// child 1. A path that leaves the layout gives null, so a screen built wrongly stays inert.

#include <initializer_list>

#include "platform/core/GameObject.h"

namespace UI {

inline engine::Transform* ChildAt(engine::Transform* t, std::initializer_list<int> path) {
    for (int index : path) {
        if (!t || index < 0 || index >= t->childCount()) return nullptr;
        t = t->GetChild(index);
    }
    return t;
}

/// The component of type T on the object at `path` under `t`, or null.
template <class T>
T* ComponentAt(engine::Transform* t, std::initializer_list<int> path) {
    engine::Transform* c = ChildAt(t, path);
    return c ? c->gameObject()->GetComponent<T>() : nullptr;
}

inline engine::GameObject* ObjectAt(engine::Transform* t, std::initializer_list<int> path) {
    engine::Transform* c = ChildAt(t, path);
    return c ? c->gameObject() : nullptr;
}

}  // namespace UI
