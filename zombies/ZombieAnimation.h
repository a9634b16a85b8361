#pragma once
// Writes the zombie's animator parameters for the controller; no per-frame work of its own.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"

class ZombieAnimation : public engine::Component {
public:
    ZombieAnimation();

    /// The animator of the model (child 0). Once per zombie, from the controller.
    void CacheComponents();
    /// "Speed" 0, "Moving" off, no pending "Attack"; animator enabled.
    void ResetAnimator();
    /// "Moving" on, then "Speed" 1 while chasing, else 0.
    void SetChasing(bool b);
    void SetMoving(bool isMoving);
    /// Fires the "Attack" trigger.
    void Attack();
    /// Switches the animator off (a ragdoll takes over the pose).
    void Disable();

    engine::Ref<engine::Animator> animator;
    int speedHash = 0;
    int movingHash = 0;
    int attackHash = 0;
};
