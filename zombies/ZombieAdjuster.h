#pragma once
// Template tool: gives a zombie the cheap rendering settings a thousand pooled copies need.

#include "platform/core/GameObject.h"

class ZombieAdjuster : public engine::Component {
public:
    /// Every skinned mesh on the object and below: no skinning while off screen, no shadows cast or
    /// received; the model's (child 0) animator stops entirely while unseen. Run once per template.
    void AdjustZombieMesh();
};
