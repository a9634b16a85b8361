#pragma once
// The shared shape of the projectile and impact-effect pools: copies of templates listed under their
// ProjectileType, each free exactly while its own object is inactive.

#include <map>
#include <vector>

#include "core/GameEnums.h"
#include "platform/core/GameObject.h"

template <class T>
using TypedCopies = std::map<ProjectileType, std::vector<engine::Ref<T>>>;

/// `count` copies of every template under `parent`, each cached (T::CacheComponents), deactivated and
/// listed under its own type; missing templates are skipped.
template <class T>
void MakeTypedCopies(const std::vector<engine::Ref<T>>& templates, int count, engine::Transform* parent,
                     TypedCopies<T>& out) {
    for (const auto& ref : templates) {
        const T* original = ref.get();
        if (!original) continue;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* copy = engine::GameObject::Instantiate(original->gameObject(), parent);
            T* item = copy->template GetComponent<T>();
            item->CacheComponents();
            copy->SetActive(false);
            out[item->projectileType].emplace_back(item);
        }
    }
}

/// The first inactive copy of the type, or nullptr.
template <class T>
T* FirstFreeCopy(const TypedCopies<T>& copies, ProjectileType type) {
    auto it = copies.find(type);
    if (it == copies.end()) return nullptr;
    for (const auto& ref : it->second)
        if (T* item = ref.get(); item && !item->gameObject()->activeSelf()) return item;
    return nullptr;
}
