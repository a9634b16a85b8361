#pragma once
// The hand-and-look IK step shared by the left- and right-hand controls.

#include "platform/render/Animator.h"

namespace detail {

/// Inactive: the hand and look weights drop to 0. Active: look at `look` when set, then put the hand on
/// `hand` when set. Missing targets leave their goal untouched.
void DriveHandAndLook(engine::Animator& animator, engine::AvatarIKGoal hand, bool ikActive,
                      const engine::Transform* handTarget, const engine::Transform* lookTarget);

}  // namespace detail
