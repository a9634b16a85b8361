#include "ui/VendrelAnimation.h"

#include "platform/core/ChildPath.h"
#include "platform/motion/Motion.h"
#include "ui/VendrelAnimationLayout.h"

void VendrelAnimation::Start() {
    _horse = engine::ChildAt(transform(), {VendrelAnimationLayout::kIcon});
    _vendrelText = engine::ChildAt(transform(), {VendrelAnimationLayout::kText});
    engine::Transform* icon = _horse.get();
    if (!icon) return;
    engine::Motion::Create(engine::Vector3::zero(), engine::Vector3::one(), kPopSeconds)
        .WithEase(engine::Ease::OutBack)
        .WithDelay(kDelaySeconds)
        .BindToLocalScale(icon);
}
