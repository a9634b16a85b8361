#pragma once
// Enum member names for save keys, analytics names and messages.

#include <string>
#include <string_view>

#include "core/GameEnums.h"

namespace economy {

/// The member's name; a value outside the enumeration reads as its number.
template <class E>
std::string NameOf(E value) {
    std::string_view name = ToString(value);
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

}  // namespace economy
