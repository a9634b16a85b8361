// A collider's Bullet shape from its settings and scale; triangle-mesh shapes are cached, one per mesh.

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {

float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

MeshEntry* PhysicsWorld::MeshShape(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        MeshEntry& e = *it->second;
        if (e.vertexData == mesh->vertices.data() && e.vertexCount == mesh->vertices.size() &&
            e.indexCount == mesh->indices.size())
            return &e;
        // The mesh changed: colliders built from its old arrays keep them until they are rebuilt.
        if (e.users > 0) retiredMeshes_.push_back(std::move(it->second));
        meshes_.erase(it);
    }
    auto e = std::make_unique<MeshEntry>();
    e->mesh = mesh;
    e->vertexData = mesh->vertices.data();
    e->vertexCount = mesh->vertices.size();
    e->indexCount = mesh->indices.size();
    btIndexedMesh im;
    im.m_numTriangles = mesh->triangleCount();
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    im.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    im.m_numVertices = static_cast<int>(mesh->vertices.size());
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    im.m_vertexStride = sizeof(Vector3);
    im.m_indexType = PHY_INTEGER;
    im.m_vertexType = PHY_FLOAT;
    e->arrays = std::make_unique<btTriangleIndexVertexArray>();
    e->arrays->addIndexedMesh(im, PHY_INTEGER);
    e->shape = std::make_unique<btBvhTriangleMeshShape>(e->arrays.get(), true, true);
    e->edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(e->shape.get(), e->edges.get());
    MeshEntry* entry = e.get();
    meshes_[mesh.get()] = std::move(e);
    return entry;
}

void PhysicsWorld::ReleaseMesh(MeshEntry* e) {
    if (!e || --e->users > 0) return;
    const auto it = meshes_.find(e->mesh.get());
    if (it != meshes_.end() && it->second.get() == e) {
        meshes_.erase(it);
        return;
    }
    std::erase_if(retiredMeshes_, [e](const std::unique_ptr<MeshEntry>& r) { return r.get() == e; });
}

void PhysicsWorld::BuildShape(ColliderSlot& cs, Vector3 scale) {
    Collider* c = cs.collider;
    cs.shape = nullptr;
    cs.ownShape.reset();
    auto own = [&cs](std::unique_ptr<btCollisionShape> shape) {
        cs.shape = shape.get();
        cs.ownShape = std::move(shape);
    };
    // Let go of the old mesh shape only after taking the new one: a rebuild of the same mesh keeps it.
    MeshEntry* previous = std::exchange(cs.mesh, nullptr);
    cs.scale = scale;
    cs.center = {};
    Vector3 a = Abs(scale);
    if (auto* s = dynamic_cast<SphereCollider*>(c)) {
        float r = std::max(std::fabs(s->radius()) * MaxAbs(scale), 1e-4f);
        own(std::make_unique<btSphereShape>(r));
        cs.center = Vector3::Scale(s->center(), scale);
    } else if (auto* b = dynamic_cast<BoxCollider*>(c)) {
        Vector3 half = Vector3::Max(Vector3::Scale(Abs(b->size()), a) * 0.5f, Vector3{1e-4f, 1e-4f, 1e-4f});
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
        own(std::move(box));
        cs.center = Vector3::Scale(b->center(), scale);
    } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
        int axis = std::clamp(k->direction(), 0, 2);
        float radial = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        float r = std::max(std::fabs(k->radius()) * radial, 1e-4f);
        float h = std::fabs(k->height()) * a[axis];
        float cylinder = std::max(h - 2.0f * r, 0.0f);
        if (axis == 0)
            own(std::make_unique<btCapsuleShapeX>(r, cylinder));
        else if (axis == 1)
            own(std::make_unique<btCapsuleShape>(r, cylinder));
        else
            own(std::make_unique<btCapsuleShapeZ>(r, cylinder));
        cs.center = Vector3::Scale(k->center(), scale);
    } else if (auto* m = dynamic_cast<MeshCollider*>(c)) {
        const auto& mesh = m->sharedMesh();
        if (mesh && mesh->triangleCount() > 0 && !mesh->vertices.empty()) {
            cs.mesh = MeshShape(mesh);
            ++cs.mesh->users;
            // Unscaled, the mesh's own shape serves as is: the scaling wrapper costs every contact query.
            if (scale == Vector3{1, 1, 1})
                cs.shape = cs.mesh->shape.get();
            else
                own(std::make_unique<btScaledBvhTriangleMeshShape>(cs.mesh->shape.get(), ToBt(scale)));
        }
    }
    ReleaseMesh(previous);
}

}  // namespace engine::detail
