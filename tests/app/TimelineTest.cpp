#include "app/Timeline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "content/ZombieTemplates.h"
#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "economy/PlayerStatManager.h"
#include "platform/spline/Spline.h"
#include "platform/storage/Storage.h"
#include "tests/support/StoreTest.h"
#include "vehicle/PlayerHealth.h"
#include "vehicle/PlayerHealthBar.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePool.h"

namespace {

using Managers::EventManager;

class TimelineTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();  // every stat at level 0
        auto* go = engine::GameObject::Create("PlayerStatManager");
        go->SetActive(false);
        auto* stats = go->AddComponent<PlayerStatManager>();
        stats->statValues = {{StatType::Gas, {50}, 0},
                             {StatType::Health, {100}, 0},
                             {StatType::Shield, {30}, 0},
                             {StatType::TopSpeed, {28}, 0},
                             {StatType::Acceleration, {10}, 0}};
        go->SetActive(true);
        hub = EventManager::Instance();
        LevelStats::Reset();
    }

    /// The lines written so far without their frame and time columns.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            auto at = line.find("s  ");
            texts.push_back(at == std::string::npos ? line : line.substr(at + 3));
        }
        return texts;
    }

    /// The vehicle's health, its stats read (0.1 s after it starts).
    PlayerHealth* Health() {
        auto* health = engine::GameObject::Create("Vehicle")->AddComponent<PlayerHealth>();
        Frames(10);
        return health;
    }

    std::ostringstream out;
    EventManager* hub = nullptr;
};

TEST_F(TimelineTest, WritesTheStartEachHitAndTheEndThenNothingMore) {
    Health();
    app::Timeline timeline(out);
    timeline.Begin(1);
    timeline.ListenToHits();
    hub->OnONLevelStart();
    hub->ONOnSetTotalZombie(40);
    hub->ONOnCloseMoveTutorial();
    hub->ONOnPlayerTakeDamage(20);
    hub->OnONHeartDecrease();  // a fresh install's five, one of them being spent
    hub->ONOnPlayerTakeDamage(25);
    hub->ONOnOutOfLife();  // not raised by the health here: the timeline only listens
    hub->ONOnPlayerTakeDamage(5);
    hub->ONOnOutOfGas();
    hub->OnONLevelEnd(true);

    const std::vector<std::string> expected{
        "level 1 starts: gas 50, health 100, shield 30, top speed 28, acceleration 10",
        "start tapped",
        "40 zombies wait along the road",
        "the move tutorial closes",
        "hit by a zombie, 20 damage: shield 10, health 100",
        "a heart is spent: 4 left",
        "hit by a zombie, 25 damage: shield 0, health 85",
        "run ends: out of life (route 0%, 0 kills, 50.0 gas left)",
    };
    EXPECT_EQ(Texts(), expected);
    const app::RunSummary s = timeline.Summary();
    EXPECT_EQ(s.outcome, app::Outcome::OutOfLife);
    EXPECT_EQ(s.damage, 45);
    EXPECT_FLOAT_EQ(s.gasLeft, 50.0f);
}

TEST_F(TimelineTest, TheFirstEndDecidesTheOutcome) {
    struct Case {
        const char* what;
        void (*raise)(EventManager*);
        app::Outcome outcome;
        const char* why;
    };
    const std::vector<Case> cases{
        {"out of gas", [](EventManager* h) { h->ONOnOutOfGas(); }, app::Outcome::OutOfGas, "out of gas"},
        {"out of life", [](EventManager* h) { h->ONOnOutOfLife(); }, app::Outcome::OutOfLife, "out of life"},
        {"success", [](EventManager* h) { h->OnONLevelEnd(true); }, app::Outcome::Success,
         "the destination is reached"},
        {"level end without success", [](EventManager* h) { h->OnONLevelEnd(false); },
         app::Outcome::Unfinished, "the level ended without success"},
    };
    for (const Case& c : cases) {
        out.str("");
        app::Timeline timeline(out);
        timeline.Begin(1);
        c.raise(hub);
        hub->ONOnOutOfGas();
        hub->OnONLevelEnd(true);
        ASSERT_TRUE(timeline.ended()) << c.what;
        EXPECT_EQ(timeline.Summary().outcome, c.outcome) << c.what;
        const std::vector<std::string> texts = Texts();
        // The start, the route marks a success completes, and one end.
        ASSERT_EQ(texts.size(), c.outcome == app::Outcome::Success ? 12u : 2u) << c.what;
        EXPECT_EQ(texts.back().rfind(std::string("run ends: ") + c.why + " (", 0), 0u) << texts.back();
    }
}

TEST_F(TimelineTest, GasAtEachTenthOfTheTankAsTheGaugeCountsIt) {
    app::Timeline timeline(out);
    timeline.Begin(1);
    // 50 units: 45.5 left is not yet a tenth down; one spend can cross several tenths; a tank at exactly
    // 0 is not yet empty, the next spend empties it.
    for (float gas : {4.5f, 1.0f, 22.0f, 22.5f, 0.5f, 3.0f}) hub->ONOnSpendGas(gas);
    const std::vector<std::string> expected{
        "level 1 starts: gas 50, health 100, shield 30, top speed 28, acceleration 10",
        "gas 90%: 44.5 left",
        "gas 80%: 22.5 left",
        "gas 70%: 22.5 left",
        "gas 60%: 22.5 left",
        "gas 50%: 22.5 left",
        "gas 40%: 0.0 left",
        "gas 30%: 0.0 left",
        "gas 20%: 0.0 left",
        "gas 10%: 0.0 left",
        "gas 0%: 0.0 left",
    };
    EXPECT_EQ(Texts(), expected);
    // The gauge ignores spends once the tank is empty; so does the count.
    EXPECT_FLOAT_EQ(timeline.Summary().gasLeft, 0.0f);
    EXPECT_FALSE(timeline.ended());  // the gauge's out-of-gas event ends the run, not the count
}

TEST_F(TimelineTest, RouteShareAtEachTenth) {
    auto* road = engine::GameObject::Create("Road")->AddComponent<engine::SplineComputer>();
    road->SetPoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    auto projector = [&](const char* name, float z) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->set_position({0, 0, z});
        auto* p = go->AddComponent<engine::SplineProjector>();
        p->spline = road;
        return p;
    };
    engine::SplineProjector* destination = projector("Destination", 90);
    engine::SplineProjector* vehicle = projector("Vehicle", 10);

    app::Timeline timeline(out);
    timeline.Begin(1);
    hub->ONOnSetDestinationProjector(destination);
    hub->ONOnSetPlayerProjector(vehicle);
    timeline.AfterFrame();
    vehicle->transform()->set_position({0, 0, 38});  // 28 of 80 units: past 30 %
    for (int i = 0; i < 9; ++i) LevelStats::AddDeadZombie();
    timeline.AfterFrame();
    for (int i = 0; i < 12; ++i) LevelStats::AddDeadZombie();
    vehicle->transform()->set_position({0, 0, 5});  // behind the start: no marks
    timeline.AfterFrame();
    vehicle->transform()->set_position({0, 0, 90});
    hub->OnONLevelEnd(true);

    const std::vector<std::string> expected{
        "level 1 starts: gas 50, health 100, shield 30, top speed 28, acceleration 10",
        "route 10%",
        "route 20%",
        "route 30%",
        "route 40%",
        "route 50%",
        "route 60%",
        "route 70%",
        "route 80%",
        "route 90%",
        "route 100%",
        "run ends: the destination is reached (route 100%, 21 kills, 50.0 gas left)",
    };
    EXPECT_EQ(Texts(), expected);
    EXPECT_DOUBLE_EQ(timeline.Summary().route, 1.0);
    EXPECT_EQ(timeline.Summary().kills, 21);
}

TEST_F(TimelineTest, EveryKillSaysHowAndEveryHitWhatDealtIt) {
    PlayerHealth* health = Health();
    ZombiePool* pool = content::CreateZombiePool();
    pool->poolSize = 4;
    engine::Task<> building = pool->InitializeZombiePool();
    for (int i = 0; i < 10 && !building.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(building.IsCompleted());
    auto* level = engine::GameObject::Create("ZombieParent")->AddComponent<ZombieParent>();
    level->damageGivenRange = {5, 5};
    level->vehicleDamageTakenRange = {2, 2};
    auto arm = [&](ZombieController* z) {
        z->gameObject()->SetActive(true);
        z->Activate(health->transform(), level);
    };
    for (ZombieController* z : pool->zombiePool) arm(z);
    std::vector<ZombieController*>& zs = pool->zombiePool;

    app::Timeline timeline(out);
    timeline.Begin(1);
    timeline.ListenToHits();
    zs[0]->GetCrushed();
    zs[1]->GetShot();
    hub->ONOnPlayerTakeDamage(5);  // a strike: no death comes with it
    zs[2]->GetCrushed();
    zs[0]->gameObject()->SetActive(false);  // back in the pool, then out again: its next death is new
    timeline.AfterFrame();
    arm(zs[0]);
    zs[0]->GetCrushed();

    const std::vector<std::string> expected{
        "level 1 starts: gas 50, health 100, shield 30, top speed 28, acceleration 10",
        "kill 1: crushed",
        "hit by a crushed zombie, 2 damage: shield 28, health 100",
        "kill 2: shot",
        "hit by a zombie, 5 damage: shield 23, health 100",
        "kill 3: crushed",
        "hit by a crushed zombie, 2 damage: shield 21, health 100",
        "kill 4: crushed",
        "hit by a crushed zombie, 2 damage: shield 19, health 100",
    };
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(timeline.Summary().kills, 4);
    EXPECT_EQ(timeline.Summary().damage, 11);
}

TEST_F(TimelineTest, CountsFramesAndGameTimeFromTheLevelsStart) {
    Frames(30);
    app::Timeline timeline(out);
    timeline.Begin(1);
    Frames(12);
    timeline.AfterFrame();
    EXPECT_EQ(timeline.frames(), 12);
    Frames(6);
    timeline.Stop();
    Frames(6);  // after the end nothing moves on
    const app::RunSummary s = timeline.Summary();
    EXPECT_EQ(s.outcome, app::Outcome::Unfinished);
    EXPECT_EQ(s.frames, 18);
    EXPECT_NEAR(s.gameSeconds, 18 / 60.0, 1e-4);
    EXPECT_EQ(Texts().back(), "run ends: the frame limit is reached (route 0%, 0 kills, 50.0 gas left)");
    EXPECT_EQ(out.str().substr(0, 18), "      0     0.00s ");
}

TEST(SummaryTest, JsonHasTheFieldsInOrderWithTheirTypes) {
    for (auto [outcome, name] :
         std::vector<std::pair<app::Outcome, std::string>>{{app::Outcome::Unfinished, "unfinished"},
                                                           {app::Outcome::OutOfGas, "out_of_gas"},
                                                           {app::Outcome::OutOfLife, "out_of_life"},
                                                           {app::Outcome::Success, "success"}}) {
        app::RunSummary s;
        s.outcome = outcome;
        s.route = 0.25;
        s.kills = 12;
        s.damage = 40;
        s.gasLeft = 17.5f;
        s.frames = 3600;
        s.gameSeconds = 60.0;
        s.wallSeconds = 1.5;
        s.level = 2;
        s.coins = 95;
        const std::string line = app::SummaryJson(s);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const auto j = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"level", "outcome", "route", "kills", "damage", "gas_left",
                                                  "frames", "game_seconds", "wall_seconds", "turret_kills",
                                                  "coins_collected", "coins"}));
        EXPECT_EQ(j["level"], 2);
        EXPECT_EQ(j["coins"], 95);
        EXPECT_EQ(j["outcome"], name);
        EXPECT_TRUE(j["route"].is_number_float());
        EXPECT_DOUBLE_EQ(j["route"].get<double>(), 0.25);
        EXPECT_TRUE(j["kills"].is_number_integer());
        EXPECT_EQ(j["kills"], 12);
        EXPECT_EQ(j["damage"], 40);
        EXPECT_DOUBLE_EQ(j["gas_left"].get<double>(), 17.5);
        EXPECT_TRUE(j["frames"].is_number_integer());
        EXPECT_EQ(j["frames"], 3600);
        EXPECT_DOUBLE_EQ(j["game_seconds"].get<double>(), 60.0);
        EXPECT_DOUBLE_EQ(j["wall_seconds"].get<double>(), 1.5);
    }
}

TEST(SummaryTest, LineSaysTheOutcomeAndEveryFigure) {
    app::RunSummary s{app::Outcome::OutOfGas, 0.713, 15, 31, 2.3f, 5517, 91.95, 5.1346, 2, 140};
    EXPECT_EQ(app::SummaryLine(2, s),
              "run 2: level 2, out of gas, route 71%, 15 kills, 31 damage taken, 2.3 gas left, 140 coins, "
              "5517 frames (91.95 s of game time), 5.135 s wall time");
}

}  // namespace
