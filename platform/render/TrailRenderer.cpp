#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"

namespace engine {

Bounds TrailRenderer::bounds() const {
    Bounds b{transform()->position(), {}};
    for (const Point& p : points_) b.Encapsulate(p.position);
    float half = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    b.extents += Vector3{half, half, half};
    return b;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    RenderSystem::Current().Add(this);
}

void TrailRenderer::OnDisable() {
    if (trailSlot_.system) trailSlot_.system->Remove(this);
    Renderer::OnDisable();
}

void TrailRenderer::Advance(double now) {
    auto firstLive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= time; });
    points_.erase(points_.begin(), firstLive);
    if (!emitting) return;
    Vector3 pos = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, pos) >= minVertexDistance)
        points_.push_back({pos, now});
}

}  // namespace engine
