#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ZombiePoolLink.h"
#include "platform/core/Scene.h"
#include "platform/motion/Motion.h"
#include "tests/support/EngineTest.h"

using Managers::EventManager;
using Managers::GameManager;

namespace {

/// What each clearing step saw: a step notes itself, after noting a hub reset that came before it.
struct ClearingRecord {
    std::vector<std::string> order;
    bool HubCleared() const { return EventManager::Instance()->ONLevelStart.Count() == 0; }
    void Note(const char* step) {
        if (HubCleared() && std::find(order.begin(), order.end(), "hub") == order.end())
            order.push_back("hub");
        order.push_back(step);
    }
    std::string Joined() {
        Note("end");
        order.pop_back();
        std::string s;
        for (const auto& o : order) s += (s.empty() ? "" : " ") + o;
        return s;
    }
};

ClearingRecord* g_record = nullptr;

void HubProbe() {}

/// A pool that core can reach: it notes when it is asked to return its zombies.
class FakePool final : public Managers::ZombiePoolLink {
public:
    FakePool() { RegisterLink(); }
    ~FakePool() { UnregisterLink(); }
    void ReturnAllZombiesToPool() override {
        ++returns;
        if (g_record) g_record->Note("zombies");
    }
    engine::Task<> InitializeZombiePool() override { co_return; }
    int returns = 0;
};

/// Stop-all destroys the frame of whoever awaits a motion; the guard notes it at that moment.
struct MotionGuard {
    bool resumed = false;
    ~MotionGuard() {
        if (!resumed && g_record) g_record->Note("motions");
    }
};
engine::Task<> AwaitLongMotion() {
    MotionGuard guard;
    co_await engine::Motion::Create(0.0f, 1.0f, 1000.0f).RunWithoutBinding();
    guard.resumed = true;
}

class GameManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes(4);
        g_record = &record;
    }
    void TearDown() override {
        engine::Runtime::Reset();  // before the record and the pool go
        g_record = nullptr;
        EngineTest::TearDown();
    }
    void RegisterScenes(int count) {
        for (int i = 0; i < count; ++i)
            engine::SceneManager::Register(i, "Scene" + std::to_string(i), [i](engine::Scene&) {
                engine::GameObject::Create("In" + std::to_string(i));
            });
    }
    /// Opens `index` directly with a started manager (its scene count read).
    GameManager* Open(int index) {
        engine::SceneManager::LoadSceneImmediate(index);
        GameManager* gm = GameManager::Instance();
        Frames(1);
        return gm;
    }
    /// A subscriber, a running awaited motion and no notes yet.
    void ArmProbes() {
        record.order.clear();
        EventManager::Instance()->ONLevelStart.Subscribe<&HubProbe>();
        probes.push_back(AwaitLongMotion());
    }
    int Active() const { return engine::SceneManager::GetActiveScene()->buildIndex(); }
    bool FramesUntilReady(GameManager* gm, int max = 20) {
        for (int i = 0; i < max && !gm->hasGameSceneLoaded(); ++i) Frames(1);
        return gm->hasGameSceneLoaded();
    }

    ClearingRecord record;
    FakePool pool;
    std::vector<engine::Task<>> probes;
};

TEST_F(GameManagerTest, EachSceneChangeClearsInItsOwnOrderAndOpensItsScene) {
    struct Change {
        const char* name;
        int from;
        std::function<void(GameManager*)> prepare;  // before the probes are armed
        std::function<void(GameManager*)> change;
        const char* order;
        int opened;
    };
    const Change changes[] = {
        {"level again", 2, {}, [](GameManager* gm) { gm->ReloadLevel(); }, "hub motions zombies", 2},
        {"level to garage",
         2,
         {},
         [](GameManager* gm) { gm->OpenUpgradeScene(2); },
         "hub motions zombies",
         3},
        {"level to next level", 1,
         [this](GameManager* gm) {
             gm->InitNextScene();
             ASSERT_TRUE(FramesUntilReady(gm));
         },
         [](GameManager* gm) { gm->OpenNextLevel().Forget(); }, "motions zombies hub", 2},
        // Back from the garage to the level that led there (2), not to the one after it.
        {"garage to level", 2,
         [this](GameManager* gm) {
             gm->OpenUpgradeScene(2);
             Frames(1);
             ASSERT_EQ(Active(), 3);
             gm->PrepareGameScene().Forget();
             ASSERT_TRUE(FramesUntilReady(gm));
         },
         [](GameManager* gm) { gm->LoadGameScene().Forget(); }, "hub", 2},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        RegisterScenes(4);
        probes.clear();
        GameManager* gm = Open(c.from);
        if (c.prepare) c.prepare(gm);
        ArmProbes();
        c.change(gm);
        EXPECT_EQ(record.Joined(), c.order) << "cleared within the call";
        for (int i = 0; i < 10 && Active() != c.opened; ++i) Frames(1);
        EXPECT_EQ(Active(), c.opened);
        EXPECT_FALSE(gm->hasGameSceneLoaded());
    }
}

TEST_F(GameManagerTest, TheNextLevelCyclesOverOneToNMinusTwoAndIsNeverTheLoadingScene) {
    struct Case {
        int scenes, active, next;
    };
    const Case cases[] = {{4, 1, 2}, {4, 2, 1}, {6, 1, 2}, {6, 3, 4},
                          {6, 4, 1}, {6, 5, 1}, {2, 1, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scenes) + " scenes, level " + std::to_string(c.active));
        engine::Runtime::Reset();
        RegisterScenes(c.scenes);
        GameManager* gm = Open(c.active);
        ASSERT_EQ(gm->sceneCount(), c.scenes);
        gm->InitNextScene();
        EXPECT_EQ(gm->lastGameScene(), c.next);
    }

    // A manager made on first use at a level's end has not read the count yet: m is -1, the next is 1.
    engine::Runtime::Reset();
    RegisterScenes(6);
    engine::SceneManager::LoadSceneImmediate(4);
    GameManager* fresh = GameManager::Instance();
    ASSERT_EQ(fresh->sceneCount(), 0);
    fresh->InitNextScene();
    EXPECT_EQ(fresh->lastGameScene(), 1);
}

TEST_F(GameManagerTest, ContinueWaitsForThePreloadAndTheFlagFollowsEachPreload) {
    GameManager* gm = Open(1);
    gm->InitNextScene();
    EXPECT_FALSE(gm->hasGameSceneLoaded());

    // Tapped before the preload is ready: nothing is cleared until it reaches 0.9.
    ArmProbes();
    engine::Task<> next = gm->OpenNextLevel();
    EXPECT_TRUE(record.order.empty());
    int framesWaited = 0;
    while (record.order.empty() && framesWaited < 20) {
        Frames(1);
        ++framesWaited;
        if (record.order.empty()) {
            EXPECT_EQ(pool.returns, 0);
        }
    }
    EXPECT_EQ(record.Joined(), "motions zombies hub");
    EXPECT_GT(framesWaited, 1);
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_FALSE(gm->hasGameSceneLoaded()) << "released by the waiter";
    for (int i = 0; i < 5 && Active() != 2; ++i) Frames(1);
    ASSERT_EQ(Active(), 2);

    // The next preload's waiter waits for that new preload.
    gm->InitNextScene();
    EXPECT_EQ(gm->lastGameScene(), 1);
    EXPECT_FALSE(gm->hasGameSceneLoaded());
    ASSERT_TRUE(FramesUntilReady(gm));

    // Tapped after it is ready: everything is cleared within the tap, the switch follows.
    ArmProbes();
    next = gm->OpenNextLevel();
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_EQ(record.Joined(), "motions zombies hub");
    EXPECT_EQ(Active(), 2);
    Frames(1);
    EXPECT_EQ(Active(), 1);
}

TEST_F(GameManagerTest, AReloadKeepsTheLevelToComeBackToAndLeavesNoStaleReadyFlag) {
    GameManager* gm = Open(2);
    gm->OpenUpgradeScene(2);
    Frames(1);
    gm->PrepareGameScene().Forget();
    ASSERT_TRUE(FramesUntilReady(gm));

    // A direct load while the preload is held discards that preload; nothing is left to let in.
    gm->ReloadLevel();
    EXPECT_EQ(gm->lastGameScene(), 2);
    Frames(2);
    EXPECT_EQ(Active(), 3);
    EXPECT_EQ(gm->lastGameScene(), 2);
    EXPECT_FALSE(gm->hasGameSceneLoaded());

    // So the way back waits for a new preload, which again opens the level that led to the garage.
    gm->PrepareGameScene().Forget();
    engine::Task<> back = gm->LoadGameScene();
    EXPECT_FALSE(back.IsCompleted());
    for (int i = 0; i < 10 && Active() != 2; ++i) Frames(1);
    EXPECT_EQ(Active(), 2);
}

}  // namespace
