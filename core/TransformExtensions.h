#pragma once
// Turning world-space objects toward the camera.

namespace engine {
class Transform;
class Camera;
}  // namespace engine

class TransformExtensions {
public:
    /// Turns t so that its forward axis is parallel to the camera's (it faces the way the camera looks,
    /// wherever it stands), up hint world up. Keeps world-space canvases readable.
    static void LookAtCamera(engine::Transform* t, const engine::Camera* cam);
};
