#pragma once
// Reaching parts of a laid-out object by child index, without a crash when the layout is short, and, for
// the code that builds such a layout, checking that each part lands at the index it is read from.

#include <cassert>
#include <initializer_list>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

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

namespace detail {
inline void ReportMisplaced(Transform* t, int index) {
    const Transform* parent = t->parent();
    Log::Error("layout: " + t->gameObject()->name() + " is child " + std::to_string(t->GetSiblingIndex()) +
               " of " + (parent ? parent->gameObject()->name() : std::string("its scene")) + ", not child " +
               std::to_string(index));
    assert(false && "a part of a layout read by child index was built at another index");
}
}  // namespace detail

/// `part` (an object or a component), which its builder meant to be child `index` of its parent. A part
/// built out of order is a programmer error, reported here where it is built rather than later as a
/// screen whose component found nothing at that index: an error line, and an assert.
template <class T>
T* Placed(T* part, int index) {
    if (part->transform()->GetSiblingIndex() != index) detail::ReportMisplaced(part->transform(), index);
    return part;
}

}  // namespace engine
