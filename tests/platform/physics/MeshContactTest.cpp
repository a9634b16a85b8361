#include <algorithm>

#include "platform/core/Mesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {

using MeshContactTest = PhysicsTest;

// A ball driven fast over a flat mesh crosses a triangle seam every few steps; each seam used to throw it
// into the air.
TEST_F(MeshContactTest, ABallDrivenFastOverAFlatMeshNeverLeavesIt) {
    struct Case {
        const char* name;
        int rows;  // cells along the road: the more, the more seams
        bool spinning;
    };
    for (const Case c : {Case{"long cells, rolling", 40, true}, Case{"short cells, rolling", 400, true},
                         Case{"short cells, sliding", 400, false}}) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        At("road", {0, 0, 0})
            ->AddComponent<MeshCollider>()
            ->set_sharedMesh(Mesh::Plane(12.0f, 2000.0f, 4, c.rows));
        Rigidbody* ball = Body(Sphere({0, 1.0f, -950.0f}, 1.0f), 100.0f);
        if (!c.spinning) ball->set_constraints(RigidbodyConstraints::FreezeRotation);
        float highest = 0.0f, fastestUp = 0.0f;
        for (int i = 0; i < 2400; ++i) {
            ball->set_velocity({0, ball->velocity().y, 37.0f});  // as a driving model holds its speed
            Steps(1);
            highest = std::max(highest, ball->position().y);
            fastestUp = std::max(fastestUp, ball->velocity().y);
        }
        EXPECT_GT(ball->position().z, 800.0f) << "the ball crossed the mesh";
        EXPECT_LT(highest, 1.05f) << "the ball left the surface";
        EXPECT_LT(fastestUp, 0.5f);
    }
}

}  // namespace physics_test

namespace physics_test {

TEST_F(MeshContactTest, CollidersOfOneMeshShareItsShapeWhichGoesWithTheLastOfThem) {
    auto plane = Mesh::Plane(10.0f, 10.0f, 2, 2);
    auto* a = At("a", {0, 0, 0})->AddComponent<MeshCollider>();
    auto* b = At("b", {20, 0, 0})->AddComponent<MeshCollider>();
    a->set_sharedMesh(plane);
    b->set_sharedMesh(plane);
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::Counts().meshShapes, 1);
    b->gameObject()->transform()->set_localScale({2, 1, 2});  // a rebuild of b keeps the shared shape
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::Counts().meshShapes, 1);
    EXPECT_TRUE(Physics::Raycast({20, 5, 9}, Vector3::down(), 10.0f)) << "b is twice as large now";

    Object::Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(Physics::Counts().meshShapes, 1);
    EXPECT_TRUE(Physics::Raycast({20, 5, 0}, Vector3::down(), 10.0f));
    Object::Destroy(b->gameObject());
    Frames(1);
    EXPECT_EQ(Physics::Counts().meshShapes, 0);
}

}  // namespace physics_test
