#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/detail/NavigationWorld.h"

namespace engine {

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    return {detail::World().Load(std::move(data))};
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
    if (auto* w = Runtime::Current().Find<detail::NavigationWorld>()) w->Unload(instance.id);
}

bool NavMesh::hasData() {
    auto* w = Runtime::Current().Find<detail::NavigationWorld>();
    return w && w->loaded();
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    const float p[3] = {source.x, source.y, source.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    if (!detail::World().Nearest(p, ext, nearest)) return false;
    const Vector3 at{nearest[0], nearest[1], nearest[2]};
    const float d = Vector3::Distance(at, source);
    if (d > maxDistance) return false;
    hit = {at, d, true};
    return true;
}

float NavMesh::PathLength(Vector3 from, Vector3 to) {
    return detail::World().PathLength(from, to);
}

}  // namespace engine
