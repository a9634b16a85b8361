#include <gtest/gtest.h>

#include <vector>

#include "ZombieLevelFixture.h"
#include "zombies/ZombieDistanceCheckJob.h"
#include "zombies/ZombieTowardsPlayerJob.h"

namespace zombie_test {

using ZombieSensesTest = ZombieLevelTest;

TEST(ZombieJobs, DistanceIsSquaredAndDirectionIsUnitOrZero) {
    float distances[2] = {-1, -1};
    ZombieDistanceCheckJob d{distances, {3, 0, 4}, {0, 0, 0}, 2.0f};
    d.Execute(1);
    EXPECT_FLOAT_EQ(distances[1], 25.0f);
    EXPECT_FLOAT_EQ(distances[0], -1.0f) << "only its own index";

    struct Case {
        Vector3 player, zombie, expected;
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 1}, {0, 0, 1}},
        {{-2, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
        {{1, 0, 1}, {1, 0, 1}, {0, 0, 0}},          // same spot
        {{1.000005f, 0, 1}, {1, 0, 1}, {0, 0, 0}},  // within 0.00001
    };
    for (const Case& c : cases) {
        Vector3 out[1] = {{9, 9, 9}};
        ZombieTowardsPlayerJob t{out, c.player, c.zombie};
        t.Execute(0);
        EXPECT_NEAR(out[0].x, c.expected.x, 1e-6f);
        EXPECT_NEAR(out[0].y, c.expected.y, 1e-6f);
        EXPECT_NEAR(out[0].z, c.expected.z, 1e-6f);
    }
}

TEST_F(ZombieSensesTest, RangeIsStrictAndHorizontal) {
    LoadLevel({0, 0, 20}, 10);
    LookAway();
    ZombieController* zc = Spawn({0, 0, 5});
    auto* check = zc->GetComponent<ZombieDistanceCheck>();
    EXPECT_FLOAT_EQ(check->chasingDistance, 10.0f) << "the level's distance replaces the template's";
    struct Case {
        Vector3 vehicle;
        bool inRange;
    };
    const Case cases[] = {
        {{0, 0, 15}, false},                             // exactly at the distance
        {{6, 0, 13}, false},                             // 10 away diagonally
        {{0, 0, 14.99f}, true}, {{0, 50, 14.9f}, true},  // heights never matter
        {{0, -50, 5}, true},    {{0, 0, -6}, false},
    };
    for (const Case& c : cases) {
        vehicle->set_position(c.vehicle);
        EXPECT_EQ(check->PlayerInRange(), c.inRange)
            << c.vehicle.x << "," << c.vehicle.y << "," << c.vehicle.z;
    }
}

TEST_F(ZombieSensesTest, FacingTestUsesTheHorizontalDirectionAndADotAboveZeroPointSix) {
    LoadLevel({0, 0, 20}, 10);
    LookAway();
    ZombieController* zc = Spawn({0, 0, 0});
    auto* targeting = zc->GetComponent<ZombieTargeting>();
    struct Case {
        float yawDegrees;  // the zombie's heading, vehicle straight ahead at +Z
        Vector3 vehicle;
        bool towards;
    };
    const Case cases[] = {
        {0, {0, 0, 20}, true},    {0, {0, 30, 20}, true},  // far above, still ahead
        {45, {0, 0, 20}, true},                            // dot 0.707
        {53, {0, 0, 20}, true},                            // dot 0.602
        {54, {0, 0, 20}, false},                           // dot 0.588
        {180, {0, 0, 20}, false}, {0, {0, 5, 0}, false},   // straight above: no direction at all
    };
    for (const Case& c : cases) {
        zc->transform()->set_rotation(Quaternion::Euler(0, c.yawDegrees, 0));
        vehicle->set_position(c.vehicle);
        EXPECT_EQ(targeting->IsTowardsPlayer(), c.towards) << c.yawDegrees;
    }
}

TEST_F(ZombieSensesTest, ReachAndBlockingCastsFollowTheZombiesOwnAxes) {
    GameObject* blocker = nullptr;
    LoadLevel({0, 0, 20}, 10, 0, [&] {
        blocker = GameObject::Create("OtherZombie");
        blocker->layer = kZombieLayer;
        blocker->AddComponent<CapsuleCollider>()->set_center({0, 1, 0});
    });
    LookAway();
    ZombieController* zc = Spawn({0, 0, 0});
    auto* targeting = zc->GetComponent<ZombieTargeting>();
    struct Case {
        float yaw;
        Vector3 blockerAt, vehicleAt;
        bool blocked, canAttack;
    };
    const Case cases[] = {
        {0, {0, 0, 1.8f}, {0, 0, 20}, true, false},
        {0, {0, 0, -1.8f}, {0, 0, 2.5f}, false, true},  // behind; vehicle in the reach sphere
        {90, {1.8f, 0, 0}, {-3, 0, 0}, true, false},    // turned: the casts turn with it
        {90, {0, 0, 1.8f}, {2.5f, 0, 0}, false, true},
        {0, {0, 0, 6}, {0, 0, 6}, false, false},  // both beyond the casts
    };
    for (const Case& c : cases) {
        zc->transform()->set_rotation(Quaternion::Euler(0, c.yaw, 0));
        blocker->transform()->set_position(c.blockerAt);
        vehicle->set_position(c.vehicleAt);
        EXPECT_EQ(targeting->IsBlocked(), c.blocked) << c.yaw << " " << c.blockerAt.x << "," << c.blockerAt.z;
        EXPECT_EQ(targeting->CanAttackPlayer(), c.canAttack)
            << c.yaw << " " << c.vehicleAt.x << "," << c.vehicleAt.z;
    }
    // A dead zombie's hit shape is off: it blocks no one.
    ZombieController* ahead = Spawn({0, 0, 1.8f});
    blocker->SetActive(false);
    zc->transform()->set_rotation(Quaternion::identity());
    EXPECT_TRUE(targeting->IsBlocked());
    ahead->GetShot();
    EXPECT_FALSE(targeting->IsBlocked());
}

}  // namespace zombie_test
