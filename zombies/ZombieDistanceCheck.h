#pragma once
// Whether the vehicle is within the level's chasing distance, measured on the horizontal plane.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class ZombieDistanceCheck : public engine::Component {
public:
    /// Strictly inside chasingDistance, heights ignored. False while the vehicle is absent.
    bool PlayerInRange();
    void SetPlayer(engine::Transform* p) { player = p; }
    void SetChasingDistance(float distance) { chasingDistance = distance; }

    engine::Ref<engine::Transform> player;
    float chasingDistance = 0.0f;  // world units; replaced by the level's value at re-arming
};
