#include "core/Rotator.h"

#include "platform/core/Time.h"

namespace Utilities {

void Rotator::Update() {
    if (!_canRotate) return;
    transform()->Rotate(rotationVector * (rotationSpeed * engine::Time::deltaTime()));
}

}  // namespace Utilities
