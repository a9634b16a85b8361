// Every scene of the game built through the real registry, with the zombie templates, checked against the
// layouts that its components read by child index: each part a component fetches is there, with the kind of
// component it is fetched for, and no builder reported a part built away from its index.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/RewardPanel.h"
#include "economy/RewardPanelLayout.h"
#include "economy/StatData.h"
#include "economy/StatDataLayout.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradeButtonLayout.h"
#include "economy/UpgradeFrame.h"
#include "economy/UpgradeFrameLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "services/AdForCoinPanel.h"
#include "services/AdForCoinPanelLayout.h"
#include "services/PrivacyPolicyPanel.h"
#include "services/PrivacyPolicyPanelLayout.h"
#include "tests/support/GameTest.h"
#include "tests/support/LogCapture.h"
#include "ui/CoinCounter.h"
#include "ui/CoinCounterLayout.h"
#include "ui/FailScreenController.h"
#include "ui/FailScreenLayout.h"
#include "ui/GasBar.h"
#include "ui/GasBarLayout.h"
#include "ui/GetMoreHeart.h"
#include "ui/GetMoreHeartLayout.h"
#include "ui/HeartManager.h"
#include "ui/HeartManagerLayout.h"
#include "ui/LeaveScreen.h"
#include "ui/LeaveScreenLayout.h"
#include "ui/LevelNumber.h"
#include "ui/LevelNumberLayout.h"
#include "ui/MoveTutorial.h"
#include "ui/MoveTutorialLayout.h"
#include "ui/SettingsOption.h"
#include "ui/SettingsOptionLayout.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPanelLayout.h"
#include "ui/ShineMovement.h"
#include "ui/SuccessScreenController.h"
#include "ui/SuccessScreenLayout.h"
#include "ui/TargetCounter.h"
#include "ui/TargetCounterLayout.h"
#include "ui/VendrelAnimation.h"
#include "ui/VendrelAnimationLayout.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/ArcadeVehicleLayout.h"
#include "vehicle/Collectible.h"
#include "vehicle/CollectibleLayout.h"
#include "vehicle/PlayerHealthBar.h"
#include "vehicle/PlayerHealthBarLayout.h"
#include "zombies/ZombieAdjuster.h"
#include "zombies/ZombieAnimation.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieLayout.h"
#include "zombies/ZombiePartRandomizer.h"
#include "zombies/ZombiePool.h"
#include "zombies/ZombieRagdoll.h"

namespace {

using engine::GameObject;
using engine::Transform;

/// One part a component fetches: where, below the object it reads from, and what it must carry.
struct Part {
    const char* what;
    std::vector<int> path;
    bool (*fits)(GameObject*);
};

template <class T>
bool Has(GameObject* go) {
    return go->GetComponent<T>() != nullptr;
}
bool Exists(GameObject*) {
    return true;
}

/// A component and the parts it fetches; `from` lists the objects its paths start at under a root.
struct Layout {
    const char* component;
    void (*from)(Transform* root, std::vector<Transform*>& out);
    std::vector<Part> parts;
};

template <class C>
void Objects(Transform* root, std::vector<Transform*>& out) {
    std::vector<C*> found;
    root->gameObject()->GetComponentsInChildren(found, /*includeInactive=*/true);
    for (C* c : found) out.push_back(c->transform());
}

void FrontWheels(Transform* root, std::vector<Transform*>& out) {
    std::vector<Torvik::ArcadeVehicleController*> cars;
    root->gameObject()->GetComponentsInChildren(cars, /*includeInactive=*/true);
    for (auto* car : cars)
        for (const auto& wheel : car->FrontWheels) out.push_back(wheel.get());
}

const std::vector<Layout>& Layouts() {
    using Fail = UI::FailScreenLayout;
    using Success = UI::SuccessScreenLayout;
    using Reward = RewardPanelLayout;
    using Coins = CoinCounterLayout;
    using Hearts = UI::HeartManagerLayout;
    using Leave = UI::LeaveScreenLayout;
    using More = UI::GetMoreHeartLayout;
    using Tutorial = MoveTutorialLayout;
    using Settings = UI::Settings::SettingsPanelLayout;
    using Offer = AdForCoinPanelLayout;
    using Upgrade = UpgradeButtonLayout;
    using Bars = PlayerHealthBarLayout;
    using Zombie = ZombieLayout;
    using engine::Button;
    using engine::Image;
    using engine::PercentProgressBar;
    using engine::ProceduralProgressBar;
    using engine::RectTransform;
    using engine::Text;
    using engine::UIParticle;
    static const std::vector<Layout> layouts{
        {"FailScreenController",
         Objects<UI::FailScreenController>,
         {{"background", {Fail::kBackground}, Exists},
          {"panel", {Fail::kPanel}, Has<RectTransform>},
          {"body text", {Fail::kPanel, Fail::kBodyBox, Fail::kBodyText}, Has<Text>},
          {"try-again cavity", {Fail::kPanel, Fail::kTryAgainCavity}, Exists},
          {"header text", {Fail::kPanel, Fail::kHeaderBox, Fail::kHeaderText}, Has<Text>},
          {"upgrade button", {Fail::kPanel, Fail::kUpgradeButton}, Has<Button>},
          {"price label",
           {Fail::kPanel, Fail::kUpgradeButton, Fail::kUpgradePrice, Fail::kPriceText},
           Has<Text>},
          {"shine", {Fail::kPanel, Fail::kUpgradeButton, Fail::kUpgradeShine}, Has<ShineMovement>},
          {"try-again button", {Fail::kPanel, Fail::kTryAgainButton}, Has<Button>},
          {"reward panel", {Fail::kPanel, Fail::kRewardPanel}, Has<RewardPanel>}}},
        {"SuccessScreenController",
         Objects<UI::SuccessScreenController>,
         {{"background", {Success::kBackground}, Has<RectTransform>},
          {"banner", {Success::kBanner}, Has<RectTransform>},
          {"completion icon", {Success::kBanner, Success::kCompleteIcon}, Exists},
          {"message", {Success::kMessage}, Exists},
          {"continue button", {Success::kContinueButton}, Has<Button>},
          {"shine", {Success::kContinueButton, Success::kContinueShine}, Has<ShineMovement>},
          {"left burst", {Success::kBurstLeft}, Has<UIParticle>},
          {"right burst", {Success::kBurstRight}, Has<UIParticle>},
          {"reward panel", {Success::kRewardPanel}, Has<RewardPanel>}}},
        {"RewardPanel",
         Objects<RewardPanel>,
         {{"kill count", {Reward::kKillRow, Reward::kCount}, Has<Text>},
          {"kill coins", {Reward::kKillRow, Reward::kReward, Reward::kCoins}, Has<Text>},
          {"distance", {Reward::kDistanceRow, Reward::kCount}, Has<Text>},
          {"distance coins", {Reward::kDistanceRow, Reward::kReward, Reward::kCoins}, Has<Text>}}},
        {"CoinCounter",
         Objects<CoinCounter>,
         {{"number", {Coins::kBox, Coins::kNumber}, Has<Text>},
          {"particles", {Coins::kBox, Coins::kParticles}, Has<UIParticle>},
          {"ad button", {Coins::kAdButton}, Has<Button>}}},
        {"LevelNumber", Objects<LevelNumber>, {{"label", {LevelNumberLayout::kLabel}, Has<Text>}}},
        {"GasBar",
         Objects<GasBar>,
         {{"bar", {GasBarLayout::kBar}, Has<PercentProgressBar>},
          {"bar label", {GasBarLayout::kBar, GasBarLayout::kBarLabel}, Has<Text>},
          {"warning", {GasBarLayout::kWarning}, Exists}}},
        {"TargetCounter",
         Objects<TargetCounter>,
         {{"bar", {TargetCounterLayout::kBar}, Has<PercentProgressBar>},
          {"percent label", {TargetCounterLayout::kPercentLabel}, Has<Text>}}},
        {"HeartManager",
         Objects<UI::HeartManager>,
         {{"count", {Hearts::kLabels, Hearts::kCountLabel}, Has<Text>},
          {"timer", {Hearts::kLabels, Hearts::kTimerLabel}, Has<Text>}}},
        {"LeaveScreen",
         Objects<UI::LeaveScreen>,
         {{"panel", {Leave::kPanel}, Has<RectTransform>},
          {"try-again button", {Leave::kPanel, Leave::kTryAgainButton}, Has<Button>},
          {"close button", {Leave::kPanel, Leave::kCloseButton}, Has<Button>}}},
        {"GetMoreHeart",
         Objects<UI::GetMoreHeart>,
         {{"panel", {More::kPanel}, Has<RectTransform>},
          {"refill button", {More::kPanel, More::kRefillButton}, Has<Button>},
          {"close button", {More::kPanel, More::kCloseButton}, Has<Button>},
          {"timer", {More::kPanel, More::kInfo, More::kTimerLabel}, Has<Text>},
          {"count", {More::kPanel, More::kInfo, More::kCountBox, More::kCountLabel}, Has<Text>},
          {"coin price", {More::kPanel, More::kRefillButton, More::kCoinPrice}, Exists},
          {"cost", {More::kPanel, More::kRefillButton, More::kCoinPrice, More::kCostLabel}, Has<Text>},
          {"ad price", {More::kPanel, More::kRefillButton, More::kAdPrice}, Exists}}},
        {"MoveTutorial",
         Objects<MoveTutorial>,
         {{"knob", {Tutorial::kJoystickHint, Tutorial::kHintPad, Tutorial::kKnob}, Has<RectTransform>},
          {"joystick hint", {Tutorial::kJoystickHint}, Has<RectTransform>},
          {"movement mask", {Tutorial::kMovementMask}, Has<Image>},
          {"objective mask", {Tutorial::kObjectiveMask}, Has<Image>},
          {"end pointer", {Tutorial::kEndPointer}, Exists}}},
        {"SettingsOption",
         Objects<SettingsOption>,
         {{"knob", {SettingsOptionLayout::kKnob}, Has<RectTransform>}}},
        {"SettingsPanel",
         Objects<UI::Settings::SettingsPanel>,
         {{"panel", {Settings::kPanel}, Has<RectTransform>},
          {"close button", {Settings::kCloseButton}, Has<Button>}}},
        {"AdForCoinPanel",
         Objects<AdForCoinPanel>,
         {{"panel", {Offer::kPanel}, Has<RectTransform>},
          {"close button", {Offer::kPanel, Offer::kCloseButton}, Has<Button>},
          {"watch button", {Offer::kPanel, Offer::kWatchButton}, Has<Button>},
          {"reward label", {Offer::kPanel, Offer::kInfo, Offer::kRewardLabel}, Has<Text>}}},
        {"PrivacyPolicyPanel",
         Objects<UI::PrivacyPolicyPanel>,
         {{"accept button", {UI::PrivacyPolicyPanelLayout::kAcceptButton}, Has<Button>}}},
        {"VendrelAnimation",
         Objects<VendrelAnimation>,
         {{"icon", {VendrelAnimationLayout::kIcon}, Has<RectTransform>},
          {"text", {VendrelAnimationLayout::kText}, Has<RectTransform>}}},
        {"UpgradeButton",
         Objects<UpgradeButton>,
         {{"icon", {Upgrade::kFace, Upgrade::kIcon}, Has<Image>},
          {"name", {Upgrade::kFace, Upgrade::kNameBox, Upgrade::kName}, Has<Text>},
          {"price", {Upgrade::kPriceTag, Upgrade::kPrice}, Has<Text>},
          {"bar", {Upgrade::kProgress, Upgrade::kBar}, Has<ProceduralProgressBar>}}},
        {"UpgradeFrame",
         Objects<UpgradeFrame>,
         {{"name", {UpgradeFrameLayout::kName}, Has<Text>},
          {"value", {UpgradeFrameLayout::kValue}, Has<Text>}}},
        {"StatData",
         Objects<StatData>,
         {{"bar", {StatDataLayout::kBar}, Has<ProceduralProgressBar>},
          {"value", {StatDataLayout::kValue}, Has<Text>}}},
        {"PlayerHealthBar",
         Objects<PlayerHealthBar>,
         {{"health bar", {Bars::kHealthBar}, Has<PercentProgressBar>},
          {"health label", {Bars::kHealthBar, Bars::kLabel}, Has<Text>},
          {"shield bar", {Bars::kShieldBar}, Has<PercentProgressBar>},
          {"shield label", {Bars::kShieldBar, Bars::kLabel}, Has<Text>}}},
        {"ArcadeVehicleController (front wheels)",
         FrontWheels,
         {{"spinning mesh", {Torvik::ArcadeVehicleLayout::kWheelMesh}, Exists}}},
        {"Collectible",
         Objects<Collectible>,
         {{"trail", {CollectibleLayout::kTrail}, Has<engine::TrailRenderer>}}},
        {"ZombieController",
         Objects<ZombieController>,
         {{"model", {Zombie::kModel}, Has<ZombieRagdoll>},
          {"head group", {Zombie::kModel, Zombie::kHeadGroup}, Has<ZombiePartRandomizer>},
          {"blood", {Zombie::kBlood}, Has<engine::ParticleSystem>},
          {"fake shadow", {Zombie::kShadow}, Exists}}},
        {"ZombieAnimation", Objects<ZombieAnimation>, {{"model", {Zombie::kModel}, Has<engine::Animator>}}},
        {"ZombieAdjuster", Objects<ZombieAdjuster>, {{"model", {Zombie::kModel}, Has<engine::Animator>}}},
    };
    return layouts;
}

Transform* At(Transform* t, const std::vector<int>& path) {
    for (int index : path) t = t ? t->GetChild(index) : nullptr;
    return t;
}

class LayoutsTest : public testing_support::GameTest {
protected:
    /// Checks every layout under `roots`, counting the objects each started from.
    void CheckAll(const std::vector<Transform*>& roots, const std::string& where) {
        for (const Layout& layout : Layouts()) {
            std::vector<Transform*> objects;
            for (Transform* root : roots) layout.from(root, objects);
            seen[layout.component] += static_cast<int>(objects.size());
            for (Transform* object : objects) {
                ASSERT_NE(object, nullptr) << layout.component << " in " << where;
                for (const Part& part : layout.parts) {
                    Transform* found = At(object, part.path);
                    EXPECT_TRUE(found && part.fits(found->gameObject()))
                        << layout.component << " on " << object->gameObject()->name() << " in " << where
                        << ": no " << part.what << (found ? " there" : "");
                }
            }
        }
    }

    std::map<std::string, int> seen;
};

TEST_F(LayoutsTest, EveryComponentOfEverySceneAndTemplateFindsEveryPartItFetches) {
    testing_support::LogCapture errors(engine::LogLevel::Error);
    for (int buildIndex : {0, 1, 2, 3}) {
        engine::SceneManager::LoadSceneImmediate(buildIndex);
        Frames(1);  // the parts fetched when the components start
        std::vector<Transform*> roots;
        for (GameObject* go : engine::SceneManager::GetActiveScene()->rootObjects())
            roots.push_back(go->transform());
        CheckAll(roots, "scene " + std::to_string(buildIndex));
    }
    ASSERT_TRUE(ZombiePool::IsInitialized()) << "the loading scene makes the pool with its templates";
    CheckAll({ZombiePool::Instance()->transform()}, "the zombie pool");

    for (const Layout& layout : Layouts())
        EXPECT_GT(seen[layout.component], 0) << "no scene builds a " << layout.component;
    for (const std::string& line : errors.lines()) EXPECT_EQ(line.find("layout"), std::string::npos) << line;
}

}  // namespace
