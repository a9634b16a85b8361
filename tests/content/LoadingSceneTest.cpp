#include "content/LoadingScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/AudioManager.h"
#include "economy/FirebaseManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/storage/Storage.h"
#include "startup/LoadingManager.h"
#include "tests/support/EngineTest.h"
#include "zombies/ZombiePool.h"

namespace {

class LoadingSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();
        engine::RemoteConfig::DefaultInstance().Reset();
        FirebaseManager::ResetState();
        engine::SceneManager::Register(content::kLoadingSceneBuildIndex, "Loading",
                                       content::BuildLoadingScene);
        engine::SceneManager::Register(1, "Level",
                                       [](engine::Scene&) { engine::GameObject::Create("LevelRoot"); });
    }
    void TearDown() override {
        engine::Log::set_enabled(true);  // the loading manager switches it off
        FirebaseManager::ResetState();
        engine::RemoteConfig::DefaultInstance().Reset();
        EngineTest::TearDown();
        engine::Storage::Close();
    }
};

TEST_F(LoadingSceneTest, TheSceneBringsUpTheManagersBuildsThePoolAndOpensTheLevel) {
    engine::SceneManager::LoadSceneImmediate(content::kLoadingSceneBuildIndex);
    auto* manager = engine::FindObjectOfType<Managers::LoadingManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->loadingText);
    ASSERT_TRUE(manager->_loadingBar);
    EXPECT_EQ(manager->loadingText->text, "Loading... ");
    EXPECT_EQ(manager->_loadingBar->fillAmount(), 0.0f);
    EXPECT_TRUE(Managers::AudioManager::IsInitialized());
    ASSERT_TRUE(ZombiePool::IsInitialized());
    ZombiePool* pool = ZombiePool::Instance();
    EXPECT_FALSE(pool->zombieTemplates.empty());
    EXPECT_TRUE(pool->zombiePool.empty()) << "built by the loading routine";
    pool->poolSize = 3 * static_cast<int>(pool->zombieTemplates.size());  // a short build
    EXPECT_FALSE(PlayerStatManager::IsInitialized()) << "waits for remote configuration";
    EXPECT_FALSE(ResourceManager::IsInitialized());

    for (int i = 0; i < 3000 && engine::SceneManager::GetActiveScene()->buildIndex() != 1; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // worker hand-overs
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_TRUE(engine::GameAnalytics::IsInitialized());
    EXPECT_EQ(pool->zombiePool.size(), static_cast<std::size_t>(pool->poolSize));
    ASSERT_TRUE(PlayerStatManager::IsInitialized());
    EXPECT_EQ(PlayerStatManager::Instance()->statValues.size(), 6u);
    EXPECT_EQ(PlayerStatManager::Instance()->GetUpgradeCost(UpgradeType::Engine), 30);
    EXPECT_TRUE(ResourceManager::IsInitialized());
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), 20);
}

}  // namespace
