#include "startup/LoadingManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "economy/FirebaseManager.h"
#include "economy/PlayerStatManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/Dispatcher.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "zombies/ZombiePool.h"

using engine::GameObject;
using Managers::LoadingManager;

namespace {

namespace fs = std::filesystem;

// The chain's own messages; the remote-config client may log other things on its threads.
const std::set<std::string> kChainMessages = {"Marlow Initialized", "Failed to Initialize the Facebook SDK",
                                              "ActivateFetchedCallbacks called",
                                              "Remote Config fetch completed"};

std::vector<std::string>* g_journal = nullptr;

/// A pool whose build takes a few frames and says when it starts and ends.
class RecordingPool final : public ZombiePool {
public:
    engine::Task<> InitializeZombiePool() override {
        if (g_journal) g_journal->push_back("pool:build started");
        startedAt = engine::Time::time();
        for (int i = 0; i < 3; ++i) co_await engine::Tasks::NextFrame();
        if (g_journal) g_journal->push_back("pool:build done");
    }
    float startedAt = -1;
};

/// Marks a level scene; its Awake says which one opened.
class LevelMarker final : public engine::Component {
protected:
    void Awake() override {
        if (g_journal) g_journal->push_back("scene:" + gameObject()->name());
    }
};

class LoadingManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();  // in-memory stores
        engine::RemoteConfig::DefaultInstance().Reset();
        FirebaseManager::ResetState();
        tempDir.emplace("brambleton-startup");
        dir = tempDir->path();
        ASSERT_FALSE(dir.empty());
        g_journal = &journal.lines;
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
            if (!engine::MainThreadDispatcher::IsMainThread() || !kChainMessages.count(std::string(line)))
                return;
            FlushCalls();
            journal.lines.push_back("log:" + std::string(line));
        });
        RegisterScenes();
    }
    void TearDown() override {
        engine::Log::set_enabled(true);
        engine::Log::SetSink({});
        FirebaseManager::ResetState();
        engine::RemoteConfig::DefaultInstance().Reset();
        engine::Runtime::Reset();  // before the journal goes
        g_journal = nullptr;
        tempDir.reset();
        EngineTest::TearDown();
    }

    /// A new process on a fresh install: engine, stores, remote configuration and the record.
    void FreshLaunch() {
        engine::Runtime::Reset();
        engine::Storage::Close();
        engine::RemoteConfig::DefaultInstance().Reset();
        FirebaseManager::ResetState();
        journal.Clear();
        seenCalls = 0;
        RegisterScenes();
    }

    void RegisterScenes() {
        engine::SceneManager::Register(0, "Loading", [this](engine::Scene&) { BuildLoadingScene(); });
        for (int index : {1, 2, 3})
            engine::SceneManager::Register(index, "Scene" + std::to_string(index), [index](engine::Scene&) {
                GameObject::Create("Scene" + std::to_string(index))->AddComponent<LevelMarker>();
            });
    }

    void BuildLoadingScene() {
        auto* label = GameObject::Create("LoadingText")->AddComponent<engine::Text>();
        label->text = "from the editor";
        auto* bar = GameObject::Create("LoadingBar")->AddComponent<engine::Image>();
        bar->type = engine::ImageType::Filled;
        bar->set_fillAmount(0.0f);
        pool = GameObject::Create("ZombiePool")->AddComponent<RecordingPool>();

        GameObject* stats = GameObject::Create("PlayerStatManager");
        stats->SetActive(false);
        auto* statManager = stats->AddComponent<PlayerStatManager>();
        statManager->upgradeCosts.push_back({UpgradeType::Engine, {0, 0}, 0});
        GameObject* wallet = GameObject::Create("ResourceManager");
        wallet->SetActive(false);
        wallet->AddComponent<ResourceManager>();

        manager = GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
        manager->loadingText = label;
        manager->_loadingBar = bar;
        manager->activateAfterRemoteConfig = {stats, wallet};
        labelRef = label;
        barRef = bar;
        statsObject = stats;
    }

    /// Appends the analytics calls made since the last flush, so that they interleave with log lines.
    void FlushCalls() {
        const auto calls = engine::AnalyticsLog::Calls();
        for (std::size_t i = seenCalls; i < calls.size(); ++i)
            journal.lines.push_back(calls[i].backend + ":" + calls[i].name);
        seenCalls = calls.size();
    }

    /// Opens the loading scene; the log is back on afterwards so that the chain's messages are seen.
    void OpenLoadingScene() {
        engine::SceneManager::LoadSceneImmediate(0);
        logWasOff = !engine::Log::enabled();
        engine::Log::set_enabled(true);
    }

    /// Runs frames until a level scene is active (bounded; worker hand-overs need a moment of real time).
    bool RunUntilLevel(const std::function<void()>& afterFrame = {}) {
        for (int i = 0; i < 5000; ++i) {
            Frames(1);
            FlushCalls();
            if (afterFrame) afterFrame();
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active && active->buildIndex() != 0) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    int ActiveIndex() const { return engine::SceneManager::GetActiveScene()->buildIndex(); }

    std::optional<testing_support::TempDir> tempDir;
    fs::path dir;
    RecordingPool* pool = nullptr;
    LoadingManager* manager = nullptr;
    engine::Ref<engine::Text> labelRef;
    engine::Ref<engine::Image> barRef;
    engine::Ref<GameObject> statsObject;
    std::size_t seenCalls = 0;
    bool logWasOff = false;
};

TEST_F(LoadingManagerTest, TheChainRunsInOrderAndOpensTheLevelWithFetchedPrices) {
    const fs::path remote = dir / "remote.json";
    std::ofstream(remote) << R"({"EngineBasePrice": 99})";
    engine::RemoteConfig::DefaultInstance().SetSourceFile(remote);

    OpenLoadingScene();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(logWasOff) << "the log is switched off when the manager is created";
    EXPECT_EQ(labelRef->text, "Loading... ");

    float readyAt = -1, firebaseAt = -1, fetchedAt = -1;
    std::vector<std::string> labelsWhileBuilding;
    auto* hub = Managers::EventManager::Instance();
    ASSERT_TRUE(RunUntilLevel([&] {
        const float now = engine::Time::time();
        if (readyAt < 0 && !journal.lines.empty() && journal.lines.back() == "social:initialize")
            readyAt = now;
        if (firebaseAt < 0 && hub->ONRemoteConfigFetchComplete.Count() > 0) firebaseAt = now;
        if (fetchedAt < 0 && statsObject && statsObject->activeSelf()) fetchedAt = now;
        if (fetchedAt < 0) {
            EXPECT_FALSE(PlayerStatManager::IsInitialized()) << "created before activation";
        }
        if (pool->startedAt >= 0 && labelRef && labelRef->text.find('%') == std::string::npos)
            labelsWhileBuilding.push_back(labelRef->text);
    }));

    const std::vector<std::string> expected = {
        "publisher:initialize",
        "log:Marlow Initialized",
        "social:initialize",
        "social:set_advertiser_tracking_enabled",
        "social:activate_app",
        "app-analytics:set_user_id",
        "log:ActivateFetchedCallbacks called",
        "log:Remote Config fetch completed",
        "pool:build started",
        "pool:build done",
        "scene:Scene1",
    };
    EXPECT_EQ(journal.lines, expected);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_NEAR(firebaseAt - readyAt, 0.5f, 1.5f / 60.0f)
        << "remote configuration starts 0.5 s after the SDK";
    EXPECT_GE(pool->startedAt - fetchedAt, 1.0f + 1.0f / 60.0f)
        << "one frame, then 1 s, before the pool is built";
    EXPECT_FALSE(labelsWhileBuilding.empty());
    for (const std::string& l : labelsWhileBuilding) EXPECT_EQ(l, "Loading... ");

    const auto idCalls = engine::AnalyticsLog::Calls("app-analytics");
    ASSERT_EQ(idCalls.size(), 1u);
    EXPECT_TRUE(nlohmann::json::parse(idCalls[0].parameters).at("id").is_null())
        << "the user id stays absent";
    EXPECT_TRUE(engine::SocialSdk::AdvertiserTrackingEnabled());
    ASSERT_TRUE(PlayerStatManager::IsInitialized());
    EXPECT_EQ(PlayerStatManager::Instance()->GetUpgradeCost(UpgradeType::Engine), 99);
    EXPECT_TRUE(ResourceManager::IsInitialized());
    EXPECT_EQ(Managers::ZombiePoolLink::Current(), pool) << "the pool survives into the level";
}

TEST_F(LoadingManagerTest, TheLevelLastStartedIsOpenedAndAnythingElseOpensTheFirstLevel) {
    struct Case {
        std::optional<int> stored;
        int opened;
    };
    const Case cases[] = {{std::nullopt, 1}, {2, 2}, {1, 1}, {0, 1}, {3, 1}, {-4, 1}, {9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        FreshLaunch();
        if (c.stored) engine::Preferences::SetInt("LastLevel", *c.stored);
        OpenLoadingScene();
        ASSERT_TRUE(RunUntilLevel());
        EXPECT_EQ(ActiveIndex(), c.opened);
        EXPECT_EQ(journal.lines.back(), "scene:Scene" + std::to_string(c.opened));
    }
}

TEST_F(LoadingManagerTest, TheLabelShowsWholePercentsAndReads100AtTheActivationPoint) {
    const std::pair<float, const char*> labels[] = {{0.0f, "Loading... 0%"},    {0.45f, "Loading... 45%"},
                                                    {0.3f, "Loading... 30%"},   {0.125f, "Loading... 12%"},
                                                    {0.135f, "Loading... 14%"}, {0.9f, "Loading... 90%"},
                                                    {1.0f, "Loading... 100%"}};
    for (const auto& [progress, text] : labels)
        EXPECT_EQ(LoadingManager::ProgressLabel(progress), text) << progress;

    // The engine's held load reports 0.3, 0.6, then 0.9; the level comes in the frame after the label
    // first reads 100%, so activation was allowed in the frame that saw 0.9.
    OpenLoadingScene();
    std::vector<std::pair<std::string, float>> seen;
    ASSERT_TRUE(RunUntilLevel([&] {
        if (!labelRef || labelRef->text.find('%') == std::string::npos) return;
        seen.emplace_back(labelRef->text, barRef->fillAmount());
    }));
    const std::vector<std::pair<std::string, float>> expected = {{"Loading... 0%", 0.0f},
                                                                 {"Loading... 30%", 0.3f},
                                                                 {"Loading... 60%", 0.6f},
                                                                 {"Loading... 100%", 0.9f}};
    EXPECT_EQ(seen, expected);
}

TEST_F(LoadingManagerTest, TheSocialPlatformNeverHoldsUpTheChain) {
    struct Case {
        const char* name;
        bool initialisedBefore;
        bool fails;
        std::vector<std::string> socialCalls;
        bool failureLogged;
    };
    const Case cases[] = {
        {"works", false, false, {"initialize", "set_advertiser_tracking_enabled", "activate_app"}, false},
        // Already up: only told that the app is active; tracking is not switched on here.
        {"already initialised", true, false, {"activate_app"}, false},
        {"fails", false, true, {"initialize"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshLaunch();
        if (c.initialisedBefore) {
            engine::SocialSdk::Init({});
            Frames(1);
            ASSERT_TRUE(engine::SocialSdk::IsInitialized());
            seenCalls = engine::AnalyticsLog::Calls().size();
        }
        if (c.fails) engine::SocialSdk::FailNextInitForTests();
        const std::size_t before = engine::AnalyticsLog::Calls("social").size();
        OpenLoadingScene();
        ASSERT_TRUE(RunUntilLevel());
        std::vector<std::string> social;
        const auto calls = engine::AnalyticsLog::Calls("social");
        for (std::size_t i = before; i < calls.size(); ++i) social.push_back(calls[i].name);
        EXPECT_EQ(social, c.socialCalls);
        EXPECT_EQ(engine::SocialSdk::AdvertiserTrackingEnabled(), !c.initialisedBefore && !c.fails);
        const bool logged = std::find(journal.lines.begin(), journal.lines.end(),
                                      "log:Failed to Initialize the Facebook SDK") != journal.lines.end();
        EXPECT_EQ(logged, c.failureLogged);
        EXPECT_EQ(ActiveIndex(), 1);
    }
}

}  // namespace
