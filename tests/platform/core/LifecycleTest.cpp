#include <gtest/gtest.h>

#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::Journal;

namespace {

struct Recorder : Component {
    Recorder(Journal* journal, std::string name, bool updates = false)
        : j(journal), who(std::move(name)), recordUpdates(updates) {}
    Journal* j = nullptr;
    std::string who;
    bool recordUpdates = true;
    void Awake() override { j->Add(who, "Awake"); }
    void OnEnable() override { j->Add(who, "OnEnable"); }
    void Start() override { j->Add(who, "Start"); }
    void Update() override {
        if (recordUpdates) j->Add(who, "Update");
    }
    void FixedUpdate() override {
        if (recordUpdates) j->Add(who, "FixedUpdate");
    }
    void LateUpdate() override {
        if (recordUpdates) j->Add(who, "LateUpdate");
    }
    void OnDisable() override { j->Add(who, "OnDisable"); }
    void OnDestroy() override { j->Add(who, "OnDestroy"); }
};

Recorder* AddRecorder(GameObject* go, Journal& j, std::string who, bool updates = false) {
    return go->AddComponent<Recorder>(&j, std::move(who), updates);
}

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, SceneLoadAwakesEverythingBeforeAnyStart) {
    Journal& j = journal;
    rt().RegisterScene(1, "Level", [&](Scene&) {
        auto* a = GameObject::Create("a");
        auto* b = GameObject::Create("b", a->transform());
        // Fields are set after AddComponent, as a scene file would have them before Awake.
        AddRecorder(a, j, "a");
        AddRecorder(b, j, "b");
    });
    SceneManager::LoadScene(1);
    Frames(1);
    std::vector<std::string> expected{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(LifecycleTest, DeactivateStopsRoutinesAndReactivateSkipsAwake) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    auto* r = AddRecorder(go, j, "r");
    int steps = 0;
    auto body = [](int* s) -> Routine {
        for (;;) {
            ++*s;
            co_await NextFrame{};
        }
    };
    auto handle = r->StartCoroutine(body(&steps));
    EXPECT_EQ(steps, 1);  // first step runs at once
    Frames(2);
    EXPECT_EQ(steps, 3);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.running());
    go->SetActive(true);
    std::vector<std::string> expected{"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable", "r:OnEnable"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadAbsent) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    auto* child = GameObject::Create("child", go->transform());
    AddRecorder(go, j, "p");
    AddRecorder(child, j, "c");
    Ref<GameObject> ref(go);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    Object::Destroy(go);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    std::vector<std::string> tail(j.lines.end() - 4, j.lines.end());
    std::vector<std::string> expected{"c:OnDisable", "p:OnDisable", "p:OnDestroy", "c:OnDestroy"};
    EXPECT_EQ(tail, expected);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInternalReferences) {
    struct Holder : Component {
        Ref<Transform> target;
        int value = 0;
    };
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->SetActive(false);
    auto* child = GameObject::Create("child", tmpl->transform());
    auto* h = tmpl->AddComponent<Holder>();
    h->target = child->transform();
    h->value = 7;
    auto* copy = GameObject::Instantiate(tmpl);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->target.get(), copy->transform()->GetChild(0));
    EXPECT_NE(hc->target.get(), child->transform());
}

TEST_F(LifecycleTest, ScheduledCallsRunInDueOrderAndFreezeAtTimeScaleZero) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    auto* r = AddRecorder(go, j, "r");
    r->Invoke("late", 0.1f, [&] { j.Add("r", "late"); });
    r->Invoke("early", 0.075f, [&] { j.Add("r", "early"); });
    Time::set_timeScale(0.0f);
    Frames(30);
    EXPECT_EQ(j.lines.back(), "r:Start");
    j.Clear();
    Time::set_timeScale(1.0f);
    rt().Frame(0.3f);  // one long frame makes both due
    std::vector<std::string> expected{"r:early", "r:late"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(LifecycleTest, PhysicsStepsFollowFixedTimeAccumulator) {
    struct Counter : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = GameObject::Create("go")->AddComponent<Counter>();
    Frames(60);  // one second at 60 fps
    EXPECT_EQ(c->n, 50);
}

}  // namespace
