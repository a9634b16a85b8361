#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Joystick.h"
#include "tests/support/EngineTest.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/InputManager_Torvik.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class AutopilotTest : public testing_support::EngineTest {
protected:
    /// A road from the origin along +z that bends by `bend` units sideways (+x: to the right) 40 units on.
    engine::SplineComputer* Road(float bend) {
        auto* road = engine::GameObject::Create("Road")->AddComponent<engine::SplineComputer>();
        road->SetPoints({{0, 0, -20}, {0, 0, 0}, {bend * 0.3f, 0, 20}, {bend, 0, 40}, {bend * 2, 0, 60}});
        return road;
    }
    Vector2 Stick(const engine::SplineComputer& road, Vector3 position, Vector3 forward, float yawRate = 0) {
        return app::Autopilot::Stick(road, road.CalculateLength(), position, forward, yawRate, settings);
    }
    app::Autopilot::Settings settings;
};

TEST_F(AutopilotTest, SteersTowardsTheRoadAheadWithTheDrivingModelsSign) {
    // Positive steering turns the body to the right (clockwise seen from above, towards +x from +z).
    struct Case {
        const char* what;
        float bend;
        Vector3 position;
        Vector3 forward;
        float yawRate;
        int sign;
    };
    const std::vector<Case> cases{
        {"road bends right", 30, {0, 0, 0}, {0, 0, 1}, 0, +1},
        {"road bends left", -30, {0, 0, 0}, {0, 0, 1}, 0, -1},
        {"left of a straight road", 0, {-4, 0, 0}, {0, 0, 1}, 0, +1},
        {"right of a straight road", 0, {4, 0, 0}, {0, 0, 1}, 0, -1},
        {"heading off to the left", 0, {0, 0, 0}, Vector3{-1, 0, 2}.normalized(), 0, +1},
        {"heading off to the right", 0, {0, 0, 0}, Vector3{1, 0, 2}.normalized(), 0, -1},
        {"on the road, turning right fast", 0, {0, 0, 0}, {0, 0, 1}, 60, -1},
        {"on the road, turning left fast", 0, {0, 0, 0}, {0, 0, 1}, -60, +1},
    };
    for (const Case& c : cases) {
        engine::Runtime::Reset();
        const engine::SplineComputer* road = Road(c.bend);
        const Vector2 stick = Stick(*road, c.position, c.forward, c.yawRate);
        EXPECT_EQ(stick.x > 0.01f ? 1 : stick.x < -0.01f ? -1 : 0, c.sign) << c.what << ": " << stick.x;
        // The throttle stays held: the stick on its rim, pushed forward.
        EXPECT_NEAR(stick.magnitude(), 1.0f, 1e-4f) << c.what;
        EXPECT_GE(stick.y, 0.7f) << c.what;
    }
}

TEST_F(AutopilotTest, HoldsTheStickStraightOnAStraightRoadAndAtFullLockWhenFacingAway) {
    const engine::SplineComputer* road = Road(0);
    Vector2 straight = Stick(*road, {0, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(straight.x, 0.0f, 1e-3f);
    EXPECT_NEAR(straight.y, 1.0f, 1e-3f);
    // Facing back down the road: full lock, and still throttle so that the turn happens at all.
    Vector2 away = Stick(*road, {0, 0, 0}, Vector3{0.2f, 0, -1}.normalized());
    EXPECT_NEAR(std::fabs(away.x), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(away.y, std::sqrt(0.5f), 1e-3f);
    // Past the road's end there is nothing ahead to turn to.
    Vector2 past = Stick(*road, road->EvaluatePosition(1.0) + Vector3{0, 0, 1}, {1, 0, 0});
    EXPECT_TRUE(std::isfinite(past.x) && std::isfinite(past.y));
}

TEST_F(AutopilotTest, FindsTheVehicleAndSetsItsJoystickAgainAfterTheSceneIsReplaced) {
    app::Autopilot pilot;
    EXPECT_FALSE(pilot.Drive());  // nothing to drive yet
    for (int round = 0; round < 2; ++round) {
        if (round == 1) engine::Runtime::Reset();  // the old objects are gone, their references absent
        Road(30);
        auto* vehicle = engine::GameObject::Create("Vehicle");
        vehicle->SetActive(false);
        auto* car = vehicle->AddComponent<Torvik::ArcadeVehicleController>();
        auto* input = vehicle->AddComponent<Torvik::InputManager_Torvik>();
        auto* body = engine::GameObject::Create("Body", vehicle->transform());
        car->carBody = body->AddComponent<engine::Rigidbody>();
        auto* joystick = engine::GameObject::Create("Joystick")->AddComponent<engine::Joystick>();
        input->arcadeVehicleController = car;
        input->joystick = joystick;
        vehicle->SetActive(true);

        ASSERT_TRUE(pilot.Drive()) << "round " << round;
        EXPECT_GT(joystick->Horizontal(), 0.0f) << "round " << round;
        EXPECT_GT(joystick->Vertical(), 0.7f) << "round " << round;
        EXPECT_EQ(joystick->Direction(), pilot.lastStick());
    }
}

}  // namespace
