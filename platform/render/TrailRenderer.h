#pragma once
// A trail left behind a moving object: points dropped at Stage::Render while emitting, each kept
// for `time` seconds of scaled game time.

#include <vector>

#include "platform/core/Jobs.h"
#include "platform/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;        // seconds a point lives
    float startWidth = 1.0f;  // world units at the head
    float endWidth = 1.0f;    // world units at the tail
    float widthMultiplier = 1.0f;
    float minVertexDistance = 0.1f;  // world units between dropped points
    /// While false, no new points are dropped; existing ones age out.
    bool emitting = true;

    /// Drops every point at once.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_[static_cast<std::size_t>(index)].position; }

    Bounds bounds() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    void Advance(double now);
    struct Point {
        Vector3 position;
        double born;
    };
    // Trails start and grow all through a run: their points live in recycled blocks.
    std::vector<Point, detail::BlockAllocator<Point>> points_;
    detail::RenderSlot trailSlot_;
};

}  // namespace engine
