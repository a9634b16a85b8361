#include "economy/RewardPanel.h"

#include <gtest/gtest.h>

#include <climits>

#include "EconomyFixture.h"
#include "economy/ResourceManager.h"
#include "platform/core/Time.h"
#include "platform/storage/SaveStore.h"

using economy_test::EconomyTest;
using engine::GameObject;
using engine::Text;

namespace {

/// A reward panel laid out as the end screens have it, with its labels and reward objects at hand.
struct PanelScene {
    GameObject* panel = nullptr;
    Text *kills = nullptr, *killCoins = nullptr, *feet = nullptr, *feetCoins = nullptr;
    GameObject *killReward = nullptr, *feetReward = nullptr;
    RewardPanel* component = nullptr;

    static PanelScene Build() {
        PanelScene s;
        s.panel = GameObject::Create("RewardPanel");
        s.panel->AddComponent<engine::RectTransform>();
        auto row = [&](const char* name, Text*& count, GameObject*& reward, Text*& coins) {
            GameObject* r = GameObject::Create(name, s.panel->transform());
            count = GameObject::Create("Count", r->transform())->AddComponent<Text>();
            reward = GameObject::Create("Reward", r->transform());
            coins = GameObject::Create("Coins", reward->transform())->AddComponent<Text>();
            reward->SetActive(false);
        };
        row("Kills", s.kills, s.killReward, s.killCoins);
        row("Distance", s.feet, s.feetReward, s.feetCoins);
        s.component = s.panel->AddComponent<RewardPanel>();
        return s;
    }
};

class RewardPanelTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Managers::EventManager::Instance()->OnSetCurrentCoin.Subscribe<&RewardPanelTest::OnCoin>(this);
    }
    /// Start-up with the default rates, and the wallet at its 20 starting coins.
    void StartWithDefaults() {
        StartUp();
        ResourceManager::Instance();
    }
    void OnCoin(int amount, bool) { paid.push_back(amount); }

    /// Runs frames until the task ends, writing down each new text of the two count labels.
    void RunRecording(PanelScene& s, const engine::Task<>& task, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            Note(s);
            Frames(1);
        }
        Note(s);
    }
    void Note(PanelScene& s) {
        if (killTexts.empty() || killTexts.back() != s.kills->text) killTexts.push_back(s.kills->text);
        if (feetTexts.empty() || feetTexts.back() != s.feet->text) feetTexts.push_back(s.feet->text);
    }

    std::vector<int> paid;
    std::vector<std::string> killTexts, feetTexts;
};

TEST_F(RewardPanelTest, RewardTableWithTheDefaultRates) {
    StartWithDefaults();
    struct Case {
        int amount;
        int coins;
    };
    const Case kills[] = {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {10, 5}, {33, 16}};
    const Case feet[] = {{20, 0}, {60, 2}, {100, 2}, {140, 4}, {1000, 25}, {1500, 38}, {2000, 50}};
    for (int i = 0; i < 7; ++i) {
        LevelStats::Reset();
        for (int k = 0; k < kills[i].amount; ++k) LevelStats::AddDeadZombie();
        LevelStats::SetDistanceTraveled(static_cast<float>(feet[i].amount) / 2000.0f);
        ASSERT_EQ(LevelStats::DistanceTraveled(), feet[i].amount);
        PanelScene s = PanelScene::Build();
        s.component->CalculateReward().Forget();
        EXPECT_EQ(s.killCoins->text, std::to_string(kills[i].coins)) << kills[i].amount << " kills";
        EXPECT_EQ(s.feetCoins->text, std::to_string(feet[i].coins)) << feet[i].amount << " ft";
    }
}

TEST_F(RewardPanelTest, PopsInCountsUpAndPaysOnce) {
    StartWithDefaults();
    for (int k = 0; k < 3; ++k) LevelStats::AddDeadZombie();
    LevelStats::SetDistanceTraveled(25.0f / 2000.0f);
    PanelScene s = PanelScene::Build();
    auto task = s.component->CalculateReward();

    float largest = 0.0f;
    for (int i = 0; i < 60 && s.feet->text.empty(); ++i) {
        Frames(1);
        largest = std::max(largest, s.panel->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "the out-back ease overshoots";
    EXPECT_EQ(s.panel->transform()->localScale(), engine::Vector3::one());
    RunRecording(s, task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(feetTexts, (std::vector<std::string>{"0 ft", "10 ft", "20 ft", "25 ft"}));
    EXPECT_EQ(killTexts, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_TRUE(s.killReward->activeSelf());
    EXPECT_TRUE(s.feetReward->activeSelf());
    EXPECT_EQ(paid, std::vector<int>{2 + 1});  // 1.5 kill coins -> 2, 0.625 distance coins -> 1
}

TEST_F(RewardPanelTest, CoinsArePaidWhenTheDistanceCountEndsWhileKillsStillCount) {
    StartWithDefaults();
    for (int k = 0; k < 50; ++k) LevelStats::AddDeadZombie();
    LevelStats::SetDistanceTraveled(200.0f / 2000.0f);
    PanelScene s = PanelScene::Build();
    auto task = s.component->CalculateReward();
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(s.feet->text, "200 ft");
    EXPECT_NE(s.kills->text, "50");
    EXPECT_FALSE(s.killReward->activeSelf());
    EXPECT_EQ(paid, std::vector<int>{25 + 5});
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), 50);
    EXPECT_EQ(engine::SaveStore::Load("TotalCoin", -1), 50);
    Frames(100);
    EXPECT_EQ(s.kills->text, "50");
    EXPECT_TRUE(s.killReward->activeSelf());
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(RewardPanelTest, NothingToCountShowsZerosAtOnceAndPaysZero) {
    StartWithDefaults();
    PanelScene s = PanelScene::Build();
    auto task = s.component->CalculateReward();
    RunRecording(s, task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(feetTexts, (std::vector<std::string>{"", "0 ft"}));
    EXPECT_EQ(killTexts, (std::vector<std::string>{"", "0"}));
    EXPECT_EQ(s.killCoins->text, "0");
    EXPECT_EQ(s.feetCoins->text, "0");
    EXPECT_TRUE(s.killReward->activeSelf());
    EXPECT_TRUE(s.feetReward->activeSelf());
    EXPECT_EQ(paid, std::vector<int>{0});
}

TEST_F(RewardPanelTest, CountingStandsStillWhileTheGameIsPaused) {
    StartWithDefaults();
    for (int k = 0; k < 30; ++k) LevelStats::AddDeadZombie();
    LevelStats::SetDistanceTraveled(0.5f);
    PanelScene s = PanelScene::Build();
    auto task = s.component->CalculateReward();
    Frames(40);
    const std::string kills = s.kills->text, feet = s.feet->text;
    ASSERT_FALSE(feet.empty());
    engine::Time::set_timeScale(0.0f);
    Frames(50);
    EXPECT_EQ(s.kills->text, kills);
    EXPECT_EQ(s.feet->text, feet);
    EXPECT_FALSE(task.IsCompleted());
    engine::Time::set_timeScale(1.0f);
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i) Frames(1);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(RewardPanelTest, APanelDestroyedMidCountEndsQuietlyAndPaysNothing) {
    StartWithDefaults();
    LevelStats::SetDistanceTraveled(0.5f);
    PanelScene s = PanelScene::Build();
    auto task = s.component->CalculateReward();
    Frames(30);
    engine::Object::Destroy(s.panel);
    Frames(200);
    EXPECT_TRUE(paid.empty());
}

TEST_F(RewardPanelTest, TheLargestRewardsPayTheLargestTotalNotANegativeOne) {
    Publish(R"({"ZombieReward": 2147483647, "DistanceReward": 2147483647})");
    StartUp();
    for (int k = 0; k < 10; ++k) LevelStats::AddDeadZombie();
    LevelStats::SetDistanceTraveled(1.0f);  // each part alone is beyond the largest int
    PanelScene s = PanelScene::Build();
    auto task = s.component->CalculateReward();
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(paid, std::vector<int>{INT_MAX});
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), INT_MAX);
}

TEST_F(RewardPanelTest, RemoteRatesChangingBetweenTwoPanelsReachOnlyTheLaterOne) {
    Publish(R"({"ZombieReward": 5, "DistanceReward": 25})");
    StartUp();
    for (int k = 0; k < 10; ++k) LevelStats::AddDeadZombie();
    LevelStats::SetDistanceTraveled(0.5f);  // 1000 ft
    PanelScene before = PanelScene::Build();

    Publish(R"({"ZombieReward": 12, "DistanceReward": 40})");
    engine::RemoteConfig::DefaultInstance().SignalUpdate();
    ASSERT_TRUE(FramesUntil([] { return FirebaseManager::GetZombieReward() == 1.2f; }));
    PanelScene after = PanelScene::Build();

    before.component->CalculateReward().Forget();
    after.component->CalculateReward().Forget();
    EXPECT_EQ(before.killCoins->text, "5");
    EXPECT_EQ(before.feetCoins->text, "25");
    EXPECT_EQ(after.killCoins->text, "12");
    EXPECT_EQ(after.feetCoins->text, "40");
}

}  // namespace
