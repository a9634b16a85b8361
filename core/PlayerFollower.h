#pragma once
// Keeps its object on the first child of its parent, exactly or with critically damped lag.

#include "platform/core/GameObject.h"

namespace Utilities {

class PlayerFollower : public engine::Component {
public:
    bool smoothFollow = false;
    float smoothTime = 0;  // seconds to roughly reach the target

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _playerTransform;
    engine::Vector3 _velocity;                 // running velocity of the smoothing
    static constexpr float _maxSpeed = 10.0f;  // units per second
};

}  // namespace Utilities
