#include "core/IKControlLeft.h"

#include "core/IKPass.h"

void IKControlLeft::Start() {
    animator = GetComponent<engine::Animator>();
}

void IKControlLeft::OnAnimatorIK(int) {
    if (engine::Animator* a = animator.get())
        detail::DriveHandAndLook(*a, engine::AvatarIKGoal::LeftHand, ikActive, leftHandObj.get(),
                                 lookObj.get());
}
