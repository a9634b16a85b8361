#include "ui/CoverCube.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using CoverCubeTest = testing_support::EngineTest;

TEST_F(CoverCubeTest, SlidesToItsParentsOriginOverHalfASecond) {
    auto* parent = engine::GameObject::Create("Screen");
    auto* panel = engine::GameObject::Create("Panel", parent->transform());
    panel->transform()->set_localPosition({0, -1000, 0});
    panel->AddComponent<UI::CoverCube>();
    Frames(16, 1.0f / 64.0f);  // a quarter second: three quarters of the way
    EXPECT_NEAR(panel->transform()->localPosition().y, -250.0f, 20.0f);
    Frames(20, 1.0f / 64.0f);
    EXPECT_EQ(panel->transform()->localPosition(), engine::Vector3::zero());
}

}  // namespace
