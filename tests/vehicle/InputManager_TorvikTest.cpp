#include <gtest/gtest.h>

#include "tests/vehicle/DrivingFixture.h"

namespace driving_test {
namespace {

Managers::EventManager* Hub() {
    return Managers::EventManager::Instance();
}

TEST_F(DrivingTest, TheJoystickSteersAndDrivesEveryFrameWithoutBrake) {
    Build();
    joystick->SetInput({0.6f, -0.8f});
    Frames(1, 0.0f);
    EXPECT_FLOAT_EQ(input->Horizontal, 0.6f);
    EXPECT_FLOAT_EQ(input->Vertical, -0.8f);
    EXPECT_FLOAT_EQ(car->steering(), 0.6f);
    EXPECT_FLOAT_EQ(car->acceleration(), -0.8f);
    EXPECT_EQ(car->brake(), 0.0f);

    joystick->SetInput({});
    Frames(1, 0.0f);
    EXPECT_EQ(car->steering(), 0.0f);
    EXPECT_EQ(car->acceleration(), 0.0f);
}

TEST_F(DrivingTest, OutOfGasZeroesTheInputsForGood) {
    Build();
    joystick->SetInput({1, 0});
    Frames(1, 0.0f);
    car->ProvideInputs(1, 1, 1);
    Hub()->ONOnOutOfGas();
    EXPECT_EQ(car->steering(), 0.0f) << "at once, before the next frame";
    EXPECT_EQ(car->acceleration(), 0.0f);
    EXPECT_EQ(car->brake(), 0.0f);

    joystick->SetInput({0, 1});
    Frames(3, 0.0f);
    EXPECT_EQ(car->acceleration(), 0.0f) << "the joystick is no longer read";
    EXPECT_FLOAT_EQ(input->Horizontal, 1.0f) << "the last reading stays";
    EXPECT_EQ(input->Vertical, 0.0f);
}

TEST_F(DrivingTest, AfterDeathOrAWonLevelTheJoystickStillSteers) {
    for (int which = 0; which < 2; ++which) {
        Runtime::Reset();
        Build();
        if (which == 0)
            Hub()->ONOnOutOfLife();
        else
            Hub()->OnONLevelEnd(true);
        joystick->SetInput({-0.6f, 0.8f});
        Frames(1, 0.0f);
        EXPECT_FLOAT_EQ(car->steering(), -0.6f) << which;
        EXPECT_FLOAT_EQ(car->acceleration(), 0.8f) << which;
    }
}

TEST_F(DrivingTest, AJoystickRunTurnsAndStopsWhenTheGasRunsOut) {
    Build();
    joystick->SetInput({0.2f, 0.9f});
    Frames(150, kStep);  // 3 s
    EXPECT_GT(sphere->velocity().magnitude(), 10.0f);
    EXPECT_GT(sphere->position().x, 0.5f) << "steered right";
    Hub()->ONOnOutOfGas();
    Frames(600, kStep);
    EXPECT_LT(sphere->velocity().magnitude(), 0.5f);
}

}  // namespace
}  // namespace driving_test
