/*
 * Checks what a frame does to the vehicle's visible and audible parts, such as wheels, body tilt,
 * kart yaw, engine pitch and skid sound. Tests set the inputs and carVelocity by hand, then run a
 * frame that is mostly too short for a physics step, so the values are still in place when the
 * frame reads them. The sound tables call AudioManager directly and need no frame. Poses are
 * compared as the angle between the actual and the expected rotation.
 */
#include <gtest/gtest.h>

#include "tests/vehicle/DrivingFixture.h"

namespace driving_test {
namespace {

/// Angle in degrees between two rotations.
float Apart(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

class FrameTest : public DrivingTest {
protected:
    /// One frame of dt seconds that is too short for a physics step (the first step is due at 0.02 s).
    void ShortFrame(float dt) {
        // A failed ASSERT returns from this helper only: the frame is skipped, but the calling
        // test goes on.
        ASSERT_LT(dt, kStep);
        Frames(1, dt);
    }
};

TEST_F(FrameTest, AFrameSteersTheWheelsCopiesTheRollingAndTiltsTheBody) {
    Build();
    const Quaternion rolling = Quaternion::Euler(40, 0, 0);
    sphere->transform()->set_rotation(rolling);
    car->ProvideInputs(1, 1, 0);
    car->carVelocity = {0, 0, 15};
    ShortFrame(0.01f);  // half a physics step: every easing rate is halved

    for (Transform* w : front) {
        // Full steering aims at 30 degrees and this frame covers 0.35 of the way, so the wheel
        // stands at 10.5 degrees.
        EXPECT_NEAR(Apart(w->localRotation(), Quaternion::Euler(0, 30 * 0.35f, 0)), 0, 0.05f)
            << w->gameObject()->name();
        EXPECT_NEAR(Apart(w->GetChild(0)->localRotation(), rolling), 0, 0.01f)
            << "wheel mesh rolls with the sphere";
    }
    EXPECT_NEAR(Apart(rear[0]->localRotation(), rolling), 0, 0.01f);
    EXPECT_NEAR(Apart(rear[1]->localRotation(), rolling), 0, 0.01f);
    EXPECT_EQ(rear[2]->localRotation(), Quaternion::identity()) << "only the first two rear wheels turn";

    // Nose up by half of 5 degrees at half the top speed, rolled by BodyTilt x steering.
    Quaternion target = Quaternion::Euler(-2.5f, 0, 4);
    EXPECT_NEAR(Apart(bodyMesh->localRotation(), Quaternion::Slerp(Quaternion::identity(), target, 0.2f)), 0,
                0.01f);
    EXPECT_EQ(yaw->localRotation(), Quaternion::identity()) << "no kart yaw";

    // 15 is half of the top speed of 30, so the pitch lies midway between 0.5 and 2.5, at 1.5.
    EXPECT_NEAR(engineSound->pitch, 0.5f + (2.5f - 0.5f) * 0.5f, 1e-5f);
    EXPECT_TRUE(skidSound->mute);
}

TEST_F(FrameTest, LongFramesCatchUpButNeverOvershoot) {
    Build();
    car->ProvideInputs(-1, 0, 0);
    Frames(1, 0.04f);  // two steps' worth: 1.4 of the way, held at the target
    // Without the limit, 1.4 of the way would turn the wheels to -42 degrees.
    for (Transform* w : front) EXPECT_NEAR(Apart(w->localRotation(), Quaternion::Euler(0, -30, 0)), 0, 0.05f);
}

TEST_F(FrameTest, TheBodySettlesLevelWhenSlowOrReversing) {
    // A forward speed of exactly 1 still counts as slow. In each case the frame removes a fifth of
    // the tilt, which leaves 0.8 of the starting angle.
    for (float speed : {1.0f, 0.0f, -8.0f}) {
        Runtime::Reset();
        Build();
        bodyMesh->set_localRotation(Quaternion::Euler(-4, 0, 6));
        car->ProvideInputs(1, 0, 0);
        car->carVelocity = {0, 0, speed};
        Frames(1, 0.01f);
        EXPECT_NEAR(Apart(bodyMesh->localRotation(), Quaternion::identity()),
                    Apart(Quaternion::Euler(-4, 0, 6), Quaternion::identity()) * 0.8f, 0.05f)
            << speed;
    }
}

TEST_F(FrameTest, EnginePitchFollowsForwardSpeedEitherWay) {
    Build();
    // Reversing at 15 sounds like driving at 15, and 60 is held at the pitch of the top speed. The
    // sideways 20 set below must not count.
    const float cases[][2] = {{0, 0.5f}, {30, 2.5f}, {-15, 1.5f}, {60, 2.5f}};
    for (auto [speed, pitch] : cases) {
        car->carVelocity = {20, 0, speed};
        car->AudioManager();
        EXPECT_NEAR(engineSound->pitch, pitch, 1e-5f) << speed;
    }
}

TEST_F(FrameTest, SkidSoundOnlyWhileSlidingOnTheGround) {
    struct Case {
        float sideways;
        float height;
        bool heard;
    };
    // Sliding at exactly 10 is still silent, and either direction counts. At height 5 the sphere
    // is off the road, so even a fast slide makes no sound.
    const Case cases[] = {
        {12, 0.5f, true}, {-12, 0.5f, true}, {10, 0.5f, false}, {12, 5, false}, {0, 0.5f, false}};
    Build();
    for (const Case& c : cases) {
        sphere->transform()->set_position({0, c.height, 0});
        car->carVelocity = {c.sideways, 0, 0};
        car->AudioManager();
        EXPECT_EQ(skidSound->mute, !c.heard) << c.sideways << " at " << c.height;
    }
}

TEST_F(FrameTest, TheFrameTestsTheGroundOnlyWhenSliding) {
    Build();
    // Cleared so that a collider found later can only come from a ground query made by a frame.
    car->hit = {};
    car->carVelocity = {9, 0, 20};
    ShortFrame(0.01f);
    EXPECT_EQ(car->hit.collider, nullptr) << "no ground query while not sliding";
    car->carVelocity = {11, 0, 20};
    // 0.01 s and 0.005 s add up to 0.015 s, so no physics step falls due that could fill hit in
    // place of the frame.
    ShortFrame(0.005f);
    ASSERT_NE(car->hit.collider, nullptr);
    EXPECT_EQ(car->hit.collider->gameObject()->name(), "Road");
}

TEST_F(FrameTest, KartHandlingYawsTheBodyWhileBraking) {
    struct Case {
        float steer, brake, forward, yawTarget;
    };
    // The target is 45 degrees times the steering, mirrored when rolling backwards; standing still
    // counts as forward, so -0.5 gives -22.5. A brake of exactly 0.1 is too weak to start the yaw.
    // One frame covers 0.05 of the way, for example 2.25 of 45 degrees.
    const Case cases[] = {{1, 0.5f, 5, 45}, {1, 0.5f, -5, -45}, {-0.5f, 1, 0, -22.5f}, {1, 0.1f, 5, 0}};
    for (const Case& c : cases) {
        Runtime::Reset();
        Build({.kartLike = true});
        car->ProvideInputs(c.steer, 0, c.brake);
        car->carVelocity = {0, 0, c.forward};
        Frames(1, 0.01f);
        EXPECT_NEAR(Apart(yaw->localRotation(), Quaternion::Euler(0, c.yawTarget * 0.05f, 0)), 0, 0.02f)
            << c.steer << " " << c.brake << " " << c.forward;
    }
}

}  // namespace
}  // namespace driving_test
