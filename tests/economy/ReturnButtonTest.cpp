#include "economy/ReturnButton.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using Managers::GameManager;

class ReturnButtonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rt().RegisterScene(0, "Loading", [](engine::Scene&) {});
        rt().RegisterScene(1, "Level", [](engine::Scene&) { GameObject::Create("Road"); });
        rt().RegisterScene(2, "Level2", [](engine::Scene&) {});
        rt().RegisterScene(3, "Garage", [this](engine::Scene&) {
            auto* go = GameObject::Create("ReturnButton");
            button = go->AddComponent<engine::Button>();
            go->AddComponent<ReturnButton>();
        });
        SceneManager::LoadSceneImmediate(1);
        Frames(1);
    }
    static int ActiveIndex() { return SceneManager::GetActiveScene()->buildIndex(); }

    engine::Button* button = nullptr;  // valid while the garage is loaded
};

TEST_F(ReturnButtonTest, TheLevelPreloadsWhenTheGarageOpensAndTwoQuickTapsLetItInOnce) {
    GameManager::Instance()->OpenUpgradeScene(1);
    Frames(2);
    ASSERT_EQ(ActiveIndex(), 3);
    for (int i = 0; i < 30 && !GameManager::Instance()->hasGameSceneLoaded(); ++i) Frames(1);
    ASSERT_TRUE(GameManager::Instance()->hasGameSceneLoaded()) << "preloaded as soon as the garage opened";
    EXPECT_EQ(ActiveIndex(), 3);

    button->Click();
    button->Click();
    Frames(3);
    EXPECT_EQ(ActiveIndex(), 1) << "back to the level that led to the garage";

    // A second waiter left over from the second tap would let the next preload in at once.
    GameManager::Instance()->PrepareGameScene().Forget();
    Frames(10);
    EXPECT_TRUE(GameManager::Instance()->hasGameSceneLoaded());
    EXPECT_EQ(ActiveIndex(), 1);
}

}  // namespace
