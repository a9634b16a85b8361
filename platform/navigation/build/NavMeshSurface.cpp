#include "platform/navigation/build/NavMeshSurface.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/core/Scene.h"

namespace engine {

NavMeshSurface::NavMeshSurface(const NavMeshSurface& other) : Component(other), settings(other.settings) {}

NavMeshSurface::~NavMeshSurface() {
    if (instance_.valid()) NavMesh::RemoveNavMeshData(instance_);
}

bool NavMeshSurface::BuildNavMesh() {
    std::vector<NavMeshBuildSource> sources;
    std::vector<NavMeshSource*> marked;
    if (Scene* scene = gameObject()->scene())
        for (GameObject* root : scene->rootObjects()) root->GetComponentsInChildren(marked);
    for (NavMeshSource* m : marked) {
        auto* filter = m->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        NavMeshBuildSource src;
        src.area = m->area;
        const Matrix4x4& world = m->transform()->localToWorldMatrix();
        src.vertices.reserve(filter->mesh->vertices.size());
        for (const Vector3& v : filter->mesh->vertices) src.vertices.push_back(world.MultiplyPoint3x4(v));
        src.indices = filter->mesh->indices;
        sources.push_back(std::move(src));
    }
    data_ = BuildNavMeshData(sources, settings);
    if (!data_) Log::Warning("NavMeshSurface: nothing walkable in the scene");
    if (isActiveAndEnabled()) {
        NavMesh::RemoveNavMeshData(instance_);
        instance_ = NavMesh::AddNavMeshData(data_);
    }
    return data_ != nullptr;
}

void NavMeshSurface::Awake() {
    if (!data_) BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
    if (data_ && !instance_.valid()) instance_ = NavMesh::AddNavMeshData(data_);
}

void NavMeshSurface::OnDisable() {
    NavMesh::RemoveNavMeshData(instance_);
    instance_ = {};
}

}  // namespace engine
