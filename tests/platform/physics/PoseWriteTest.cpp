#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using PoseWriteTest = PhysicsTest;

// Writing a body's object to the pose it already has is no change, so a sleeping body sleeps on; moving it,
// or asking it to wake, wakes it. Code that wants a body awake says so: a same-pose write is not the way.
TEST_F(PoseWriteTest, OnlyARealMoveOrAWakeUpWakesASleepingBody) {
    Box({0, -0.5f, 0}, {20, 1, 20});  // the floor
    Rigidbody* rb = Body(Box({0, 0.5f, 0}, {1, 1, 1}), 1);
    Steps(200);  // settles, then falls asleep after Bullet's two quiet seconds
    ASSERT_TRUE(rb->IsSleeping());

    Transform* t = rb->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    t->SetPositionAndRotation(p, q);
    t->set_position(p);
    t->set_rotation(q);
    Steps(1);
    EXPECT_TRUE(rb->IsSleeping()) << "the same pose written again";

    t->set_position(p + Vector3{0, 2, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping()) << "lifted by code";
    Steps(150);
    ASSERT_TRUE(rb->IsSleeping()) << "back on the floor";
    EXPECT_NEAR(t->position().y, p.y, 1e-2f);

    rb->WakeUp();
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
}

}  // namespace
}  // namespace physics_test
