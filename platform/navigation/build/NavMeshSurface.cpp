#include "platform/navigation/build/NavMeshSurface.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {

/// What a scene built last, by build index: loading the same scene again reuses its nav mesh instead of
/// building it anew, and each scene keeps one at most.
class NavMeshBuildCache final : public Subsystem {
public:
    struct Entry {
        std::uint64_t key = 0;
        std::shared_ptr<const NavMeshData> data;
    };
    std::unordered_map<int, Entry> byScene;
};

/// FNV-1a over the bytes of the build's input.
class Fingerprint {
public:
    template <class T>
    void Add(const T* data, std::size_t count) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count * sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, 1);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t KeyOf(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    Fingerprint f;
    for (const NavMeshBuildSource& src : sources) {
        f.Add(src.vertices.data(), src.vertices.size());
        f.Add(src.indices.data(), src.indices.size());
        f.Add(src.area);
        f.Add(src.vertices.size());
    }
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.voxelSize, s.voxelHeight,
                    s.minRegionArea})
        f.Add(v);
    f.Add(s.tileSize);
    return f.value();
}

}  // namespace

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
    const std::uint64_t key = KeyOf(sources, settings);
    const Scene* scene = gameObject()->scene();
    NavMeshBuildCache::Entry* cached =
        scene && !scene->isPersistent()
            ? &Runtime::Current().Get<NavMeshBuildCache>().byScene[scene->buildIndex()]
            : nullptr;
    if (cached && cached->data && cached->key == key) {
        data_ = cached->data;
    } else {
        data_ = BuildNavMeshData(sources, settings);
        if (cached) *cached = {key, data_};
    }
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
