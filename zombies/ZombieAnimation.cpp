#include "zombies/ZombieAnimation.h"

#include "zombies/ZombieLayout.h"

ZombieAnimation::ZombieAnimation()
    : speedHash(engine::Animator::StringToHash("Speed")),
      movingHash(engine::Animator::StringToHash("Moving")),
      attackHash(engine::Animator::StringToHash("Attack")) {}

void ZombieAnimation::CacheComponents() {
    engine::Transform* model = transform()->GetChild(ZombieLayout::kModel);
    animator = model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

void ZombieAnimation::ResetAnimator() {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetFloat(speedHash, 0.0f);
    a->SetBool(movingHash, false);
    // Our animator keeps triggers apart from booleans, so clearing the pending strike takes a reset.
    a->SetBool(attackHash, false);
    a->ResetTrigger(attackHash);
    a->set_enabled(true);
}

void ZombieAnimation::SetChasing(bool b) {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetBool(movingHash, true);
    a->SetFloat(speedHash, b ? 1.0f : 0.0f);
}

void ZombieAnimation::SetMoving(bool isMoving) {
    if (engine::Animator* a = animator.get()) a->SetBool(movingHash, isMoving);
}

void ZombieAnimation::Attack() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(attackHash);
}

void ZombieAnimation::Disable() {
    if (engine::Animator* a = animator.get()) a->set_enabled(false);
}
