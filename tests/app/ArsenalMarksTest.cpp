#include "app/ArsenalMarks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "content/PlayerStats.h"
#include "content/Scenes.h"
#include "content/ZombieTemplates.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/GameTest.h"
#include "tests/support/StoreKeys.h"
#include "zombies/ZombiePool.h"

namespace {

constexpr int kLevel = content::kLevelOneBuildIndex;

/// The game's start with a third of the pool: enough zombies for the whole road.
engine::Task<> ThirdPoolStart() {
    content::CreatePlayerStatManager();
    ZombiePool* pool = content::CreateZombiePool();
    pool->poolSize = 330;
    co_await pool->InitializeZombiePool();
    engine::SceneManager::LoadScene(kLevel);
}

class ArsenalRunTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        engine::Log::set_enabled(true);
        GameTest::TearDown();
    }
};

TEST_F(ArsenalRunTest, WithEveryStatAtFiveTheTurretsAndTheCrushingBothKillAndCoinsArrive) {
    engine::Log::set_enabled(false);  // the stores are in memory: no sound clips, no files
    testing_support::SaveEveryStatLevel(5);
    testing_support::SaveEveryUpgradeLevel(5);
    app::SeedRandomSources(5);
    app::Options options;
    options.json = true;
    options.frames = 6000;
    std::ostringstream out;
    ASSERT_EQ(app::PlayHeadless(options, out, ThirdPoolStart), 0);

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    const auto j = nlohmann::json::parse(lines.back());
    const int kills = j["kills"], byTurret = j["turret_kills"];
    EXPECT_GT(byTurret, 0);
    EXPECT_GT(kills - byTurret, 0) << "the vehicle runs zombies over too";

    // The timeline saw the same: a line every tenth turret kill, each burst, and the coins at the end.
    int turretMarks = 0, bursts = 0, burstCoins = 0;
    const std::regex burst("coin source [0-9]+ bursts: ([0-9]+) coins?");
    std::smatch m;
    for (const std::string& line : lines) {
        turretMarks += line.find("turret kills ") != std::string::npos;
        if (std::regex_search(line, m, burst)) {
            ++bursts;
            burstCoins += std::stoi(m[1]);
        }
    }
    EXPECT_EQ(turretMarks, byTurret / 10);
    EXPECT_GE(bursts, 20) << out.str();
    const int collected = j["coins_collected"];
    EXPECT_GT(collected, 0);
    EXPECT_LE(collected, burstCoins);
    EXPECT_NE(out.str().find("coins collected: " + std::to_string(collected)), std::string::npos);
}

}  // namespace
