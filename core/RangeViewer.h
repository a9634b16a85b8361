#pragma once
// Shows a range sphere on the selected object while a scene is edited; nothing in the running game.

#include "platform/core/GameObject.h"

namespace Utilities {

class RangeViewer : public engine::Component {
public:
    float range = 0;  // radius in units [0..100 in the scene editor]
    engine::Color sphereColor = engine::Color::red();

    /// Scene-editor drawing only; the running game draws no gizmos.
    void OnDrawGizmosSelected() {}
};

}  // namespace Utilities
