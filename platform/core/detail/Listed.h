#pragma once
// Swap-remove lists of components kept by a system (renderers, sounds, graphics): each member keeps its
// index in its slot, so that removal costs O(1). The systems' sources use it; the components' headers
// need only the slot (ListSlot.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/detail/ListSlot.h"

namespace engine::detail {

/// Appends `item` unless it is listed already.
template <class T, class System>
void ListAdd(std::vector<T*>& list, T* item, ListSlot<System> T::*slot, System* system) {
    ListSlot<System>& s = item->*slot;
    if (s.index >= 0) return;
    s.system = system;
    s.index = static_cast<std::int32_t>(list.size());
    list.push_back(item);
}

/// Takes `item` out (the last member fills its place); nothing when it is not listed.
template <class T, class System>
void ListRemove(std::vector<T*>& list, T* item, ListSlot<System> T::*slot) {
    ListSlot<System>& s = item->*slot;
    if (s.index < 0) return;
    const auto i = static_cast<std::size_t>(s.index);
    T* last = list.back();
    list[i] = last;
    (last->*slot).index = static_cast<std::int32_t>(i);
    list.pop_back();
    s.index = -1;
    s.system = nullptr;
}

/// At the system's teardown: the members still listed forget it.
template <class T, class System>
void ListForget(const std::vector<T*>& list, ListSlot<System> T::*slot) {
    for (T* item : list) {
        (item->*slot).system = nullptr;
        (item->*slot).index = -1;
    }
}

}  // namespace engine::detail
