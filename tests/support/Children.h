#pragma once
// Building a layout by child index in test scenes.

#include <type_traits>

#include "platform/core/GameObject.h"

namespace testing_support {

/// Object `name` at child `index` of `parent` (earlier slots get fillers), with a T unless T is
/// GameObject.
template <class T>
T* AddChild(engine::GameObject* parent, int index, const char* name) {
    while (parent->transform()->childCount() < index)
        engine::GameObject::Create("Filler", parent->transform());
    auto* child = engine::GameObject::Create(name, parent->transform());
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return child;
    else
        return child->AddComponent<T>();
}

}  // namespace testing_support
