#include "economy/ResourceManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "EconomyFixture.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"

using economy_test::EconomyTest;
using engine::SaveStore;

namespace {

class ResourceManagerTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Subscribe();
    }
    void Subscribe() {
        Managers::EventManager::Instance()->OnSetCurrentCoin.Subscribe<&ResourceManagerTest::OnCoin>(this);
    }
    void OnCoin(int amount, bool isIncrement) { events.emplace_back(amount, isIncrement); }
    std::vector<std::pair<int, bool>> events;
};

TEST_F(ResourceManagerTest, AFirstLaunchShowsTheRemoteStartingCoinsWithoutSavingThem) {
    Publish(R"({"Starting_Coin": 35})");
    StartUp();
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), 35);
    EXPECT_FALSE(SaveStore::KeyExists("TotalCoin"));
}

TEST_F(ResourceManagerTest, EveryChangeIsSavedAndAnnounced) {
    StartUp();
    ResourceManager* wallet = ResourceManager::Instance();
    EXPECT_EQ(wallet->GetCurrentCoin(), 20);
    wallet->AddCoin(5);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 25);
    wallet->SpendCoin(30);  // more than there is: 0, and the event carries the amount asked for
    EXPECT_EQ(wallet->GetCurrentCoin(), 0);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 0);
    wallet->AddCoin(0);  // a zero reward still pays
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{5, true}, {30, false}, {0, true}}));
    EXPECT_TRUE(wallet->HasEnoughCoin(0));
    EXPECT_FALSE(wallet->HasEnoughCoin(1));
}

TEST_F(ResourceManagerTest, APurchaseNeverAddsCoinsAndTotalsStopAtTheTop) {
    StartUp();
    ResourceManager* wallet = ResourceManager::Instance();
    wallet->SpendCoin(-50);
    EXPECT_EQ(wallet->GetCurrentCoin(), 20);
    wallet->SpendCoin(INT_MIN);
    EXPECT_EQ(wallet->GetCurrentCoin(), 20);
    wallet->AddCoin(INT_MAX);
    EXPECT_EQ(wallet->GetCurrentCoin(), INT_MAX);
    wallet->AddCoin(1);
    EXPECT_EQ(wallet->GetCurrentCoin(), INT_MAX);
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), INT_MAX);
    wallet->SpendCoin(INT_MAX);
    EXPECT_EQ(wallet->GetCurrentCoin(), 0);
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{
                          {-50, false}, {INT_MIN, false}, {INT_MAX, true}, {1, true}, {INT_MAX, false}}));
}

TEST_F(ResourceManagerTest, CoinsSurviveARestart) {
    StartUp();
    ASSERT_TRUE(engine::Storage::Open(dir));
    ResourceManager::Instance()->AddCoin(7);
    ResourceManager::Instance()->SpendCoin(2);

    // A new process: the stores are opened again from disk and the wallet is created afresh.
    engine::Storage::Close();
    engine::Runtime::Reset();
    ASSERT_TRUE(engine::Storage::Open(dir));
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), 25);
}

TEST_F(ResourceManagerTest, ADuplicateReadsTheTotalAndIsDestroyed) {
    StartUp();
    ResourceManager* wallet = ResourceManager::Instance();
    wallet->AddCoin(1);
    auto* copy = engine::GameObject::Create("Copy")->AddComponent<ResourceManager>();
    EXPECT_EQ(copy->GetCurrentCoin(), 21);
    Frames(1);
    EXPECT_EQ(ResourceManager::Instance(), wallet);
}

TEST_F(ResourceManagerTest, MovesCountButAreNotSaved) {
    ResourceManager* wallet = ResourceManager::Instance();
    std::vector<int> added;
    struct Rec {
        std::vector<int>* out;
        void On(int n) { out->push_back(n); }
    } rec{&added};
    Managers::EventManager::Instance()->ONAddMoves.Subscribe<&Rec::On>(&rec);
    wallet->AddMoveCount(3);
    wallet->DecreaseMoveCount();
    wallet->AddMoveCount(2);
    EXPECT_EQ(wallet->GetMoveCount(), 4);
    EXPECT_EQ(added, (std::vector<int>{3, 4}));
    Managers::EventManager::Instance()->ONAddMoves.Unsubscribe<&Rec::On>(&rec);
}

TEST(LevelStatsTest, DistanceIsTheRouteShareOf2000FeetWithHalvesToEven) {
    struct Case {
        float percent;
        int feet;
    };
    const Case cases[] = {{0.00025f, 0}, {0.00075f, 2}, {1.0f, 2000}, {0.0f, 0},
                          {0.5f, 1000},  {0.01f, 20},   {0.123f, 246}};
    for (const Case& c : cases) {
        LevelStats::SetDistanceTraveled(c.percent);
        EXPECT_EQ(LevelStats::DistanceTraveled(), c.feet) << c.percent;
    }
    LevelStats::AddDeadZombie();
    LevelStats::AddDeadZombie();
    EXPECT_EQ(LevelStats::DeadZombieCount(), 2);
    LevelStats::Reset();
    EXPECT_EQ(LevelStats::DeadZombieCount(), 0);
    EXPECT_EQ(LevelStats::DistanceTraveled(), 0);
}

}  // namespace
