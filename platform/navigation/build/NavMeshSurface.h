#pragma once
// The scene's nav mesh: built at scene load from the meshes marked with NavMeshSource, loaded while
// the surface is enabled.

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/build/NavMeshBuilder.h"

namespace engine {

/// Marks the MeshFilter on its object as input of its scene's nav-mesh build.
class NavMeshSource : public Component {
public:
    NavMeshArea area = NavMeshArea::Walkable;
};

class NavMeshSurface : public Component {
public:
    NavMeshSurface() = default;
    NavMeshSurface(const NavMeshSurface& other);  // copies the settings, not the built data
    ~NavMeshSurface() override;

    NavMeshBuildSettings settings;

    /// Builds from the active NavMeshSource meshes of this object's scene; loads the result when enabled.
    /// A scene loaded again with the same geometry and settings gets the nav mesh it built before.
    bool BuildNavMesh();
    const std::shared_ptr<const NavMeshData>& navMeshData() const { return data_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const NavMeshData> data_;
    NavMeshDataInstance instance_;
};

}  // namespace engine
