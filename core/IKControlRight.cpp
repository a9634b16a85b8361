#include "core/IKControlRight.h"

#include "core/IKPass.h"

void IKControlRight::Start() {
    animator = GetComponent<engine::Animator>();
}

void IKControlRight::OnAnimatorIK(int) {
    if (engine::Animator* a = animator.get())
        detail::DriveHandAndLook(*a, engine::AvatarIKGoal::RightHand, ikActive, rightHandObj.get(),
                                 lookObj.get());
}
