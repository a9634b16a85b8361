#include "core/TransformExtensions.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void TransformExtensions::LookAtCamera(engine::Transform* t, const engine::Camera* cam) {
    engine::Vector3 target = t->position() + cam->transform()->forward();
    t->LookAt(target, engine::Vector3::up());
}
