#include "core/IKPass.h"

namespace detail {

void DriveHandAndLook(engine::Animator& a, engine::AvatarIKGoal hand, bool ikActive,
                      const engine::Transform* handTarget, const engine::Transform* lookTarget) {
    if (!ikActive) {
        a.SetIKPositionWeight(hand, 0);
        a.SetIKRotationWeight(hand, 0);
        a.SetLookAtWeight(0);
        return;
    }
    if (lookTarget) {
        a.SetLookAtWeight(1);
        a.SetLookAtPosition(lookTarget->position());
    }
    if (handTarget) {
        a.SetIKPositionWeight(hand, 1);
        a.SetIKRotationWeight(hand, 1);
        a.SetIKPosition(hand, handTarget->position());
        a.SetIKRotation(hand, handTarget->rotation());
    }
}

}  // namespace detail
