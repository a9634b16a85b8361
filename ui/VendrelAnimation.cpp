#include "ui/VendrelAnimation.h"

#include "platform/core/ChildPath.h"
#include "platform/motion/Motion.h"

void VendrelAnimation::Start() {
    _horse = engine::ChildAt(transform(), {0});
    _vendrelText = engine::ChildAt(transform(), {1});
    engine::Transform* icon = _horse.get();
    if (!icon) return;
    engine::Motion::Create(engine::Vector3::zero(), engine::Vector3::one(), kPopSeconds)
        .WithEase(engine::Ease::OutBack)
        .WithDelay(kDelaySeconds)
        .BindToLocalScale(icon);
}
