#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/spline/Spline.h"
#include "tests/support/EngineTest.h"
#include "zombies/ZombiePlacement.h"
#include "zombies/ZombieSpawnPoint.h"

namespace {

using namespace engine;

/// Flat ground with its top at y = 0 under a straight 100-unit road along +Z from the origin.
class ZombiePlacementTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::InitState(99);
        auto* ground = GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 50});
        ground->AddComponent<BoxCollider>()->set_size({60, 1, 120});

        road = GameObject::Create("Road")->AddComponent<SplineComputer>();
        std::vector<Vector3> controls;
        for (int z = 0; z <= 100; z += 10) controls.push_back({0, 0, static_cast<float>(z)});
        road->SetPoints(controls);
        vehicle = GameObject::Create("Vehicle")->transform();

        auto* holder = GameObject::Create("Templates");
        holder->SetActive(false);
        auto* tpl = GameObject::Create("SpawnPoint", holder->transform());
        pointTemplate = tpl->AddComponent<ZombieSpawnPoint>();

        auto* parentObject = GameObject::Create("ZombieParent");
        parentObject->AddComponent<ZombieParent>();
        placement = parentObject->AddComponent<ZombiePlacement>();
        placement->spawnPoint = pointTemplate;
        placement->player = vehicle;
        placement->spline = road;
        placement->startGap = 5;
        placement->spawnGap = 10;
    }

    std::vector<ZombieSpawnPoint*> Laid() const {
        std::vector<ZombieSpawnPoint*> out;
        Transform* t = placement->transform();
        for (int i = 0; i < t->childCount(); ++i)
            out.push_back(t->GetChild(i)->gameObject()->GetComponent<ZombieSpawnPoint>());
        return out;
    }
    /// Points per cluster, keyed by the road distance of the cluster's centre.
    std::map<int, int> Clusters() const {
        std::map<int, int> sizes;
        for (const Vector3& p : placement->spawnPoints) {
            const long k = std::lround((p.z - placement->startGap) / placement->spawnGap);
            const int centre =
                static_cast<int>(placement->startGap + static_cast<float>(k) * placement->spawnGap);
            EXPECT_LE(std::fabs(p.z - centre), ZombiePlacement::kClusterSpread + 1e-3f);
            EXPECT_LE(std::fabs(p.x), ZombiePlacement::kClusterSpread + 1e-3f);
            ++sizes[centre];
        }
        return sizes;
    }

    SplineComputer* road = nullptr;
    Transform* vehicle = nullptr;
    ZombieSpawnPoint* pointTemplate = nullptr;
    ZombiePlacement* placement = nullptr;
};

TEST_F(ZombiePlacementTest, LaysFixedSizeClustersAlongTheRoadUntilTheCountIsReached) {
    placement->zombieSpawnCount = {3, 3};
    placement->zombieCount = 10;
    EXPECT_EQ(placement->LayOutSpawnPoints(), 10);
    EXPECT_EQ(placement->transform()->childCount(), 10);
    EXPECT_EQ(Clusters(), (std::map<int, int>{{5, 3}, {15, 3}, {25, 3}, {35, 1}}));
}

TEST_F(ZombiePlacementTest, RandomClusterSizesStayInRangeAndStopAtTheRoadsEnd) {
    placement->zombieSpawnCount = {1, 8};
    placement->zombieCount = 1000;
    const int laid = placement->LayOutSpawnPoints();
    const std::map<int, int> clusters = Clusters();
    EXPECT_EQ(clusters.size(), 10u) << "clusters at 5, 15, ..., 95 of a 100-unit road";
    int total = 0;
    for (auto [centre, size] : clusters) {
        EXPECT_GE(size, 1) << centre;
        EXPECT_LE(size, 8) << centre;
        total += size;
    }
    EXPECT_EQ(laid, total);
    EXPECT_EQ(placement->transform()->childCount(), total);
}

TEST_F(ZombiePlacementTest, LaidPointsStandHalfAUnitAboveTheGroundWithOnlyAYaw) {
    placement->zombieSpawnCount = {2, 4};
    placement->zombieCount = 12;
    ASSERT_EQ(placement->LayOutSpawnPoints(), 12);
    const std::vector<ZombieSpawnPoint*> laid = Laid();
    ASSERT_EQ(laid.size(), placement->spawnPoints.size());
    for (size_t i = 0; i < laid.size(); ++i) {
        ZombieSpawnPoint* sp = laid[i];
        ASSERT_NE(sp, nullptr);
        const Vector3 at = sp->transform()->position();
        const Vector3 dropped = placement->spawnPoints[i];
        EXPECT_NEAR(at.y, 0.5f, 1e-3f);
        EXPECT_NEAR(at.x, dropped.x, 1e-3f);
        EXPECT_NEAR(at.z, dropped.z, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(sp->spawnPosition, at), 0.0f, 1e-4f)
            << "Place records the spawn position";
        EXPECT_NEAR(Vector3::Dot(sp->transform()->up(), Vector3::up()), 1.0f, 1e-4f) << "no pitch or roll";
        EXPECT_EQ(sp->player.get(), vehicle);
        EXPECT_EQ(sp->spline.get(), road);
    }
}

TEST_F(ZombiePlacementTest, PlaceWithoutGroundBelowChangesNothing) {
    auto* go = GameObject::Create("Lonely");
    go->transform()->set_position({500, 10, 0});  // beyond the ground
    auto* sp = go->AddComponent<ZombieSpawnPoint>();
    sp->spawnPosition = {1, 2, 3};
    sp->Place();
    EXPECT_EQ(go->transform()->position(), (Vector3{500, 10, 0}));
    EXPECT_EQ(sp->spawnPosition, (Vector3{1, 2, 3}));

    go->transform()->set_position({0, 150, 10});  // ground more than 100 units below
    sp->Place();
    EXPECT_EQ(sp->spawnPosition, (Vector3{1, 2, 3}));

    go->transform()->set_position({0, 60, 10});
    sp->Place();
    EXPECT_NEAR(sp->spawnPosition.y, 0.5f, 1e-3f);
}

}  // namespace
