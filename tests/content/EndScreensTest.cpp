#include "content/EndScreens.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/HudCounters.h"
#include "content/UiBuild.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/LevelStats.h"
#include "platform/core/ChildPath.h"
#include "tests/economy/ShopFixture.h"
#include "ui/CoinCounter.h"
#include "ui/FailScreenController.h"
#include "ui/LevelNumber.h"
#include "ui/SuccessScreenController.h"

namespace {

using engine::ChildAt;
using engine::ComponentAt;
using engine::GameObject;
using engine::Transform;

/// A level with the HUD counters and both end screens on one canvas.
class EndScreensTest : public economy_test::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        Wallet(20);
        Stats();
        Audio();
        rt().RegisterScene(0, "Loading", [](engine::Scene&) {});
        rt().RegisterScene(1, "Level", [this](engine::Scene&) {
            GameObject* canvas = content::ui::ScreenCanvas("HUD", 0);
            counters = content::BuildHudCounters(canvas->transform());
            screens = content::BuildEndScreens(canvas->transform());
        });
        rt().RegisterScene(2, "Level2", [](engine::Scene&) {});
        rt().RegisterScene(3, "Garage", [](engine::Scene&) {});
        Managers::GameManager::Instance();
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
        for (int i = 0; i < 3; ++i) LevelStats::AddDeadZombie();
        LevelStats::SetDistanceTraveled(100.0f / 2000.0f);  // 2 + 2 coins
    }
    static std::string CoinsShownOn(Transform* screen, int child) {
        return ComponentAt<engine::Text>(screen, {child, 0, 0})->text;
    }

    content::HudCounters counters;
    content::EndScreens screens;
};

TEST_F(EndScreensTest, TheHudShowsTheCoinsTheLevelStartedWithAndTheDay) {
    EXPECT_EQ(ComponentAt<engine::Text>(counters.coins->transform(), {0, 0})->text, "20");
    EXPECT_EQ(ComponentAt<engine::Text>(counters.day->transform(), {0})->text, "DAY 1");
}

TEST_F(EndScreensTest, AFailureOpensTheFailScreenWhichPaysAndCountsTheRewardIn) {
    Managers::EventManager::Instance()->ONOnOutOfGas();
    Transform* fail = screens.fail->transform();
    Frames(60 * 6);
    EXPECT_EQ(ComponentAt<engine::Text>(fail, {2, 3, 1})->text, "OUT OF GAS");
    EXPECT_FLOAT_EQ(fail->GetComponentInChildren<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_TRUE(ChildAt(fail, {2, 4})->gameObject()->activeSelf()) << "the upgrade button";
    EXPECT_TRUE(ChildAt(fail, {2, 5})->gameObject()->activeSelf()) << "the try-again button";
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), 24);
    EXPECT_EQ(CoinsShownOn(fail, 1), "24");
    EXPECT_EQ(ComponentAt<engine::Text>(counters.coins->transform(), {0, 0})->text, "20");
    EXPECT_EQ(screens.success->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(EndScreensTest, ASuccessOpensTheSuccessScreenUpToItsContinueButton) {
    Managers::EventManager::Instance()->OnONLevelEnd(true);
    Transform* success = screens.success->transform();
    Frames(60 * 6);
    EXPECT_TRUE(ChildAt(success, {2})->gameObject()->activeSelf()) << "the message";
    EXPECT_TRUE(ChildAt(success, {1, 2})->gameObject()->activeSelf()) << "the completion icon";
    EXPECT_EQ(ChildAt(success, {3})->localScale(), engine::Vector3::one()) << "the continue button";
    EXPECT_EQ(CoinsShownOn(success, 7), "24");
    EXPECT_FALSE(screens.fail->GetComponent<engine::CanvasGroup>()->interactable);

    ComponentAt<engine::Button>(success, {3})->Click();
    Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 2);
}

}  // namespace
