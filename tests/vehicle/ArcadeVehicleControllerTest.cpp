/*
 * Steps the vehicle controller through physics and checks its drive, steering, friction, ground
 * tests, gas use and behaviour at the end of the run. Build makes a vehicle from the given
 * options, ProvideInputs and Moving set the controls and the starting velocity, and Step advances
 * fixed steps. A record in spends holds the vehicle's state at the moment gas was announced, so a
 * test can see the drive's result before contact with the road alters it. Tables whose rows would
 * affect one another reset the runtime and build again for each row, and clear spends where they
 * read it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/vehicle/DrivingFixture.h"

namespace driving_test {
namespace {

using Mode = ArcadeVehicleController::MovementMode;
using Check = ArcadeVehicleController::groundCheck;

Managers::EventManager* Hub() {
    return Managers::EventManager::Instance();
}

// The tolerance holds for each axis on its own, so the whole difference may be slightly longer
// than it.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(DrivingTest, StatsSetTopSpeedAccelerationAndDeceleration) {
    Build({.topSpeed = 42, .acceleration = 7});
    EXPECT_EQ(car->MaxSpeed, 42.0f);
    EXPECT_EQ(car->accelaration, 7.0f);
    // Deceleration is derived as twice the acceleration, here 2 x 7.
    EXPECT_EQ(car->deceleration, 14.0f);
    EXPECT_EQ(Physics::defaultMaxAngularVelocity(), 50.0f) << "only the spinning mode lifts the limit";
}

TEST_F(DrivingTest, FullThrottleClosesInOnTopSpeedWithoutPassingIt) {
    Build();
    car->ProvideInputs(0, 1, 0);
    Step();
    ASSERT_EQ(spends.size(), 1u);
    // Lerp from rest towards 30 along the body's forward axis by accelaration / 10 * dt.
    EXPECT_NEAR(spends[0].sphereVelocity.z, 30 * (10.0f / 10 * kStep), 1e-3f);
    EXPECT_NEAR(spends[0].sphereVelocity.x, 0, 1e-4f);

    Step(1500);  // 30 s
    float speed = sphere->velocity().magnitude();
    EXPECT_GT(speed, 22.0f) << "rolling contact costs a little of the top speed";
    // Half a unit is allowed above the top speed of 30.
    EXPECT_LE(speed, 30.5f);
    EXPECT_GT(sphere->position().z, 300.0f);
    EXPECT_NEAR(sphere->position().x, 0, 0.5f) << "no steering, straight ahead";
}

TEST_F(DrivingTest, DriveTargetsFollowThrottleDirectionAndRolling) {
    struct Case {
        const char* what;
        float startSpeed;  // along the body's forward axis
        float throttle;
        float target;  // the drive's target speed along forward
        float rate;    // share of the way per step
    };
    // Driving closes 0.02 of the gap per step. Coasting uses the deceleration of 20 and closes
    // 0.04.
    const float drive = 10.0f / 10 * kStep, brake = 20.0f / 10 * kStep;
    // Negative throttle scales 30 while the vehicle still rolls forward, and 12 otherwise, so -0.5
    // while rolling backwards aims at -6. Throttle must be beyond 0.1 either way to drive at all.
    const Case cases[] = {
        {"pulling back while rolling forward brakes towards full reverse", 20, -1, -30, drive},
        {"reverse from rest is capped at 12", 0, -1, -12, drive},
        {"reverse while rolling backwards stays capped at 12", -5, -0.5f, -6, drive},
        {"half throttle aims at half the top speed", 10, 0.5f, 15, drive},
        {"throttle of exactly 0.1 coasts", 10, 0.1f, 0, brake},
        {"throttle of exactly -0.1 coasts", 10, -0.1f, 0, brake},
        {"no throttle coasts", -8, 0, 0, brake},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        spends.clear();
        Build();
        car->ProvideInputs(0, c.throttle, 0);
        Moving({0, 0, c.startSpeed});
        Step();
        ASSERT_EQ(spends.size(), 1u) << c.what;
        // In the first row, 20 + (-30 - 20) x 0.02 gives 19; in the last, -8 + 8 x 0.04 gives
        // -7.68.
        float expected = c.startSpeed + (c.target - c.startSpeed) * c.rate;
        EXPECT_NEAR(spends[0].sphereVelocity.z, expected, 1e-3f) << c.what;
    }
}

TEST_F(DrivingTest, DriveFollowsTheBodysForwardAxis) {
    Build();
    body->set_rotation(Quaternion::Euler(0, 90, 0));
    car->ProvideInputs(0, 1, 0);
    Step();
    ASSERT_EQ(spends.size(), 1u);
    // A yaw of 90 degrees turns forward from +z to +x, so the 0.6 of the first step appears on x.
    ExpectNear(spends[0].sphereVelocity, Vector3{30 * kStep, 0, 0}, 1e-3f, "forward of a body turned right");
}

TEST_F(DrivingTest, SteeringTurnsTheBodyOnlyWhileMovingOrUnderThrottle) {
    struct Case {
        const char* what;
        float speed;  // along forward
        float throttle;
        float steer;
        float turns;  // expected sign of the yaw rate: -1, 0, +1
    };
    // Either throttle beyond 0.1 or enough speed allows a turn. The mirroring follows the rolling
    // direction and not the throttle, so reverse throttle from rest still turns with the stick.
    const Case cases[] = {
        {"standing without throttle does not turn", 0, 0, 1, 0},
        {"crawling below 1 without throttle does not turn", 0.9f, 0, 1, 0},
        {"throttle of exactly 0.1 at a crawl does not turn", 0.5f, 0.1f, 1, 0},
        {"throttle from rest turns", 0, 0.5f, 1, +1},
        {"rolling forward turns with the stick", 10, 0, -1, -1},
        {"rolling backwards mirrors the stick", -10, 0, 1, -1},
        {"reverse throttle from rest turns with the stick", 0, -1, 1, +1},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        spends.clear();
        Build();
        // Without drag the yaw rate after the step is just the torque times the step length, and
        // can be compared exactly.
        body->set_angularDrag(0);
        car->ProvideInputs(c.steer, c.throttle, 0);
        Moving({0, 0, c.speed});
        Step();
        // turn 0.5 x 100 x turnFactor, inertia 1, over one step; the turn curve falls from 1 to 0.5.
        float factor = 1 - 0.5f * std::fabs(c.speed) / 30;
        float expected = c.turns * std::fabs(c.steer) * 0.5f * 100 * factor * kStep;
        EXPECT_NEAR(body->angularVelocity().y, expected, 1e-3f) << c.what;
    }
}

TEST_F(DrivingTest, KartBrakingDriftsWithMoreSteeringAndLeavesTheSphereFree) {
    struct Case {
        bool kart;
        float brake;
        float factor;  // steering factor from rest, turn curve at 1
        RigidbodyConstraints sphereAfter;
    };
    // Only a kart braking by more than 0.1 gets the extra half of steering: 0.5 x 100 x 1.5 x 0.02
    // = 1.5. Without kart handling, the brake decides between locking and freeing the sphere at
    // each step.
    const Case cases[] = {
        {true, 0.5f, 1.5f, RigidbodyConstraints::FreezeRotationZ},  // the scene's constraint stays
        {true, 0.1f, 1.0f, RigidbodyConstraints::FreezeRotationZ},
        {false, 0.5f, 1.0f, RigidbodyConstraints::FreezeRotationX},
        {false, 0.1f, 1.0f, RigidbodyConstraints::None},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        Build({.kartLike = c.kart});
        body->set_angularDrag(0);
        // Set to a value that the controller's braking does not write, so finding it unchanged
        // proves that the kart cases leave the constraints alone.
        sphere->set_constraints(RigidbodyConstraints::FreezeRotationZ);
        car->ProvideInputs(1, 1, c.brake);
        Step();
        EXPECT_NEAR(body->angularVelocity().y, 0.5f * 100 * c.factor * kStep, 1e-3f)
            << c.kart << " " << c.brake;
        EXPECT_EQ(sphere->constraints(), c.sphereAfter) << c.kart << " " << c.brake;
    }
}

TEST_F(DrivingTest, OnTheGroundTheBodyEasesOntoTheRoadsNormal) {
    Build();
    auto* ramp = GameObject::Create("Ramp");
    ramp->layer = kGroundLayer;
    // The box is 1 high, so its top face passes a little above the road under the sphere and the
    // ground test meets the ramp first.
    ramp->transform()->set_position({0, -0.45f, 0});
    ramp->transform()->set_rotation(Quaternion::Euler(0, 0, 10));
    ramp->AddComponent<BoxCollider>()->set_size({10, 1, 10});
    const Vector3 normal = ramp->transform()->up();
    Step();
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(car->hit.collider->gameObject(), ramp);
    // One step covers 0.12 of the 10 degrees, so 8.8 remain.
    EXPECT_NEAR(Vector3::Angle(body->transform()->up(), normal), 10 * (1 - 0.12f), 0.05f);
}

TEST_F(DrivingTest, SteeringAtSpeedTurnsTheBodyAndBendsThePath) {
    Build();
    car->ProvideInputs(0.2f, 1, 0);
    Step(150);
    // Measured about the up axis, a turn to the right is positive.
    float heading = Vector3::SignedAngle(Vector3::forward(), body->transform()->forward(), Vector3::up());
    EXPECT_GT(heading, 5.0f) << "turned right";
    EXPECT_GT(sphere->position().x, 1.0f) << "a right turn bends the path to +x";
    EXPECT_GT(sphere->velocity().x, 0.5f) << "the drive follows the turned body";
}

TEST_F(DrivingTest, GroundTestsReachJustBelowTheSphere) {
    struct Case {
        Check check;
        float height;  // sphere centre; radius 0.5 on a road at 0
        bool grounded;
    };
    // Each limit is held between two heights: the ray loses the road between 0.69 and 0.72, the
    // sphere cast between 0.78 and 0.82.
    const Case cases[] = {
        {Check::rayCast, 0.5f, true},      {Check::rayCast, 0.69f, true},
        {Check::rayCast, 0.72f, false},    {Check::sphereCaste, 0.5f, true},
        {Check::sphereCaste, 0.78f, true}, {Check::sphereCaste, 0.82f, false},
        {Check::sphereCaste, 3.0f, false}, {Check::rayCast, 3.0f, false},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        Build({.check = c.check, .sphereHeight = c.height});
        // No weight, so that the sphere stays at the height under test.
        sphere->set_useGravity(false);
        bool found = car->grounded();
        EXPECT_EQ(found, c.grounded) << static_cast<int>(c.check) << " at " << c.height;
        // The hit is read only after a successful test, since a miss gives no road to compare
        // with.
        if (found) {
            ExpectNear(car->hit.normal, Vector3::up(), 1e-4f, "road normal");
            EXPECT_EQ(car->hit.collider->gameObject()->name(), "Road");
        }
    }
}

TEST_F(DrivingTest, GroundTestsOnlySeeTheDrivableLayers) {
    for (Check check : {Check::rayCast, Check::sphereCaste}) {
        Runtime::Reset();
        Build({.check = check});
        // The road is left out of this mask, and the sphere on its own layer must not pass for
        // ground.
        car->drivableSurface = 1 << kSphereLayer;
        EXPECT_FALSE(car->grounded()) << static_cast<int>(check);
        // The extra layer shows that the mask is read as a set of bits and not as a single layer.
        car->drivableSurface = (1 << kGroundLayer) | (1 << 3);
        EXPECT_TRUE(car->grounded()) << static_cast<int>(check);
    }
}

TEST_F(DrivingTest, SphereCastFollowsTheControllersOwnDownAxis) {
    Build({.check = Check::sphereCaste});
    EXPECT_TRUE(car->grounded());
    root->transform()->set_rotation(Quaternion::Euler(0, 0, 90));  // down now points along world +x
    // Placed after the rotation, so the sphere is at the tested spot whatever turning the root did
    // to it.
    sphere->transform()->set_position({0, 0.5f, 0});
    EXPECT_FALSE(car->grounded());
    root->transform()->set_rotation(Quaternion::identity());
    sphere->transform()->set_position({0, 0.5f, 0});
    EXPECT_TRUE(car->grounded());
}

TEST_F(DrivingTest, GasIsSpentEveryGroundedStepAndNeverInTheAir) {
    Build();
    Step(10);
    ASSERT_EQ(spends.size(), 10u);
    for (const Spend& s : spends) {
        // The amount is a base of 0.1 plus the sphere's share of the top speed of 30.
        EXPECT_NEAR(s.gas, 0.1f + s.sphereVelocity.magnitude() / 30, 1e-5f);
        EXPECT_NEAR(s.gas, 0.1f, 0.01f) << "a standing vehicle burns the base amount";
    }

    spends.clear();
    Frames(5, 0.0f);
    EXPECT_TRUE(spends.empty()) << "frames without physics steps burn nothing";

    sphere->transform()->set_position({0, 20, 0});
    Moving({});
    // Twenty steps last 0.4 s, too short a fall from height 20 to reach the road.
    Step(20);
    EXPECT_TRUE(spends.empty()) << "airborne";
}

TEST_F(DrivingTest, GasGrowsWithSpeedAndIsNotScaledByTheStep) {
    Build();
    // The step is halved, yet each one still announces about 0.1 + 30 / 30 = 1.1. A shorter step
    // therefore spends more per second.
    Time::set_fixedDeltaTime(0.01f);
    Moving({0, 0, 30});
    car->ProvideInputs(0, 1, 0);
    Step();
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_NEAR(spends[0].gas, 0.1f + 1.0f * spends[0].sphereVelocity.magnitude() / 30, 1e-5f);
    EXPECT_NEAR(spends[0].gas, 1.1f, 0.01f);
}

TEST_F(DrivingTest, TheStepReadsBodyFrictionAndGroundBeforeAnnouncingGas) {
    Build();
    car->ProvideInputs(0, 1, 0);
    Moving({40, 0, 20});
    Step();
    ASSERT_EQ(spends.size(), 1u);
    // The record mixes two moments of one step: carVelocity was read before the drive ran, while
    // sphereVelocity already includes it. Reordering the controller's step would show up here.
    const Spend& s = spends[0];
    ExpectNear(s.carVelocity, Vector3{40, 0, 20}, 1e-4f, "body velocity in its own axes");
    EXPECT_NEAR(s.friction, 1 - 0.4f, 1e-5f) << "friction set from the sideways speed first";
    EXPECT_TRUE(s.hitGround);
    // The drive has already run: 40 sideways eased towards 0 and 20 towards 30.
    ExpectNear(s.sphereVelocity, Vector3{40 * (1 - kStep), 0, 20 + 10 * kStep}, 1e-3f, "after the drive");
}

TEST_F(DrivingTest, FrictionFollowsSidewaysSpeedInTheBodysAxes) {
    struct Case {
        const char* what;
        float bodyYaw;
        Vector3 velocity;  // world
        float friction;
    };
    // Friction falls by 0.01 for each unit of sideways speed and ends at 0, so 80 leaves 0.2. The
    // 0.42 of the first row is the material's own value, which must survive the step.
    const Case cases[] = {
        {"no sideways speed leaves the material alone", 0, {0, 0, 25}, 0.42f},
        {"half of 100 sideways", 0, {50, 0, 0}, 0.5f},
        {"to the left counts the same", 0, {-50, 0, 0}, 0.5f},
        {"beyond the curve's end", 0, {150, 0, 0}, 0.0f},
        {"world forward is sideways for a body turned right", 90, {0, 0, 80}, 0.2f},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        spends.clear();
        Build();
        body->set_rotation(Quaternion::Euler(0, c.bodyYaw, 0));
        Moving(c.velocity);
        Step();
        EXPECT_NEAR(car->frictionMaterial->dynamicFriction, c.friction, 1e-4f) << c.what;
    }
}

TEST_F(DrivingTest, EndOfTheRunLeavesTheVelocityDriveOnlyBrakingAndBurnsNoMoreGas) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // event manager through Hub().
        void (*raise)();
        bool ends;
    };
    // A lost level is the one row that leaves the drive and the gas announcements running.
    const Case cases[] = {
        {"out of gas", [] { Hub()->ONOnOutOfGas(); }, true},
        {"out of life", [] { Hub()->ONOnOutOfLife(); }, true},
        {"level won", [] { Hub()->OnONLevelEnd(true); }, true},
        {"level lost", [] { Hub()->OnONLevelEnd(false); }, false},
    };
    // A vehicle without throttle brakes the same way: its step is the reference.
    Build();
    Moving({0, 0, 20});
    Step();
    const Vector3 braked = sphere->velocity();

    for (const Case& c : cases) {
        Runtime::Reset();
        spends.clear();
        Build();
        // Raised after Build, because the new vehicle must already be listening.
        c.raise();
        EXPECT_EQ(car->outOfGas(), c.ends) << c.what;
        car->ProvideInputs(0, 1, 0);
        Moving({0, 0, 20});
        Step();
        if (!c.ends) {
            ASSERT_EQ(spends.size(), 1u) << c.what << ": gas is still announced on the ground";
            EXPECT_NEAR(spends[0].sphereVelocity.z, 20 + 10 * kStep, 1e-3f) << c.what;
            continue;
        }
        // Full throttle is held, yet the step must match the reference that had none.
        ExpectNear(sphere->velocity(), braked, 1e-5f, c.what);
        // 600 steps are 12 s of braking.
        Step(600);
        EXPECT_LT(sphere->velocity().magnitude(), 0.5f) << c.what << ": coasts to a stop";
        EXPECT_TRUE(spends.empty()) << c.what << ": the gauge hears nothing after the end";
    }
}

TEST_F(DrivingTest, SpinningModeRollsTheSphereAndIgnoresTheEndOfTheRun) {
    Build({.mode = Mode::AngularVelocity});
    EXPECT_EQ(Physics::defaultMaxAngularVelocity(), 100.0f);
    // The end of the run is announced before the first step, and the sphere must still be driven
    // in this mode.
    Hub()->ONOnOutOfGas();
    car->ProvideInputs(0, 1, 0);
    Step();
    // Towards right x throttle x MaxSpeed / radius = 60 rad/s about +x, by accelaration x dt.
    // (Read back after the step, so the contact with the road has had its say too.)
    EXPECT_GT(sphere->angularVelocity().x, 60 * 10 * kStep * 0.5f);
    Step(200);
    EXPECT_GT(sphere->velocity().z, 5.0f) << "rolls forward on its own";

    // Brake held without kart handling: no drive.
    Runtime::Reset();
    // The brake case needs a new vehicle, since the one above is already rolling.
    Build({.mode = Mode::AngularVelocity});
    car->ProvideInputs(0, 1, 1);
    Step();
    EXPECT_NEAR(sphere->angularVelocity().x, 0, 1e-3f);
    EXPECT_EQ(sphere->constraints(), RigidbodyConstraints::FreezeRotationX) << "the brake locks the sphere";
    car->ProvideInputs(0, 1, 0);
    Step();
    EXPECT_EQ(sphere->constraints(), RigidbodyConstraints::None);
}

TEST_F(DrivingTest, AirborneTheBodyRightsItselfAndGravityPullsHarder) {
    Build({.sphereHeight = 20});
    body->set_rotation(Quaternion::Euler(0, 0, 30));
    car->ProvideInputs(1, 1, 0);
    Moving({0, 0, -10});
    Step();
    EXPECT_TRUE(spends.empty());
    // v eased 0.14 of the way towards v + down x 7, then the world's gravity for one step.
    EXPECT_NEAR(sphere->velocity().y, -7 * 7 * kStep - 9.81f * kStep, 2e-3f);
    EXPECT_NEAR(sphere->velocity().z, -10, 1e-3f) << "no drive in the air";
    // The body rights itself by 0.02 of the angle per step, from 30 to 29.4 degrees.
    EXPECT_NEAR(Vector3::Angle(body->transform()->up(), Vector3::up()), 30 * (1 - 0.02f), 0.05f);
    EXPECT_NEAR(body->angularVelocity().y, 0, 1e-5f) << "no air control";
}

TEST_F(DrivingTest, AirControlSteersWithoutTheReverseMirror) {
    Build({.airControl = true, .sphereHeight = 20});
    body->set_angularDrag(0);
    car->ProvideInputs(1, 0, 0);
    Moving({0, 0, -15});
    Step();
    // The factor at speed 15 is 0.75, which gives +0.75. On the ground the same backward motion
    // would make it negative.
    EXPECT_NEAR(body->angularVelocity().y, 0.5f * 100 * (1 - 0.5f * 15 / 30) * kStep, 1e-3f);
}

TEST_F(DrivingTest, CrushingNeedsMoreThanAFifthOfTopSpeedAndAtLeast8) {
    struct Case {
        float maxSpeed, speed;
        bool crushes;
    };
    // The speed must exceed the larger of 8 and a fifth of MaxSpeed. For 30 that is 8, for 50 it
    // is 10, and reaching the limit exactly is not enough. With MaxSpeed at 0 the limit of 8 still
    // holds.
    const Case cases[] = {
        {30, 8, false},     {30, 8.01f, true}, {50, 10, false},
        {50, 10.05f, true}, {0, 8.5f, true},   {30, 0, false},
    };
    Build();
    for (const Case& c : cases) {
        car->MaxSpeed = c.maxSpeed;
        // 0.6 and 0.8 make a vector of length 1, so the total speed is exactly c.speed and its
        // vertical part counts too.
        sphere->set_velocity({0, 0.6f * c.speed, 0.8f * c.speed});
        EXPECT_EQ(car->CanCrush(), c.crushes) << c.maxSpeed << " / " << c.speed;
    }
}

TEST_F(DrivingTest, WithoutATopSpeedNothingBecomesNotANumber) {
    Build({.topSpeed = 0});
    car->ProvideInputs(1, 0, 0);
    Step(3);
    ASSERT_EQ(spends.size(), 3u);
    // The share of top speed would be 0 / 0 here. It must count as nothing, which leaves the base
    // amount.
    for (const Spend& s : spends) EXPECT_FLOAT_EQ(s.gas, 0.1f);
    // The pitch and the body tilt also depend on the share of top speed and are set by the frame,
    // so one is run before they are checked.
    Frames(1, kStep);
    EXPECT_FALSE(std::isnan(engineSound->pitch));
    EXPECT_FALSE(std::isnan(bodyMesh->localRotation().w));
}

}  // namespace
}  // namespace driving_test
