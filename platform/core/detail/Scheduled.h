#pragma once

#include <functional>
#include <string>

#include "platform/core/GameObject.h"

namespace engine::detail {

/// One pending "run operation X after t seconds".
struct Scheduled {
    std::string name;
    std::function<void()> fn;
    double due = 0;  // game time
    Ref<Component> owner;
    bool cancelled = false;
    bool done = false;
};

}  // namespace engine::detail
