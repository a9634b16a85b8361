#pragma once
// Points the right hand and the head of a character at targets in the animator's IK pass.

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

class IKControlRight : public engine::Component, public engine::IKReceiver {
public:
    engine::Ref<engine::Animator> animator;  // the animator on this object, found when first active
    bool ikActive = false;
    engine::Ref<engine::Transform> rightHandObj;
    engine::Ref<engine::Transform> lookObj;

    void OnAnimatorIK(int layerIndex) override;

protected:
    void Start() override;
};
