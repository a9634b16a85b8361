#include "economy/GarageSlide.h"

#include "platform/motion/Motion.h"

namespace economy {

void SlideIntoSlot(engine::Transform* t, float firstDelay) {
    if (!t) return;
    const engine::Transform* slot = t->parent();
    const int index = slot ? slot->GetSiblingIndex() : 0;
    engine::Motion::Create(t->localPosition(), engine::Vector3::one(), kSlideSeconds)
        .WithEase(engine::Ease::OutBack)
        .WithDelay(firstDelay + kSlideStagger * static_cast<float>(index))
        .BindToLocalPosition(t);
}

}  // namespace economy
