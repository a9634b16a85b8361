#pragma once
// Triangle meshes shared by drawing, mesh colliders and the nav-mesh build.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

struct Mesh {
    std::vector<Vector3> vertices;       // local space
    std::vector<Vector3> normals;        // optional, one per vertex
    std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from the front
    Bounds bounds;
    void RecalculateBounds();
    void RecalculateNormals();
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    static std::shared_ptr<Mesh> Box(Vector3 size);
    /// A flat grid on the XZ plane centred on the origin.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int cellsX = 1, int cellsZ = 1);
};

/// Holds the mesh an object is drawn with (and that colliders or the nav-mesh build may read).
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
