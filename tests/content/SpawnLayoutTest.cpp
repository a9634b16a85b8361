#include "content/SpawnLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/RoadGeometry.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector3;

class RoadLayoutTest : public testing_support::EngineTest {
protected:
    /// A road of about 1,000 units with one gentle swing.
    engine::SplineComputer* MakeRoad() {
        auto* road = engine::GameObject::Create("Road")->AddComponent<engine::SplineComputer>();
        road->SetPoints(content::EvenlySpacedPoints(
            [](float s) {
                return Vector3{30.0f * std::sin(6.2831853f * s), 0.0f, 1000.0f * s};
            },
            21));
        return road;
    }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(RoadLayoutTest, ControlPointsAreEvenlySpacedSoPercentFollowsDistance) {
    engine::SplineComputer* road = MakeRoad();
    const auto& p = road->points();
    ASSERT_EQ(p.size(), 21u);
    const float first = Vector3::Distance(p[0], p[1]);
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(p[i], p[i + 1]), first, 0.01f * first);
    const float length = road->CalculateLength();
    EXPECT_NEAR(road->CalculateLength(0.0, 0.5), length * 0.5f, 0.01f * length);
}

TEST_F(RoadLayoutTest, RibbonFollowsTheRoadAtItsWidth) {
    engine::SplineComputer* road = MakeRoad();
    auto mesh = content::RibbonMesh(*road, 6.0f, 0.5f, 51);
    ASSERT_EQ(mesh->vertices.size(), 102u);
    ASSERT_EQ(mesh->triangleCount(), 100);
    for (std::size_t i = 0; i < mesh->vertices.size(); i += 2) {
        const Vector3 left = mesh->vertices[i], right = mesh->vertices[i + 1];
        EXPECT_NEAR(Vector3::Distance(left, right), 12.0f, 1e-3f);
        EXPECT_FLOAT_EQ(left.y, 0.5f);
        const double mid = road->Project((left + right) * 0.5f);
        EXPECT_LT(Flat(road->EvaluatePosition(mid), (left + right) * 0.5f), 0.05f);
    }
    for (const Vector3& n : mesh->normals) EXPECT_GT(n.y, 0.99f);  // facing up
}

TEST_F(RoadLayoutTest, SpawnPointsLieBesideTheRoadOnBothSidesAndThickenAlongIt) {
    engine::SplineComputer* road = MakeRoad();
    content::SpawnLayout layout{1, 6, 50.0f, 20.0f, 10.0f, 5.0f, 9.0f, 0.0f, 7};
    const auto points = content::LayOutSpawnPositions(*road, layout);
    ASSERT_GT(points.size(), 150u);
    ASSERT_LT(points.size(), 500u);
    int left = 0, right = 0, firstThird = 0, lastThird = 0;
    for (const Vector3& p : points) {
        engine::SplineSample s;
        road->Project(p, s);
        const float off = Flat(s.position, p);
        EXPECT_GE(off, 5.0f - 0.3f);
        EXPECT_LE(off, 9.0f + 0.3f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        (Vector3::Dot(Vector3::Cross(Vector3::up(), s.forward), p - s.position) > 0 ? right : left) += 1;
        if (s.percent < 1.0 / 3) ++firstThird;
        if (s.percent > 2.0 / 3) ++lastThird;
        EXPECT_GT(s.percent * road->CalculateLength(), 50.0f - layout.spawnGap);
    }
    EXPECT_GT(left, static_cast<int>(points.size()) / 3);
    EXPECT_GT(right, static_cast<int>(points.size()) / 3);
    EXPECT_GT(lastThird, firstThird * 3 / 2);

    // The same seed lays the same points.
    EXPECT_EQ(content::LayOutSpawnPositions(*road, layout).size(), points.size());
    EXPECT_EQ(content::LayOutSpawnPositions(*road, layout).back().x, points.back().x);
}

}  // namespace
