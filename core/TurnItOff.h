#pragma once
// Switches its object off a quarter second after it is first shown.

#include "platform/core/GameObject.h"

class TurnItOff : public engine::Component {
public:
    /// Deactivates this object.
    void TurnOff();

protected:
    // Start runs once per lifetime, so showing the object again later keeps it on.
    void Start() override;
};
