#include "ui/ButtonAnimation.h"

#include <gtest/gtest.h>

#include "platform/sdk/Haptics.h"
#include "platform/ui/Widgets.h"
#include "tests/economy/ShopFixture.h"

namespace {

using engine::HapticPreset;
using engine::Haptics;
using UI::MainMenu::ButtonAnimation;

class ButtonAnimationTest : public economy_test::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        audio = Audio();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("Button", canvas->transform());
        go->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};  // at the screen's centre
        go->AddComponent<engine::Image>();
        button = go->AddComponent<engine::Button>();
        animation = go->AddComponent<ButtonAnimation>();
        Step(1);
    }
    void Step(int frames) { Frames(frames, 1.0f / 64.0f); }
    float Scale() const { return animation->transform()->localScale().x; }
    void Press() { animation->OnPointerDown({}); }

    Managers::AudioManager* audio = nullptr;
    engine::Button* button = nullptr;
    ButtonAnimation* animation = nullptr;
};

TEST_F(ButtonAnimationTest, APressShrinksVibratesClicksAndPopsBackOverHalfASecond) {
    Press();
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    EXPECT_EQ(Haptics::PlayedCount(HapticPreset::LightImpact), 1);
    EXPECT_EQ(economy_test::LastSfx(), "click");
    Step(15);  // a quarter second: three quarters of the way back
    EXPECT_NEAR(Scale(), 0.95f, 0.01f);
    Step(20);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonAnimationTest, PressesOnTheScreenReachItAlsoWhenTheButtonCannotBeTapped) {
    button->interactable = false;
    engine::EventSystem::Current().PointerDown({960, 540});
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    EXPECT_EQ(Haptics::PlayedCount(HapticPreset::LightImpact), 1);
}

TEST_F(ButtonAnimationTest, DisabledItGivesNoFeedback) {
    animation->set_Disabled(true);
    Press();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(Haptics::requests().empty());
    EXPECT_EQ(economy_test::LastSfx(), "");
}

TEST_F(ButtonAnimationTest, ASecondPressDuringAPopSettlesAtFullSizeWhenTheLaterPopEnds) {
    Press();
    Step(10);
    Press();
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    Step(25);  // the first pop has ended; the second is still on its way
    EXPECT_LT(Scale(), 1.0f);
    Step(10);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonAnimationTest, DeactivatedDuringItsPopItKeepsThePartialScaleUntilTheNextPress) {
    Press();
    Step(5);
    const float partial = Scale();
    ASSERT_LT(partial, 1.0f);
    animation->gameObject()->SetActive(false);
    animation->gameObject()->SetActive(true);
    Step(40);
    EXPECT_FLOAT_EQ(Scale(), partial);
    Press();
    Step(40);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
