#include <gtest/gtest.h>

#include "tests/vehicle/DrivingFixture.h"

namespace driving_test {
namespace {

TEST_F(DrivingTest, TheTrailTakesItsWidthAtCreationAndDrawsWhileEnabled) {
    Build();
    EXPECT_FLOAT_EQ(trail->startWidth, 0.3f);
    EXPECT_TRUE(trail->emitting);
    skid->set_enabled(false);
    EXPECT_FALSE(trail->emitting);
    skid->set_enabled(true);
    EXPECT_TRUE(trail->emitting);
    car->skidWidth = 2;
    EXPECT_FLOAT_EQ(trail->startWidth, 0.3f) << "read once";
}

TEST_F(DrivingTest, SmokePlaysAboveTenOnTheGroundAndKeepsItsStateInTheAir) {
    struct Case {
        const char* what;
        Vector3 velocity;
        float height;
        bool emitting;
    };
    // Each case starts from the state the previous one left.
    const Case cases[] = {
        {"slow on the ground", {0, 0, 8}, 0.5f, false},
        {"fast sideways on the ground", {9, 0, 6}, 0.5f, true},
        {"slow in the air keeps smoking", {0, 0, 2}, 5, true},
        {"exactly ten on the ground stops", {0, 0, 10}, 0.5f, false},
        {"fast in the air stays clear", {0, 0, 20}, 5, false},
        {"fast backwards on the ground", {0, 0, -11}, 0.5f, true},
    };
    Build();
    for (const Case& c : cases) {
        sphere->transform()->set_position({0, c.height, 0});
        Moving(c.velocity);
        Step();
        EXPECT_EQ(smoke->isEmitting(), c.emitting) << c.what;
    }
    EXPECT_EQ(smoke->playCount(), 2);
}

}  // namespace
}  // namespace driving_test
