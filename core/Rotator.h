#pragma once
// Spins its object about its own axes while enabled.

#include "platform/core/GameObject.h"

namespace Utilities {

class Rotator : public engine::Component {
public:
    float rotationSpeed = 0;         // degrees per second of game time, per unit of axis weight
    engine::Vector3 rotationVector;  // weights of the local x, y, z axes

protected:
    void OnEnable() override { _canRotate = true; }
    void OnDisable() override { _canRotate = false; }
    void Update() override;

private:
    bool _canRotate = false;
};

}  // namespace Utilities
