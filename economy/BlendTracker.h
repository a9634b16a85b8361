#pragma once
// Tells the garage that its camera has arrived, so that the buttons and rows slide in.

#include "platform/core/GameObject.h"

class BlendTracker final : public engine::Component {
public:
    /// Bound to the end of the camera's move into the garage view; raises ONGarageBlendCompleted.
    void FireBlendComplete();
};
