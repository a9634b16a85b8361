#include "core/Singleton.h"

#include "platform/core/Runtime.h"

namespace detail_singleton {

engine::Component* FindActive(bool (*matches)(const engine::Component*)) {
    engine::Component* found = nullptr;
    engine::Runtime::Current().VisitActiveComponents([&](engine::Component* c) {
        if (!matches(c)) return true;
        found = c;
        return false;
    });
    return found;
}

}  // namespace detail_singleton
