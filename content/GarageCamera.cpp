#include "content/GarageCamera.h"

#include "platform/motion/Motion.h"

namespace content {

void GarageCameraBlend::Start() {
    Place(from);
    engine::Motion::Create(from, to, seconds)
        .WithEase(engine::Ease::InOutQuad)
        .WithOnComplete([this] {
            if (BlendTracker* t = tracker.get()) t->FireBlendComplete();
        })
        .Bind(this, [this](engine::Vector3 p) { Place(p); });
}

void GarageCameraBlend::Place(engine::Vector3 position) {
    transform()->set_position(position);
    if (engine::Transform* target = lookAt.get()) transform()->LookAt(target);
}

}  // namespace content
