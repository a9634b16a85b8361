#include "core/IKControlRight.h"

using engine::AvatarIKGoal;

void IKControlRight::Start() { animator = GetComponent<engine::Animator>(); }

void IKControlRight::OnAnimatorIK(int) {
    engine::Animator* a = animator.get();
    if (!a) return;
    if (!ikActive) {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
        a->SetLookAtWeight(0);
        return;
    }
    if (engine::Transform* look = lookObj.get()) {
        a->SetLookAtWeight(1);
        a->SetLookAtPosition(look->position());
    }
    if (engine::Transform* hand = rightHandObj.get()) {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
        a->SetIKPosition(AvatarIKGoal::RightHand, hand->position());
        a->SetIKRotation(AvatarIKGoal::RightHand, hand->rotation());
    }
}
