#include "services/AnalyticsTracking.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"

namespace {

/// "app Start_Lvl_001_Attempt_1 level=1", "game progression Start Level_001", "publisher level_started 1".
std::string Describe(const engine::AnalyticsCall& c) {
    const auto p = nlohmann::json::parse(c.parameters);
    if (c.backend == "app-analytics") {
        std::string s = "app " + p.at("event").get<std::string>();
        for (const auto& [name, value] : p.at("parameters").items()) s += " " + name + "=" + value.dump();
        return s;
    }
    if (c.backend == "game-analytics") {
        if (c.name == "progression_event")
            return "game progression " + p.at("status").get<std::string>() + " " +
                   p.at("progression01").get<std::string>();
        if (c.name == "design_event") return "game design " + p.at("event").get<std::string>();
    }
    if (c.backend == "publisher") return "publisher " + c.name + " " + p.at("level").dump();
    return c.backend + " " + c.name;
}

class AnalyticsTrackingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();  // a fresh install in memory
        for (int index : {1, 2, 3, 12})
            engine::SceneManager::Register(index, "Scene" + std::to_string(index), [](engine::Scene&) {
                engine::GameObject::Create("Analytics")->AddComponent<AnalyticsTracking>();
            });
    }
    void TearDown() override {
        engine::Storage::Close();
        EngineTest::TearDown();
    }
    /// The calls made since the last look.
    std::vector<std::string> NewCalls() {
        std::vector<std::string> out;
        const auto calls = engine::AnalyticsLog::Calls();
        for (std::size_t i = seen; i < calls.size(); ++i) out.push_back(Describe(calls[i]));
        seen = calls.size();
        return out;
    }
    static Managers::EventManager* Hub() { return Managers::EventManager::Instance(); }
    std::size_t seen = 0;
};

TEST_F(AnalyticsTrackingTest, AFirstRunASecondCompletionAndAReloadReportInOrder) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;
    };
    const auto load = [](int index) { return [index] { engine::SceneManager::LoadScene(index); }; };
    const Step steps[] = {
        {"fresh install opens level 1",
         load(1),
         {"app Start_Lvl_001_Attempt_1 level=1", "game progression Start Level_001",
          "publisher level_started 1"}},
        {"first completion",
         [] { Hub()->OnONLevelEnd(true); },
         {"game progression Complete Level001", "app Complete_Lvl_001",
          "game design Complete_Lvl_001_Attempt_2", "publisher level_completed 1"}},
        {"the level again",
         load(1),
         {"app Start_Lvl_001_Attempt_2 level=1", "game progression Start Level_001",
          "publisher level_started 1"}},
        {"a lost run ends quietly", [] { Hub()->OnONLevelEnd(false); }, {}},
        {"second completion",
         [] { Hub()->OnONLevelEnd(true); },
         {"game design Complete_Lvl_001_Attempt_3", "publisher level_completed 1"}},
        {"reload through the hub, then the reloaded level starts",
         [] { Hub()->OnONLevelReload(); },
         {"game design Reload_Lvl_001", "app Reload_Lvl_001 level=1", "app Start_Lvl_001_Attempt_3 level=1",
          "game progression Start Level_001", "publisher level_started 1"}},
        {"out of gas",
         [] { Hub()->ONOnOutOfGas(); },
         {"game design OutOfGas_Level001", "game progression Fail Level_001", "publisher level_failed 1",
          "app OutOfGas_Level001 level=1"}},
        {"every failure heard is reported",
         [] { Hub()->ONOnOutOfLife(); },
         {"game design OutOfLife_Level001", "game progression Fail Level_001", "publisher level_failed 1",
          "app OutOfLife_Level001 level=1"}},
        {"level 12 spells 0012",
         load(12),
         {"app Start_Lvl_0012_Attempt_1 level=12", "game progression Start Level_0012",
          "publisher level_started 12"}},
        {"level 12 first completion",
         [] { Hub()->OnONLevelEnd(true); },
         {"game progression Complete Level0012", "app Complete_Lvl_0012",
          "game design Complete_Lvl_0012_Attempt_2", "publisher level_completed 12"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Frames(2);  // a scene change lands in the next frame and starts there
        EXPECT_EQ(NewCalls(), step.calls);
    }
    EXPECT_EQ(engine::SaveStore::Load("Attempt_001", 0), 4);
    EXPECT_EQ(engine::SaveStore::Load("Attempt_0012", 0), 2);
    EXPECT_EQ(engine::Preferences::GetInt("FirstComplete_001", 0), 1);
    EXPECT_EQ(engine::Preferences::GetInt("FirstComplete_0012", 0), 1);
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel", 0), 12);
}

TEST_F(AnalyticsTrackingTest, AnAttemptCounterAtTheLargestIntStaysThere) {
    engine::SaveStore::Save("Attempt_001", 2147483647);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::SceneManager::LoadScene(1);
        Frames(2);
        EXPECT_EQ(NewCalls().front(), "app Start_Lvl_001_Attempt_2147483647 level=1");
        EXPECT_EQ(engine::SaveStore::Load("Attempt_001", 0), 2147483647);
        Hub()->OnONLevelEnd(true);
        EXPECT_EQ(NewCalls().at(run == 0 ? 2 : 0), "game design Complete_Lvl_001_Attempt_2147483647");
    }
}

}  // namespace
