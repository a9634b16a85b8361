/*
 * Plays the logo animation in small frames and checks the icon's delay, its overshoot and its
 * final scale, and that the text beside it keeps its own.
 */
#include "ui/VendrelAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/EngineTest.h"

namespace {

using VendrelAnimationTest = testing_support::EngineTest;

TEST_F(VendrelAnimationTest, TheIconWaitsASecondThenPopsUpWithAnOvershoot) {
    auto* logo = engine::GameObject::Create("Logo");
    auto* icon = engine::GameObject::Create("Icon", logo->transform());
    auto* text = engine::GameObject::Create("Text", logo->transform());
    icon->transform()->set_localScale({0.3f, 0.3f, 0.3f});
    logo->AddComponent<VendrelAnimation>();
    // 63/64 s stops one frame short of the second. Sixty-fourths are exact in binary, so adding
    // them up brings no rounding error.
    Frames(63, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, 0.3f) << "its scene scale during the first second";
    float largest = 0.0f;
    // The scale is sampled after each frame because the icon ends at exactly one, which would hide
    // the overshoot.
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0f / 64.0f);
        largest = std::max(largest, icon->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_EQ(icon->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(text->transform()->localScale(), engine::Vector3::one()) << "the text is not animated";
}

}  // namespace
