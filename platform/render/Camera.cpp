#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"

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

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    auto row = [&](int r) { return Vector4{m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vector4 a, Vector4 b, float s) {
        return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    Frustum f;
    f.planes[0] = add(r3, r0, 1.0f);
    f.planes[1] = add(r3, r0, -1.0f);
    f.planes[2] = add(r3, r1, 1.0f);
    f.planes[3] = add(r3, r1, -1.0f);
    f.planes[4] = add(r3, r2, 1.0f);
    f.planes[5] = add(r3, r2, -1.0f);
    for (Vector4& p : f.planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0.0f) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes) {
        float reach =
            std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
        if (p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 q) const {
    for (const Vector4& p : planes)
        if (p.x * q.x + p.y * q.y + p.z * q.z + p.w < 0.0f) return false;
    return true;
}

Camera::~Camera() {
    if (slot_.system) slot_.system->Remove(this);
}

Frustum Camera::frustum() const {
    return Frustum::FromMatrix(projectionMatrix() * worldToCameraMatrix());
}

void Camera::OnEnable() {
    RenderSystem::Current().Add(this);
}

void Camera::OnDisable() {
    if (slot_.system) slot_.system->Remove(this);
}

}  // namespace engine
