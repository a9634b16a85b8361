#include "ui/CoverCube.h"

#include "platform/motion/Motion.h"

namespace UI {

void CoverCube::Start() {
    // Not kept: only the stop-all of a scene change ends it early.
    engine::Motion::Create(transform()->localPosition(), engine::Vector3::zero(), kSlideSeconds)
        .WithEase(engine::Ease::OutQuad)
        .BindToLocalPosition(transform());
}

}  // namespace UI
