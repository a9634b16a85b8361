#pragma once
// A component's place in a system's swap-remove list (platform/core/detail/Listed.h): what the component
// holds, by value, so that listing it takes no allocation.

#include <cstdint>

namespace engine::detail {

/// A component's place in `System`'s list; a copy of the component starts unlisted.
template <class System>
struct ListSlot {
    System* system = nullptr;
    std::int32_t index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

}  // namespace engine::detail
