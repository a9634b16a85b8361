#include "content/RoadGeometry.h"

namespace content {

using engine::Vector3;

std::vector<Vector3> EvenlySpacedPoints(const std::function<Vector3(float)>& at, int count) {
    if (count < 2) count = 2;
    // A dense polyline measures the curve; the points are then read off at equal lengths.
    constexpr int kDense = 4096;
    std::vector<Vector3> dense(kDense + 1);
    std::vector<float> length(kDense + 1, 0.0f);
    for (int i = 0; i <= kDense; ++i) {
        dense[static_cast<std::size_t>(i)] = at(static_cast<float>(i) / kDense);
        if (i > 0)
            length[static_cast<std::size_t>(i)] =
                length[static_cast<std::size_t>(i - 1)] +
                Vector3::Distance(dense[static_cast<std::size_t>(i)], dense[static_cast<std::size_t>(i - 1)]);
    }
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count));
    std::size_t j = 0;
    for (int k = 0; k < count; ++k) {
        const float want = length.back() * static_cast<float>(k) / static_cast<float>(count - 1);
        while (j + 1 < dense.size() && length[j + 1] < want) ++j;
        if (j + 1 >= dense.size()) {
            points.push_back(dense.back());
            continue;
        }
        const float span = length[j + 1] - length[j];
        const float f = span > 0.0f ? (want - length[j]) / span : 0.0f;
        points.push_back(Vector3::Lerp(dense[j], dense[j + 1], f));
    }
    points.back() = dense.back();
    return points;
}

std::shared_ptr<engine::Mesh> RibbonMesh(const engine::SplineComputer& spline, float halfWidth, float y,
                                         int rows) {
    if (rows < 2) rows = 2;
    auto mesh = std::make_shared<engine::Mesh>();
    for (int i = 0; i < rows; ++i) {
        const engine::SplineSample s = spline.Evaluate(static_cast<double>(i) / (rows - 1));
        Vector3 right = Vector3::Cross(Vector3::up(), s.forward);
        right.y = 0.0f;
        right = right.normalized();
        const Vector3 centre = s.position + Vector3::up() * y;
        mesh->vertices.push_back(centre - right * halfWidth);
        mesh->vertices.push_back(centre + right * halfWidth);
    }
    auto idx = [](int side, int row) { return static_cast<std::uint32_t>(row * 2 + side); };
    for (int row = 0; row + 1 < rows; ++row) {
        // Up-facing, clockwise seen from above, as the engine's planes are wound.
        mesh->indices.insert(mesh->indices.end(), {idx(0, row), idx(0, row + 1), idx(1, row + 1)});
        mesh->indices.insert(mesh->indices.end(), {idx(0, row), idx(1, row + 1), idx(1, row)});
    }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

Vector3 BesideRoad(const engine::SplineComputer& spline, double percent, float side) {
    const engine::SplineSample s = spline.Evaluate(percent);
    Vector3 right = Vector3::Cross(Vector3::up(), s.forward);
    right.y = 0.0f;
    return s.position + right.normalized() * side;
}

}  // namespace content
