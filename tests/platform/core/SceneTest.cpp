#include <gtest/gtest.h>

#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/alloc/AllocCounter.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::Journal;
using namespace core_test;

namespace {

// Marks its object to survive loads in Awake, as the persistent managers do; counts its own activity.
struct Keeper : Component {
    int ticks = 0;    // routine steps
    int invoked = 0;  // scheduled calls that ran
    int updates = 0;
    int awakes = 0, starts = 0, enables = 0, disables = 0, destroys = 0;
    void Awake() override {
        ++awakes;
        DontDestroyOnLoad(this);
    }
    void OnEnable() override { ++enables; }
    void Start() override {
        ++starts;
        StartCoroutine(Tick());
        Invoke("Later", 0.5f, [this] { ++invoked; });
    }
    void Update() override { ++updates; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class SceneTest : public EngineTest {
protected:
    int builds[4] = {0, 0, 0, 0};
    void SetUp() override {
        EngineTest::SetUp();
        for (int i = 1; i <= 3; ++i)
            rt().RegisterScene(i, "Scene" + std::to_string(i), [this, i](Scene&) {
                ++builds[i];
                auto* root = GameObject::Create("root" + std::to_string(i));
                GameObject::Create("child" + std::to_string(i), root->transform());
                AddRecorder(root, journal, "r" + std::to_string(i));
            });
    }
    int ActiveIndex() { return SceneManager::GetActiveScene()->buildIndex(); }
};

TEST_F(SceneTest, DirectLoadHappensInTheNextFrameAfterTheOldSceneFinishedItsFrame) {
    SceneManager::LoadSceneImmediate(1);
    struct Loader : Component {
        Journal* j;
        bool asked = false;
        void Update() override {
            if (asked) return;
            asked = true;
            SceneManager::LoadScene(2);
            j->Add("loader", "LoadScene");
        }
        void LateUpdate() override {
            j->Add("loader", std::to_string(SceneManager::GetActiveScene()->buildIndex()).c_str());
        }
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->j = &journal;
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(journal.lines, (Lines{"r1:Awake", "r1:OnEnable", "r1:Start", "loader:LoadScene", "loader:1"}));
    journal.Clear();
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(journal.lines, (Lines{"r1:OnDisable", "r1:OnDestroy", "r2:Awake", "r2:OnEnable", "r2:Start"}));
}

TEST_F(SceneTest, UnloadDisablesChildFirstAndDestroysParentFirstOneRootAtATime) {
    rt().RegisterScene(3, "Two roots", [this](Scene&) {
        for (const char* n : {"a", "b"}) {
            auto* root = GameObject::Create(n);
            auto* child = GameObject::Create(std::string(n) + "1", root->transform());
            AddRecorder(root, journal, n);
            AddRecorder(child, journal, std::string(n) + "1");
        }
    });
    SceneManager::LoadSceneImmediate(3);
    Frames(1);
    journal.Clear();
    SceneManager::LoadScene(1);
    Frames(1);
    Lines head(journal.lines.begin(), journal.lines.begin() + 8);
    EXPECT_EQ(head, (Lines{"a1:OnDisable", "a:OnDisable", "a:OnDestroy", "a1:OnDestroy", "b1:OnDisable",
                           "b:OnDisable", "b:OnDestroy", "b1:OnDestroy"}));
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsWithTheirRoutinesAndCalls) {
    SceneManager::LoadSceneImmediate(1);
    auto* keeperObject = GameObject::Create("keeper");
    auto* child = GameObject::Create("keeperChild", keeperObject->transform());
    auto* keeper = keeperObject->AddComponent<Keeper>();
    Ref<GameObject> sceneRoot(SceneManager::GetActiveScene()->rootObjects().front());
    Ref<Transform> keptChild(child->transform());
    Frames(2);
    ASSERT_EQ(keeperObject->scene(), &rt().persistentScene());
    int ticksBefore = keeper->ticks;

    SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_FALSE(sceneRoot);  // the old scene's objects read as absent
    ASSERT_TRUE(keptChild);   // the whole subtree survives
    EXPECT_EQ(keeper->ticks, ticksBefore + 1);
    EXPECT_EQ(keeper->awakes, 1);
    EXPECT_EQ(keeper->starts, 1);
    EXPECT_EQ(keeper->enables, 1);
    EXPECT_EQ(keeper->disables, 0);
    EXPECT_EQ(keeper->destroys, 0);
    Frames(30);  // the call scheduled at 0.033 s for 0.5 s later still comes
    EXPECT_EQ(keeper->invoked, 1);
    EXPECT_EQ(keeper->updates, 33);
    EXPECT_NE(FindObjectOfType<Keeper>(), nullptr);
}

TEST_F(SceneTest, OnlyRootObjectsCanBeMarkedToSurvive) {
    SceneManager::LoadSceneImmediate(1);
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    Ref<GameObject> childRef(child);
    Object::DontDestroyOnLoad(child);
    SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_FALSE(childRef);
}

TEST_F(SceneTest, HeldBackgroundLoadStopsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadSceneImmediate(1);
    Ref<GameObject> oldRoot(SceneManager::GetActiveScene()->rootObjects().front());
    auto op = SceneManager::LoadSceneAsync(2);
    op->allowSceneActivation = false;
    float maxProgress = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_FALSE(op->isDone());
        EXPECT_LE(op->progress(), 0.9f);
        maxProgress = std::max(maxProgress, op->progress());
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FLOAT_EQ(maxProgress, 0.9f);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_TRUE(oldRoot);
    EXPECT_EQ(builds[2], 0);

    op->allowSceneActivation = true;
    EXPECT_FALSE(op->isDone());  // activation waits for the next loading stage
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_FALSE(oldRoot);
    EXPECT_EQ(builds[2], 1);
}

TEST_F(SceneTest, RoutinePollingAHeldLoadFromTheOldSceneNeverSeesItDone) {
    SceneManager::LoadSceneImmediate(1);
    struct Poller : Component {
        std::shared_ptr<AsyncOperation> op;
        bool sawReady = false, sawDone = false;
        Routine Poll() {
            while (!op->isDone()) {
                if (op->progress() >= 0.9f) sawReady = true;
                co_await NextFrame{};
            }
            sawDone = true;
        }
    };
    auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
    Ref<Poller> ref(poller);
    poller->op = SceneManager::LoadSceneAsync(2);
    poller->op->allowSceneActivation = false;
    auto op = poller->op;
    poller->StartCoroutine(poller->Poll());
    Frames(10);
    EXPECT_TRUE(poller->sawReady);
    op->allowSceneActivation = true;
    Frames(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(ref);  // destroyed with its scene before it could see "done"
}

TEST_F(SceneTest, DirectLoadDuringAHeldLoadDiscardsIt) {
    SceneManager::LoadSceneImmediate(1);
    auto op = SceneManager::LoadSceneAsync(2);
    op->allowSceneActivation = false;
    Frames(10);
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);
    SceneManager::LoadScene(3);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_TRUE(op->discarded());
    op->allowSceneActivation = true;  // too late: the load is gone
    Frames(20);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_EQ(builds[2], 0);
    EXPECT_EQ(builds[3], 1);
    // The load queue is not stalled any more.
    auto next = SceneManager::LoadSceneAsync(1);
    Frames(10);
    EXPECT_TRUE(next->isDone());
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(SceneTest, LaterBackgroundLoadsWaitBehindAHeldOne) {
    SceneManager::LoadSceneImmediate(1);
    auto held = SceneManager::LoadSceneAsync(2);
    held->allowSceneActivation = false;
    auto queued = SceneManager::LoadSceneAsync(3);
    Frames(20);
    EXPECT_FALSE(queued->isDone());
    EXPECT_EQ(builds[3], 0);
    held->allowSceneActivation = true;
    Frames(20);
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(queued->isDone());
    EXPECT_EQ(ActiveIndex(), 3);
}

TEST_F(SceneTest, LookupsDuringALoadFindObjectsWhoseAwakeHasNotRunYet) {
    struct Late : Component {
        bool awoke = false;
        void Awake() override { awoke = true; }
    };
    struct Early : Component {
        Late* found = nullptr;
        bool foundBeforeItsAwake = false;
        void Awake() override {
            found = FindObjectOfType<Late>();
            foundBeforeItsAwake = found && !found->awoke;
        }
    };
    Early* early = nullptr;
    rt().RegisterScene(3, "Lookup", [&](Scene&) {
        early = GameObject::Create("early")->AddComponent<Early>();
        GameObject::Create("late")->AddComponent<Late>();
    });
    SceneManager::LoadSceneImmediate(3);
    ASSERT_NE(early, nullptr);
    EXPECT_NE(early->found, nullptr);
    EXPECT_TRUE(early->foundBeforeItsAwake);
}

TEST_F(SceneTest, UnregisteredBuildIndexIsRefusedAndChangesNothing) {
    SceneManager::LoadSceneImmediate(1);
    SceneManager::LoadScene(9);
    auto op = SceneManager::LoadSceneAsync(9);
    Frames(5);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(SceneTest, ObjectMarkedToSurviveWhileItsSceneIsBuiltStillWakesUp) {
    Keeper* keeper = nullptr;
    rt().RegisterScene(3, "Marks in the builder", [&](Scene&) {
        auto* go = GameObject::Create("kept");
        keeper = go->AddComponent<Keeper>();
        Object::DontDestroyOnLoad(go);
    });
    SceneManager::LoadSceneImmediate(3);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->awakes, 1);
    EXPECT_EQ(keeper->enables, 1);
    Frames(1);
    EXPECT_EQ(keeper->starts, 1);
    EXPECT_EQ(keeper->gameObject()->scene(), &rt().persistentScene());
}

TEST_F(SceneTest, ImmediateLoadFromAnUpdateDoesNotTouchFreedComponents) {
    struct Switcher : Component {
        void Update() override { SceneManager::LoadSceneImmediate(2); }
    };
    rt().RegisterScene(3, "Switching", [](Scene&) {
        GameObject::Create("a")->AddComponent<Switcher>();
        GameObject::Create("b")->AddComponent<Switcher>();
    });
    SceneManager::LoadSceneImmediate(3);
    Frames(2);  // run under the sanitizers
    EXPECT_EQ(ActiveIndex(), 2);
}

// Objects taken off their parents in play (the coins of a crate flying out) become roots of the scene; the
// scene has room for them from its build.
TEST_F(SceneTest, ObjectsTakenOffTheirParentsBecomeRootsWithoutAllocating) {
    std::vector<Transform*> coins;
    rt().RegisterScene(4, "Crates", [&coins](Scene&) {
        for (int crate = 0; crate < 30; ++crate) {
            auto* root = GameObject::Create("crate");
            for (int i = 0; i < 2; ++i)
                coins.push_back(GameObject::Create("coin", root->transform())->transform());
        }
    });
    SceneManager::LoadSceneImmediate(4);
    Frames(1);
    const std::uint64_t allocations = testing_support::AllocationsDuring([&] {
        for (Transform* coin : coins) coin->SetParent(nullptr, true);
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootObjects().size(), 90u);
}

// A scene about to be played has room for the short-lived blocks that its routines and buffers take at their
// peak (here blocks of a size nothing else takes), without going to the heap.
TEST_F(SceneTest, ALoadedSceneHasRoomForTheBlocksOfItsPlay) {
    SceneManager::LoadSceneImmediate(1);
    constexpr std::size_t kOdd = 4000;  // bytes
    std::vector<void*> blocks;
    blocks.reserve(60);
    const std::uint64_t allocations = testing_support::AllocationsDuring([&] {
        for (int i = 0; i < 60; ++i) blocks.push_back(detail::TakeBlock(kOdd));
    });
    for (void* b : blocks) detail::GiveBlock(b, kOdd);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
