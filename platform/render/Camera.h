#pragma once
// Perspective cameras. The main camera is the first enabled camera tagged "MainCamera".

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace engine {

/// The six planes of a view volume, normals pointing inwards (a·x + b·y + c·z + d >= 0 inside).
struct Frustum {
    Vector4 planes[6];  // left, right, bottom, top, near, far
    /// Planes of the clip volume of projection * view (clip z in -w..w).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    /// False only when the box lies wholly outside one plane (conservative: may accept near corners).
    bool Intersects(const Bounds& box) const;
    bool Contains(Vector3 point) const;
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    /// The first enabled camera on an active object tagged "MainCamera", else nullptr.
    static Camera* main();
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The view volume at the camera's current pose.
    Frustum frustum() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    detail::RenderSlot slot_;
};

}  // namespace engine
