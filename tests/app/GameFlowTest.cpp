// The whole game through its own start: the loading scene, a lost run and its reward, the garage, a won
// run and the next level, and a second launch on the same data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/HeadlessRun.h"
#include "content/LevelTwo.h"
#include "content/Scenes.h"
#include "economy/FirebaseManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreKeys.h"

namespace {

class GameFlowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Per process: other checkouts may run the same test at the same time.
        dataDir = std::filesystem::path(testing::TempDir()) /
                  ("flow-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Launch();
    }
    void TearDown() override {
        Quit();
        std::filesystem::remove_all(dataDir);
    }

    /// The program's start on `dataDir`, as main() does it.
    void Launch() {
        EngineTest::SetUp();
        engine::RemoteConfig::DefaultInstance().Reset();
        FirebaseManager::ResetState();
        ASSERT_TRUE(engine::Storage::Open(dataDir));
        content::RegisterScenes();
        starting = content::StartGame();
        run.emplace(out);
    }
    void Quit() {
        run.reset();
        engine::Log::set_enabled(true);  // the loading manager switches it off
        EngineTest::TearDown();
        engine::Storage::Close();
        FirebaseManager::ResetState();
        engine::RemoteConfig::DefaultInstance().Reset();
    }
    static void SetEveryStat(int level) {
        testing_support::SaveEveryStatLevel(level);
        testing_support::SaveEveryUpgradeLevel(level);
    }
    static int Coins() { return ResourceManager::Instance()->GetCurrentCoin(); }

    std::filesystem::path dataDir;
    engine::Task<> starting;
    std::ostringstream out;
    std::optional<app::HeadlessRun> run;
};

TEST_F(GameFlowTest, ANewPlayerLosesLevelOneIsPaidAndBuysAnUpgradeInTheGarage) {
    for (int i = 0; i < app::HeadlessRun::kMaxLoadingFrames; ++i) {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        if (active && active->buildIndex() == content::kLevelOneBuildIndex) break;
        Frames(1);
    }
    // The start-up fetch has been activated before the economy was created: the built-in values, not 0.
    ASSERT_TRUE(PlayerStatManager::IsInitialized());
    EXPECT_EQ(PlayerStatManager::Instance()->GetUpgradeCost(UpgradeType::Engine), 30);
    EXPECT_EQ(Coins(), 20);

    const std::optional<app::RunSummary> lost = run->PlayRun(20000);
    ASSERT_TRUE(lost) << out.str();
    EXPECT_EQ(lost->level, content::kLevelOneBuildIndex);
    EXPECT_NE(lost->outcome, app::Outcome::Success);
    EXPECT_NE(lost->outcome, app::Outcome::Unfinished);
    EXPECT_GT(lost->coins, 20) << "the lost run pays its reward";
    EXPECT_EQ(lost->coins, Coins());

    // Enough for the Engine: the fail screen's upgrade button, the garage, the purchase, back to level 1.
    ASSERT_GE(lost->coins, 30);
    const std::optional<app::RunSummary> next = run->PlayRun(1);
    ASSERT_TRUE(next) << out.str();
    EXPECT_EQ(next->level, content::kLevelOneBuildIndex);
    // The cheapest first: the Engine, then whatever else the rest pays for.
    EXPECT_EQ(engine::SaveStore::Load("UpgradeProgressEngine", 0), 1);
    EXPECT_LE(Coins(), lost->coins - 30);
    const std::string timeline = out.str();
    EXPECT_NE(timeline.find("to the garage"), std::string::npos) << timeline;
    EXPECT_NE(timeline.find("scene Garage (3)"), std::string::npos) << timeline;
    EXPECT_NE(timeline.find("bought Engine level 1 for 30 coins, " + std::to_string(lost->coins - 30) +
                            " coins left"),
              std::string::npos)
        << timeline;
}

TEST_F(GameFlowTest, ContinueAfterAWinResetsTheUpgradesOpensLevelTwoAndASecondLaunchResumesThere) {
    SetEveryStat(5);
    const std::optional<app::RunSummary> won = run->PlayRun(20000);
    ASSERT_TRUE(won) << out.str();
    ASSERT_EQ(won->outcome, app::Outcome::Success) << out.str();
    EXPECT_GT(won->coins, 20);

    const std::optional<app::RunSummary> second = run->PlayRun(60);
    ASSERT_TRUE(second) << out.str();
    EXPECT_EQ(second->level, content::kLevelTwoBuildIndex);
    for (const testing_support::UpgradeKey& k : testing_support::kUpgradeKeys)
        EXPECT_EQ(engine::SaveStore::Load(k.key, 0), 0) << k.key;
    const int coins = Coins();

    Quit();
    Launch();
    const std::optional<app::RunSummary> resumed = run->PlayRun(1);
    ASSERT_TRUE(resumed) << out.str();
    EXPECT_EQ(resumed->level, content::kLevelTwoBuildIndex);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(GameFlowTest, ASeedRepeatsTheWholeStartAndTheRunLineForLine) {
    // The start-up fetch finishes on a worker thread; its frame must not depend on the machine's timing.
    auto play = [&] {
        Quit();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        app::SeedRandomSources(5);
        out.str("");
        Launch();
        EXPECT_TRUE(run->PlayRun(600));
        return std::regex_replace(out.str(), std::regex(R"([0-9.]+ s wall time)"), "");
    };
    const std::string first = play();
    EXPECT_EQ(first, play());
    EXPECT_NE(first.find("kill 1:"), std::string::npos) << first;
}

}  // namespace
