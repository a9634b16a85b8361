#include "core/IKControlLeft.h"

using engine::AvatarIKGoal;

void IKControlLeft::Start() { animator = GetComponent<engine::Animator>(); }

void IKControlLeft::OnAnimatorIK(int) {
    engine::Animator* a = animator.get();
    if (!a) return;
    if (!ikActive) {
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0);
        a->SetLookAtWeight(0);
        return;
    }
    if (engine::Transform* look = lookObj.get()) {
        a->SetLookAtWeight(1);
        a->SetLookAtPosition(look->position());
    }
    if (engine::Transform* hand = leftHandObj.get()) {
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
        a->SetIKPosition(AvatarIKGoal::LeftHand, hand->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, hand->rotation());
    }
}
