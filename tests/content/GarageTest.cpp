#include "content/Garage.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/UiBuild.h"
#include "core/GameManager.h"
#include "economy/ReturnButton.h"
#include "economy/StatData.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradeFrame.h"
#include "platform/core/ChildPath.h"
#include "platform/render/Camera.h"
#include "tests/economy/ShopFixture.h"
#include "ui/CoinCounter.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

class GarageTest : public economy_test::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        Wallet(100);
        Stats();
        Audio();
        rt().RegisterScene(0, "Loading", [](engine::Scene&) {});
        rt().RegisterScene(1, "Level", [](engine::Scene&) { GameObject::Create("Road"); });
        rt().RegisterScene(2, "Level2", [](engine::Scene&) {});
        rt().RegisterScene(content::kGarageBuildIndex, "Garage", content::BuildGarage);
        Managers::GameManager::Instance();
        SceneManager::LoadSceneImmediate(1);
        Frames(1);
        Managers::GameManager::Instance()->OpenUpgradeScene(1);
        Frames(2);
    }
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        for (GameObject* root : SceneManager::GetActiveScene()->rootObjects())
            root->GetComponentsInChildren(out, true);
        return out;
    }
    static GameObject* Root(std::string_view name) {
        for (GameObject* root : SceneManager::GetActiveScene()->rootObjects())
            if (root->name() == name) return root;
        return nullptr;
    }
};

TEST_F(GarageTest, HoldsFiveButtonsSixRowsTheWayBackAndASpotForTheVehicleOnShow) {
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), content::kGarageBuildIndex);
    const std::vector<UpgradeButton*> buttons = All<UpgradeButton>();
    ASSERT_EQ(buttons.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int>(buttons[i]->_upgradeType), i);
    const std::vector<StatData*> rows = All<StatData>();
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<int>(rows[i]->_statType), i);
    EXPECT_EQ(All<UpgradeFrame>().size(), 6u);
    EXPECT_EQ(All<ReturnButton>().size(), 1u);
    GameObject* spot = Root(content::kDisplayVehicleSpot);
    ASSERT_NE(spot, nullptr);
    EXPECT_NE(engine::Camera::main(), nullptr);

    // Every part where the components read it.
    const std::vector<std::string> names{"Engine", "Durability", "Shield", "Gas Tank", "Weapon"};
    for (int i = 0; i < 5; ++i) {
        engine::Transform* b = buttons[i]->transform();
        EXPECT_EQ(engine::ComponentAt<engine::Text>(b, {0, 1, 0})->text, names[i]);
        EXPECT_NE(engine::ComponentAt<engine::Image>(b, {0, 0})->sprite, "");
        EXPECT_EQ(engine::ComponentAt<engine::ProceduralProgressBar>(b, {2, 0})->segmentCount(), 5);
    }
    EXPECT_EQ(engine::ComponentAt<engine::Text>(rows[0]->transform(), {1})->text,
              std::to_string(StatValue(StatType::Health, 0)));
    EXPECT_EQ(engine::ComponentAt<engine::Text>(rows[0]->transform(), {2, 1})->text, "Health");
}

TEST_F(GarageTest, TheCameraMovesInThenButtonsAndRowsSlideIntoTheirSlots) {
    const std::vector<UpgradeButton*> buttons = All<UpgradeButton>();
    const std::vector<StatData*> rows = All<StatData>();
    const engine::Vector3 cameraAtStart = engine::Camera::main()->transform()->position();
    Frames(60);
    EXPECT_NE(engine::Camera::main()->transform()->position(), cameraAtStart);
    EXPECT_NE(buttons[0]->transform()->localPosition(), engine::Vector3::one()) << "they wait for the camera";
    Frames(180);
    for (UpgradeButton* b : buttons) EXPECT_EQ(b->transform()->localPosition(), engine::Vector3::one());
    for (StatData* r : rows) EXPECT_EQ(r->transform()->localPosition(), engine::Vector3::one());
}

TEST_F(GarageTest, APurchaseCountsTheCoinsDownAndTheWayBackOpensTheLevel) {
    Frames(240);
    UpgradeButton* engineButton = All<UpgradeButton>()[0];
    engineButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), 70);
    EXPECT_EQ(engine::ComponentAt<engine::Text>(engineButton->transform(), {1, 0})->text, "52");
    Frames(30);
    CoinCounter* coins = All<CoinCounter>()[0];
    EXPECT_EQ(engine::ComponentAt<engine::Text>(coins->transform(), {0, 0})->text, "70");

    All<ReturnButton>()[0]->GetComponent<engine::Button>()->Click();
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

}  // namespace
