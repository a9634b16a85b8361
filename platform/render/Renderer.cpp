#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/render/RenderSystem.h"

namespace engine {

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // The box of the transformed box: centre moves as a point, extents through |linear part|.
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    for (int row = 0; row < 3; ++row) {
        float e = 0.0f;
        for (int col = 0; col < 3; ++col) e += std::fabs(m.Get(row, col)) * local.extents[col];
        out.extents[row] = e;
    }
    return out;
}

Renderer::Renderer(const Renderer& o)
    : Component(o),
      sharedMaterial(o.sharedMaterial),
      shadowCastingMode(o.shadowCastingMode),
      receiveShadows(o.receiveShadows) {}

Renderer::~Renderer() {
    if (slot_.system) slot_.system->Remove(this);
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    const Bounds local = localBounds();
    BoundsCache& c = boundsCache_;
    if (!c.valid || c.version != t->version() || !(c.local.center == local.center) ||
        !(c.local.extents == local.extents)) {
        c.world = TransformBounds(t->localToWorldMatrix(), local);
        c.local = local;
        c.version = t->version();
        c.valid = true;
        ++c.stamp;
    }
    return c.world;
}

Material* Renderer::material() {
    if (!sharedMaterial || sharedMaterial.get() != ownMaterial_) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        sharedMaterial->name += " (Instance)";
        ownMaterial_ = sharedMaterial.get();
    }
    return sharedMaterial.get();
}

void Renderer::OnEnable() {
    visible_ = false;
    tested_ = false;
    RenderSystem::Current().Add(this);
}

void Renderer::OnDisable() {
    visible_ = false;
    if (slot_.system) slot_.system->Remove(this);
}

const MeshFilter* MeshRenderer::Filter() const {
    const std::uint32_t version = gameObject()->hierarchyVersion();
    const MeshFilter* held = cache_.filter.get();
    if (!cache_.valid || cache_.version != version || (held && held->destroyQueued())) {
        cache_.filter = GetComponent<MeshFilter>();
        cache_.version = version;
        cache_.valid = true;
    }
    return cache_.filter.get();
}

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* filter = Filter();
    return filter && filter->mesh ? filter->mesh->bounds : Bounds{};
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (localBoundsOverride.extents != Vector3::zero() || !sharedMesh) return localBoundsOverride;
    return sharedMesh->bounds;
}

}  // namespace engine
