#include <gtest/gtest.h>

#include "NavigationFixture.h"

namespace nav_test {

TEST_F(NavigationTest, SurfaceBuildsAtSceneLoadAndLeavesWithItsScene) {
    NavMeshAgent* early = nullptr;
    LoadLevel([&] {
        early = Agent({5, 0, 5}, "EnabledBeforeTheSurface");  // earlier in the hierarchy than the surface
        Ground({0, 0, 0}, 30, 30);
    });
    EXPECT_TRUE(NavMesh::hasData());
    EXPECT_TRUE(early->isOnNavMesh());

    auto* survivor = Agent({0, 0, 0}, "Survivor");
    Object::DontDestroyOnLoad(survivor->gameObject());
    ASSERT_TRUE(survivor->isOnNavMesh());
    rt().RegisterScene(2, "Empty", [](Scene&) {});
    SceneManager::LoadSceneImmediate(2);
    EXPECT_FALSE(NavMesh::hasData());
    EXPECT_FALSE(survivor->isOnNavMesh());

    // The next level's nav mesh takes the waiting agent in.
    LoadLevel([] { Ground({0, 0, 0}, 30, 30); }, 3);
    EXPECT_TRUE(survivor->isOnNavMesh());
    ASSERT_TRUE(survivor->SetDestination({10, 0, 0}));
    EXPECT_TRUE(RunUntil([&] { return survivor->remainingDistance() <= 0.1f; }, 60 * 10));
}

TEST_F(NavigationTest, OnlyMarkedMeshesAreWalkableAndBlockersCarve) {
    LoadLevel([] {
        Ground({0, 0, 0}, 20, 20);
        auto* unmarked = GameObject::Create("Unmarked");
        unmarked->transform()->set_position({40, 0, 0});
        unmarked->AddComponent<MeshFilter>()->mesh = Mesh::Plane(20, 20);
        Block({5, 1, 5}, {4, 2, 4});
    });
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, hit, 2.0f));  // not marked
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.0f));   // under the blocker
    EXPECT_FALSE(NavMesh::SamplePosition({5, 2, 5}, hit, 1.0f));   // nor on top of it
    // The agent radius keeps the mesh half a unit from the blocker's sides.
    EXPECT_FALSE(NavMesh::SamplePosition({2.8f, 0, 5}, hit, 0.1f));
    EXPECT_TRUE(NavMesh::SamplePosition({2.2f, 0, 5}, hit, 0.3f));
}

TEST_F(NavigationTest, ALevelTwoThousandUnitsLongIsOneConnectedMesh) {
    LoadLevel([] {
        // A long road made of pieces, with a few blockers along it.
        for (int i = 0; i < 10; ++i) Ground({0, 0, 100.0f + 200.0f * i}, 100, 200);
        for (int i = 1; i < 10; ++i) Block({-20.0f + 4.0f * i, 1, 200.0f * i + 50}, {30, 2, 2});
    });
    ASSERT_TRUE(NavMesh::hasData());
    float length = NavMesh::PathLength({0, 0, 2}, {0, 0, 1998});
    EXPECT_GT(length, 1995.0f);
    EXPECT_LT(length, 2010.0f);
    auto* a = Agent({0, 0, 1990});
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavigationTest, BuildWithoutWalkableGeometryGivesNoMesh) {
    NavMeshBuildSource blocker;
    blocker.vertices = Mesh::Box({2, 2, 2})->vertices;
    blocker.indices = Mesh::Box({2, 2, 2})->indices;
    blocker.area = NavMeshArea::NotWalkable;
    EXPECT_EQ(BuildNavMeshData({}, {}), nullptr);
    EXPECT_EQ(BuildNavMeshData({blocker}, {}), nullptr);

    // Too steep to walk: a plane tilted by 60 degrees.
    NavMeshBuildSource ramp;
    auto plane = Mesh::Plane(10, 10);
    Quaternion tilt = Quaternion::Euler(60, 0, 0);
    for (Vector3 v : plane->vertices) ramp.vertices.push_back(tilt * v);
    ramp.indices = plane->indices;
    EXPECT_EQ(BuildNavMeshData({ramp}, {}), nullptr);
}

}  // namespace nav_test

namespace nav_test {

TEST_F(NavigationTest, RebuildingTheSurfacePicksUpNewGeometryAndKeepsAgentsOnIt) {
    LoadLevel([] { Ground({0, 0, 0}, 30, 30); });
    auto* surface = FindObjectOfType<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    auto* agent = Agent({-10, 0, 0});
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.2f));

    Block({5, 1, 5}, {4, 2, 4});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.2f));
    EXPECT_TRUE(agent->isOnNavMesh());

    // Disabling the surface unloads its mesh; enabling loads it again.
    surface->set_enabled(false);
    EXPECT_FALSE(NavMesh::hasData());
    EXPECT_FALSE(agent->isOnNavMesh());
    surface->set_enabled(true);
    EXPECT_TRUE(NavMesh::hasData());
    EXPECT_TRUE(agent->isOnNavMesh());
}

}  // namespace nav_test
