#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/spline/Spline.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A 2,000-unit road that winds left and right and climbs a little.
std::vector<Vector3> CurvedRoad() {
    std::vector<Vector3> pts;
    for (int i = 0; i <= 40; ++i) {
        float z = 50.0f * static_cast<float>(i);
        pts.push_back({40.0f * std::sin(static_cast<float>(i) * 0.6f),
                       2.0f * std::sin(static_cast<float>(i) * 0.3f), z});
    }
    return pts;
}

// Brute force: a fine scan of the whole curve, then golden-section refinement around the best sample.
double NearestByScan(const SplineComputer& s, Vector3 q) {
    auto d2 = [&](double p) { return (s.EvaluatePosition(p) - q).sqrMagnitude(); };
    const int n = 200000;
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (d2(static_cast<double>(i) / n) < d2(static_cast<double>(best) / n)) best = i;
    double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
    for (int k = 0; k < 80; ++k) {
        double a = lo + (hi - lo) * 0.382, b = lo + (hi - lo) * 0.618;
        (d2(a) < d2(b) ? hi : lo) = (d2(a) < d2(b) ? b : a);
    }
    return 0.5 * (lo + hi);
}

class SplineTest : public testing_support::EngineTest {
protected:
    SplineComputer* MakeSpline(std::vector<Vector3> pts) {
        auto* s = GameObject::Create("Road")->AddComponent<SplineComputer>();
        s->SetPoints(std::move(pts));
        return s;
    }
};

}  // namespace

TEST_F(SplineTest, CurvePassesThroughEveryControlPointWithUnitTangents) {
    auto pts = CurvedRoad();
    auto* s = MakeSpline(pts);
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        SplineSample at = s->Evaluate(static_cast<double>(i) / (pts.size() - 1));
        EXPECT_NEAR(Vector3::Distance(at.position, pts[i]), 0.0f, 1e-3f) << "point " << i;
        EXPECT_NEAR(at.forward.magnitude(), 1.0f, 1e-5f);
        EXPECT_GT(at.forward.z, 0.0f);  // the road runs towards +Z
    }
    EXPECT_EQ(s->Evaluate(-0.5).position, pts.front());
    EXPECT_EQ(s->Evaluate(1.5).position, pts.back());
}

TEST_F(SplineTest, LengthOfAStraightLineIsItsDistanceAndPartsAddUp) {
    auto* line = MakeSpline({{0, 0, 0}, {0, 0, 100}, {0, 0, 300}, {0, 0, 600}});
    EXPECT_NEAR(line->CalculateLength(), 600.0f, 0.01f);

    auto* road = MakeSpline(CurvedRoad());
    float whole = road->CalculateLength();
    EXPECT_GT(whole, 2000.0f);  // longer than its straight span: it winds
    EXPECT_NEAR(road->CalculateLength(0.0, 0.37) + road->CalculateLength(0.37, 1.0), whole, 0.01f);
    // A dense polyline agrees with the integral.
    double poly = 0;
    for (int i = 0; i < 100000; ++i)
        poly += Vector3::Distance(road->EvaluatePosition(i / 100000.0),
                                  road->EvaluatePosition((i + 1) / 100000.0));
    EXPECT_NEAR(whole, poly, 0.05);
}

TEST_F(SplineTest, ProjectionMatchesAFullScanOnACurvedRoad) {
    auto* s = MakeSpline(CurvedRoad());
    // On the road, beside it on the inside and outside of bends, above it, and far off to one side.
    const Vector3 queries[] = {{0, 0, 0},     {10, 0, 120},   {-35, 0, 333},  {38, 1, 777.7f},
                               {0, 30, 1000}, {60, 0, 1500},  {-80, 0, 1234}, {5, -3, 1999},
                               {300, 0, 900}, {-2, 0, 42.5f}, {20, 0, 1650}};
    for (Vector3 q : queries) {
        double got = s->Project(q);
        double want = NearestByScan(*s, q);
        float gotDist = Vector3::Distance(s->EvaluatePosition(got), q);
        float wantDist = Vector3::Distance(s->EvaluatePosition(want), q);
        EXPECT_LE(gotDist, wantDist + 1e-3f) << "query " << q.x << "," << q.y << "," << q.z;
        EXPECT_NEAR(got, want, 1e-5) << "query " << q.x << "," << q.y << "," << q.z;
    }
}

TEST_F(SplineTest, ProjectionMatchesAFullScanOnARoadThatTurnsAwayFromItsBox) {
    // An L over a wide box: much of the box lies far from the road.
    auto* s = MakeSpline({{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}, {500, 0, 1000}, {1000, 0, 1000}});
    const Vector3 queries[] = {{700, 0, 200}, {300, 0, 650}, {20, 0, 990}, {900, 0, 300}, {-30, 0, 1030}};
    for (Vector3 q : queries) {
        // Far from the road the distance is flat along it: the percents agree less closely than the
        // distances.
        double got = s->Project(q), want = NearestByScan(*s, q);
        EXPECT_NEAR(got, want, 1e-3) << q.x << "," << q.z;
        EXPECT_LE(Vector3::Distance(s->EvaluatePosition(got), q),
                  Vector3::Distance(s->EvaluatePosition(want), q) + 1e-3f);
    }
}

TEST_F(SplineTest, ProjectionPicksTheNearerBranchOfAHairpin) {
    // Two legs 12 units apart joined by a tight bend, the second one on a ramp.
    auto* s =
        MakeSpline({{0, 0, 0}, {0, 0, 60}, {0, 0, 100}, {6, 0, 106}, {12, 1, 100}, {12, 3, 60}, {12, 5, 0}});
    const Vector3 queries[] = {{5, 0, 50}, {7, 2, 50}, {6, 0, 103}, {6, 0, 112}, {-3, 0, 104}, {15, 4, 20}};
    for (Vector3 q : queries) {
        // Around the bend the distance barely changes along the curve: compare distances, not percents.
        double got = s->Project(q), want = NearestByScan(*s, q);
        EXPECT_NEAR(got, want, 1e-4) << "query " << q.x << "," << q.y << "," << q.z;
        EXPECT_LE(Vector3::Distance(s->EvaluatePosition(got), q),
                  Vector3::Distance(s->EvaluatePosition(want), q) + 1e-4f);
    }
}

TEST_F(SplineTest, ProjectionOfPointsOnTheCurveGivesTheirPercentInDoublePrecision) {
    auto* s = MakeSpline(CurvedRoad());
    for (double p : {0.0, 0.0001, 0.25, 0.5123456, 0.75, 0.9999, 1.0}) {
        EXPECT_NEAR(s->Project(s->EvaluatePosition(p)), p, 2e-6) << p;
    }
}

TEST_F(SplineTest, ProjectionClampsToBothEnds) {
    auto* s = MakeSpline(CurvedRoad());
    Vector3 start = s->EvaluatePosition(0), end = s->EvaluatePosition(1);
    Vector3 startDir = s->Evaluate(0).forward, endDir = s->Evaluate(1).forward;
    EXPECT_EQ(s->Project(start), 0.0);
    EXPECT_EQ(s->Project(end), 1.0);
    EXPECT_EQ(s->Project(start - startDir * 25.0f), 0.0);
    EXPECT_EQ(s->Project(end + endDir * 25.0f), 1.0);
    EXPECT_EQ(s->Project(start - startDir * 5000.0f), 0.0);
    EXPECT_EQ(s->Project(end + endDir * 5000.0f), 1.0);
}

TEST_F(SplineTest, DegenerateSplinesProjectToZero) {
    auto* empty = MakeSpline({});
    auto* single = MakeSpline({{1, 2, 3}});
    EXPECT_EQ(empty->Project({5, 5, 5}), 0.0);
    EXPECT_EQ(single->Project({5, 5, 5}), 0.0);
    EXPECT_EQ(single->EvaluatePosition(0.7), Vector3(1, 2, 3));
    EXPECT_EQ(empty->CalculateLength(), 0.0f);
}

TEST_F(SplineTest, ProjectorFollowsItsObjectAndItsSpline) {
    auto* s = MakeSpline({{0, 0, 0}, {0, 0, 100}});
    auto* car = GameObject::Create("Car");
    auto* projector = car->AddComponent<SplineProjector>();
    EXPECT_EQ(projector->result().percent, 0.0);  // no spline yet

    projector->spline = s;
    car->transform()->set_position({3, 0, 25});
    EXPECT_NEAR(projector->result().percent, 0.25, 1e-9);
    EXPECT_NEAR(projector->result().position.z, 25.0f, 1e-4f);

    car->transform()->set_position({-3, 0, 80});
    EXPECT_NEAR(projector->percent(), 0.8, 1e-9);

    // Moving a parent moves the projected child too.
    auto* trailer = GameObject::Create("Trailer", car->transform());
    auto* child = trailer->AddComponent<SplineProjector>();
    child->spline = s;
    EXPECT_NEAR(child->percent(), 0.8, 1e-9);
    car->transform()->set_position({0, 0, 10});
    EXPECT_NEAR(child->percent(), 0.1, 1e-9);

    // A reshaped spline is picked up, and a destroyed one reads as no spline.
    s->SetPoints({{0, 0, 0}, {0, 0, 20}});
    EXPECT_NEAR(projector->percent(), 0.5, 1e-9);
    Object::Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(projector->percent(), 0.0);
}
