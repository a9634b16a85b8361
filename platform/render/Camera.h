#pragma once
// Perspective cameras. The main camera is the first enabled camera tagged "MainCamera".

#include "platform/core/GameObject.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    /// The first enabled camera on an active object tagged "MainCamera", else nullptr.
    static Camera* main();
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

}  // namespace engine
