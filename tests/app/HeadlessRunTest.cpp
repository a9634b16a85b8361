#include "app/HeadlessRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/FlowPilot.h"
#include "app/Options.h"
#include "content/PlayerStats.h"
#include "content/Scenes.h"
#include "content/ZombieTemplates.h"
#include "core/EventManager.h"
#include "core/PelkUtils.h"
#include "economy/FirebaseManager.h"
#include "economy/LevelStats.h"
#include "economy/PlayerStatManager.h"
#include "economy/Rounding.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/Spline.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/GameTest.h"
#include "ui/FailScreenController.h"
#include "ui/SuccessScreenController.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/Coin.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

namespace {

constexpr int kLevel = content::kLevelOneBuildIndex;

/// The game's start with a smaller pool, so that the tests spend their time in the level.
engine::Task<> SmallStart() {
    content::CreatePlayerStatManager();
    ZombiePool* pool = content::CreateZombiePool();
    pool->poolSize = 60;
    co_await pool->InitializeZombiePool();
    engine::SceneManager::LoadScene(kLevel);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The output with the wall times, which no seed can fix, taken out.
std::string WithoutWallTime(const std::string& text) {
    static const std::regex line(", [0-9.]+ s wall time"), json(",\"wall_seconds\":[-0-9.e+]+");
    return std::regex_replace(std::regex_replace(text, line, ""), json, "");
}

class HeadlessRunTest : public testing_support::GameTest {
protected:
    /// The whole headless play on a fresh engine, seeded.
    std::string Play(std::uint64_t seed, int frames, int runs) {
        engine::Runtime::Reset();
        engine::Storage::Close();  // a fresh wallet too
        content::RegisterScenes();
        app::SeedRandomSources(seed);
        app::Options options;
        options.frames = frames;
        options.runs = runs;
        options.json = true;
        std::ostringstream out;
        EXPECT_EQ(app::PlayHeadless(options, out, SmallStart), 0);
        return out.str();
    }
};

TEST_F(HeadlessRunTest, ASeededPlayRepeatsLineForLineAndEndsWithOneJsonLineARun) {
    const std::string first = Play(42, 420, 2);
    const std::string second = Play(42, 420, 2);
    EXPECT_EQ(WithoutWallTime(first), WithoutWallTime(second));

    const std::vector<std::string> lines = Lines(first);
    ASSERT_GE(lines.size(), 6u) << first;
    std::smatch tank;
    ASSERT_TRUE(std::regex_search(lines[0], std::regex("scene .*\\(1\\)"))) << lines[0];
    ASSERT_TRUE(std::regex_search(lines[1], tank, std::regex("level 1 starts: gas ([0-9]+),"))) << lines[1];
    const double fullTank = std::stod(tank[1]);
    for (int run = 0; run < 2; ++run) {
        const auto j = nlohmann::json::parse(lines[lines.size() - 2 + run]);
        EXPECT_EQ(j["outcome"], "unfinished");
        EXPECT_EQ(j["frames"], 420);
        EXPECT_NEAR(j["game_seconds"].get<double>(), 7.0, 1e-3);
        EXPECT_GT(j["route"].get<double>(), 0.05);
        EXPECT_LT(j["gas_left"].get<double>(), fullTank);
        EXPECT_GT(j["gas_left"].get<double>(), 0.0);
    }
    // Each run has its own timeline: the reloaded level starts again.
    int starts = 0, summaries = 0;
    for (const std::string& line : lines) {
        starts += line.find("level 1 starts") != std::string::npos;
        summaries += line.rfind("run ", 0) == 0;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(summaries, 2);
}

TEST_F(HeadlessRunTest, AutopilotKeepsTheVehicleOnTheRoad) {
    engine::Task<> start = SmallStart();
    std::ostringstream out;
    app::HeadlessRun run(out, kLevel);
    float worst = 0.0f;
    rt().AddHook(engine::Stage::PostLateUpdate, [&] {
        auto* car = engine::FindObjectOfType<Torvik::ArcadeVehicleController>();
        auto* road = engine::FindObjectOfType<engine::SplineComputer>();
        if (!car || !road || !car->carBody) return;
        engine::Vector3 p = car->carBody->position();
        engine::Vector3 off = p - road->EvaluatePosition(road->Project(p));
        off.y = 0.0f;
        worst = std::max(worst, off.magnitude());
    });
    std::optional<app::RunSummary> summary = run.PlayRun(1500);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->frames, 1500);
    EXPECT_GT(summary->route, 0.15);  // about 20 units a second on a 2,000-unit road
    EXPECT_LT(worst, 6.0f) << "the road is 12 units wide";
}

TEST_F(HeadlessRunTest, StatLevelsInTheSaveStoreDriveTheVehicle) {
    engine::SaveStore::Save("StatGas", 5);
    engine::SaveStore::Save("StatTopSpeed", 2);
    engine::SaveStore::Save("StatShield", 1);
    engine::Task<> start = SmallStart();
    std::ostringstream out;
    app::HeadlessRun run(out, kLevel);
    ASSERT_TRUE(run.PlayRun(30).has_value());

    const PlayerStatManager* stats = PlayerStatManager::Instance();
    auto at = [&](StatType type, int level) {
        for (const StatValues& s : stats->statValues)
            if (s.statType == type) return s.values.at(static_cast<std::size_t>(level));
        return -1;
    };
    const int gas = at(StatType::Gas, 5), topSpeed = at(StatType::TopSpeed, 2),
              shield = at(StatType::Shield, 1);
    ASSERT_NE(gas, at(StatType::Gas, 0));
    ASSERT_NE(topSpeed, at(StatType::TopSpeed, 0));
    EXPECT_NE(out.str().find(
                  fmt::format("level 1 starts: gas {}, health {}, shield {}, top speed {}, acceleration {}",
                              gas, at(StatType::Health, 0), shield, topSpeed, at(StatType::Acceleration, 0))),
              std::string::npos)
        << out.str();
    EXPECT_FLOAT_EQ(engine::FindObjectOfType<Torvik::ArcadeVehicleController>()->MaxSpeed,
                    static_cast<float>(topSpeed));
}

TEST_F(HeadlessRunTest, AFrameStepThatSaysStopEndsTheRunUnfinished) {
    engine::Task<> start = SmallStart();
    int levelFrames = 0;
    engine::FrameDriver driver = engine::FrameDriver::Headless();
    driver.settings().after = [&] {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return !(active && active->buildIndex() == kLevel) || ++levelFrames < 20;
    };
    std::ostringstream out;
    app::HeadlessRun run(out, kLevel, [&] { return driver.Step(); });
    std::optional<app::RunSummary> summary = run.PlayRun(1000);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->outcome, app::Outcome::Unfinished);
    EXPECT_EQ(summary->frames, 20);
    EXPECT_NE(out.str().find("run ends: the run was stopped"), std::string::npos) << out.str();
}

TEST_F(HeadlessRunTest, AReloadStartsTheNextRunAfresh) {
    engine::Task<> start = SmallStart();
    std::ostringstream out;
    app::HeadlessRun run(out, kLevel);
    std::optional<app::RunSummary> first = run.PlayRun(300);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->frames, 300);
    int active = 0;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool) active += z->gameObject()->activeSelf();
    EXPECT_GT(active, 0) << "zombies came out along the first stretch";

    std::optional<app::RunSummary> second = run.PlayRun(1);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->frames, 1);
    EXPECT_EQ(second->kills, 0);
    EXPECT_LT(second->route, 0.01);
    EXPECT_EQ(LevelStats::DeadZombieCount(), 0);
}

TEST_F(HeadlessRunTest, CoinsThatLandAfterTheEndAreNotCountedAsTheReward) {
    engine::Task<> start = SmallStart();
    int levelFrames = 0, framesAfterEnd = -1;
    engine::FrameDriver driver = engine::FrameDriver::Headless();
    driver.settings().after = [&] {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        if (!active || active->buildIndex() != kLevel) return true;
        if (++levelFrames == 60) {
            Managers::EventManager::Instance()->ONOnOutOfGas();
            framesAfterEnd = 0;
        } else if (framesAfterEnd >= 0 && ++framesAfterEnd == 10) {
            // A coin still in the air when the run ended reaches the vehicle while the reward counts up.
            engine::GameObject::Create("LateCoin")->AddComponent<Coin>()->GetCollected();
        }
        return true;
    };
    std::ostringstream out;
    app::HeadlessRun run(out, kLevel, [&] { return driver.Step(); });
    std::optional<app::RunSummary> summary = run.PlayRun(1000, true);
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->outcome, app::Outcome::OutOfGas) << out.str();
    const int reward = economy::RoundToInt(FirebaseManager::GetZombieReward() *
                                           static_cast<float>(LevelStats::DeadZombieCount())) +
                       economy::RoundToInt(FirebaseManager::GetDistanceReward() *
                                           static_cast<float>(LevelStats::DistanceTraveled()));
    EXPECT_NE(out.str().find(fmt::format("reward {} coins paid, 1 coin collected after the end, {} coins",
                                         reward, summary->coins)),
              std::string::npos)
        << out.str();
}

TEST_F(HeadlessRunTest, TheLastRunsEndScreenIsFullyUpWhenThePlayEnds) {
    struct Case {
        const char* name;
        std::function<void()> end;
        bool success;
    };
    const Case cases[] = {
        {"out of gas", [] { Managers::EventManager::Instance()->ONOnOutOfGas(); }, false},
        {"at the destination", [] { Managers::EventManager::Instance()->OnONLevelEnd(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        engine::Storage::Close();
        content::RegisterScenes();
        engine::Task<> start = SmallStart();
        int levelFrames = 0;
        engine::FrameDriver driver = engine::FrameDriver::Headless();
        driver.settings().after = [&] {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active && active->buildIndex() == kLevel && ++levelFrames == 60) c.end();
            return true;
        };
        std::ostringstream out;
        app::HeadlessRun run(out, kLevel, [&] { return driver.Step(); });
        ASSERT_TRUE(run.PlayRun(1000, true).has_value());
        if (c.success) {
            auto* screen = engine::FindObjectOfType<UI::SuccessScreenController>();
            ASSERT_NE(screen, nullptr);
            engine::Transform* next = engine::ObjectAt(screen->transform(), {3})->transform();
            EXPECT_TRUE(app::Pressable(next->GetComponent<engine::Button>()));
            EXPECT_FLOAT_EQ(next->localScale().x, 1.0f) << "done popping in";
        } else {
            auto* screen = engine::FindObjectOfType<UI::FailScreenController>();
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(app::Pressable(engine::ComponentAt<engine::Button>(screen->transform(), {2, 4})))
                << "upgrade";
            EXPECT_TRUE(app::Pressable(engine::ComponentAt<engine::Button>(screen->transform(), {2, 5})))
                << "try again";
        }
    }
}

}  // namespace
