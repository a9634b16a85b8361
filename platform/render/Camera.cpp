#include "platform/render/Camera.h"

#include "platform/core/Runtime.h"

namespace engine {

Camera* Camera::main() {
    Camera* found = nullptr;
    Runtime::Current().VisitActiveComponents([&](Component* c) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && cam->enabled() && cam->gameObject()->tag == "MainCamera") {
            found = cam;
            return false;
        }
        return true;
    });
    return found;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::LookAtView(transform()->position(), transform()->rotation());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1.0f});
    if (clip.w == 0.0f) return {};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, clip.w};
}

}  // namespace engine
