/*
 * Checks which callbacks a component gets, in what order and in which frame, from creation through
 * activation, updates, instantiation and destruction to quitting. Components write lines such as
 * "a:Awake" into the fixture's journal; a test causes one event, steps the runtime with Frames and
 * compares the whole list, so an unexpected callback fails it as much as a missing one. Clearing
 * the journal between steps leaves only what the next step causes. Destroy takes effect at the end
 * of a frame, so tests run a frame before they expect a Ref to read as absent.
 */
#include <gtest/gtest.h>

#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::Journal;
using namespace core_test;

namespace {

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
    // Awake and OnEnable come as a pair for each component, parent before child. The Starts wait
    // until every component of the scene has had its pair.
    std::vector<std::string> expected{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(LifecycleTest, DeactivateStopsRoutinesAndReactivateSkipsAwake) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    auto* r = AddRecorder(go, j, "r");
    int steps = 0;
    // The counter is passed as a parameter because a coroutine copies its parameters into its own
    // frame, whereas captures would stay in the lambda object and depend on its lifetime.
    auto body = [](int* s) -> Routine {
        for (;;) {
            ++*s;
            co_await NextFrame{};
        }
    };
    auto handle = r->StartCoroutine(body(&steps));
    EXPECT_EQ(steps, 1);  // first step runs at once
    Frames(2);
    // One step from StartCoroutine itself plus one for each of the two frames.
    EXPECT_EQ(steps, 3);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(steps, 3);
    // Deactivation ends the routine for good instead of pausing it, so the handle reports it as
    // finished.
    EXPECT_FALSE(handle.running());
    go->SetActive(true);
    // Coming back gives a second OnEnable but neither a second Awake nor a second Start.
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
    // Destroy has only marked the object; the reference holds until the frame that follows has
    // ended.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // Only the last four lines concern the destruction; those before it come from creating and
    // starting the two recorders.
    std::vector<std::string> tail(j.lines.end() - 4, j.lines.end());
    // The two passes run in opposite directions: OnDisable goes from child to parent, OnDestroy
    // from parent to child.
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
    // This points inside the template's own tree, so the copy's field must end up at the copied
    // child and not at this one.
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
    // Scheduled before the earlier one on purpose, so that running in order of scheduling would
    // give the wrong result.
    r->Invoke("late", 0.1f, [&] { j.Add("r", "late"); });
    r->Invoke("early", 0.075f, [&] { j.Add("r", "early"); });
    Time::set_timeScale(0.0f);
    Frames(30);
    // Thirty frames at scale 0 still run Start, but no game time passes and neither call falls
    // due.
    EXPECT_EQ(j.lines.back(), "r:Start");
    j.Clear();
    Time::set_timeScale(1.0f);
    Frames(1, 0.3f);  // one long frame makes both due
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
    // One second of frames gives 50 fixed steps, one per 0.02 s, although 60 frames ran: some
    // frames have no step at all.
    EXPECT_EQ(c->n, 50);
}

// ---- instantiation ----

// A template tree root(a) -> child(b1, b2), built without ever being active.
GameObject* MakeTemplate(Journal& j, bool rootActive, Transform* holder = nullptr) {
    auto* root = GameObject::Create("tmpl", holder);
    // Switched off before the recorders are added, because AddComponent on an active object runs
    // Awake at once.
    root->SetActive(false);
    auto* child = GameObject::Create("child", root->transform());
    AddRecorder(root, j, "a");
    AddRecorder(child, j, "b1");
    AddRecorder(child, j, "b2");
    // With rootActive true the holder has to be inactive, or the template itself would awake here.
    root->SetActive(rootActive);
    return root;
}

TEST_F(LifecycleTest, InstantiatingUnderAnInactiveHolderGivesAnActiveCopyAwakeBeforeReturn) {
    Journal& j = journal;
    auto* holder = GameObject::Create("holder");
    holder->SetActive(false);
    GameObject* tmpl = MakeTemplate(j, true, holder->transform());
    Frames(1);
    EXPECT_TRUE(j.lines.empty());  // the template itself never becomes active

    // The copy gets no parent, so it leaves the inactive holder behind. Its own switch is on,
    // which makes it active, and the whole tree awakes before Instantiate returns.
    GameObject* copy = GameObject::Instantiate(tmpl);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(j.lines,
              (Lines{"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "b2:Awake", "b2:OnEnable"}));
    j.Clear();
    Frames(1);
    // Start is left to the next frame, so the caller can still set up the new copy in between.
    EXPECT_EQ(j.lines, (Lines{"a:Start", "b1:Start", "b2:Start"}));
}

TEST_F(LifecycleTest, InstantiatingAnInactiveTemplateWaitsForActivation) {
    Journal& j = journal;
    GameObject* tmpl = MakeTemplate(j, false);
    GameObject* copy = GameObject::Instantiate(tmpl);
    // The copy takes over the template's own switch, so it stays asleep until someone activates
    // it.
    EXPECT_FALSE(copy->activeSelf());
    Frames(2);
    EXPECT_TRUE(j.lines.empty());
    copy->SetActive(true);
    EXPECT_EQ(j.lines,
              (Lines{"a:Awake", "a:OnEnable", "b1:Awake", "b1:OnEnable", "b2:Awake", "b2:OnEnable"}));
    j.Clear();
    Frames(1);
    EXPECT_EQ(j.lines, (Lines{"a:Start", "b1:Start", "b2:Start"}));
    // The template is untouched and still never awoke.
    EXPECT_FALSE(tmpl->activeSelf());
    EXPECT_FALSE(tmpl->GetComponent<Recorder>()->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    Journal& j = journal;
    GameObject* tmpl = MakeTemplate(j, false);
    // GetComponent gives the first match, which is b1. The flag is set on the template to show
    // that copies inherit it.
    tmpl->transform()->GetChild(0)->GetComponent<Recorder>()->set_enabled(false);  // b1
    GameObject* copy = GameObject::Instantiate(tmpl);
    copy->SetActive(true);
    // b1 awakes with the others, since Awake depends on the object being active and not on the
    // component being enabled. Only its OnEnable is left out.
    EXPECT_EQ(j.lines, (Lines{"a:Awake", "a:OnEnable", "b1:Awake", "b2:Awake", "b2:OnEnable"}));
    j.Clear();
    Frames(3);
    // Three frames pass without a Start for b1; it is held back for as long as the component is
    // disabled.
    EXPECT_EQ(j.lines, (Lines{"a:Start", "b2:Start"}));
    j.Clear();
    auto* b1 = copy->transform()->GetChild(0)->GetComponent<Recorder>();
    EXPECT_FALSE(b1->enabled());
    b1->set_enabled(true);
    b1->set_enabled(true);  // an edge only once
    EXPECT_EQ(j.lines, (Lines{"b1:OnEnable"}));
    Frames(1);
    // Enabling calls OnEnable at once, while the postponed Start comes with the next frame.
    EXPECT_EQ(j.lines, (Lines{"b1:OnEnable", "b1:Start"}));
}

TEST_F(LifecycleTest, CopiesUpdateInCreationOrderAcrossInstantiations) {
    Journal& j = journal;
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->SetActive(false);
    // The last argument makes the recorder log Update and LateUpdate as well, which it otherwise
    // leaves out.
    AddRecorder(tmpl, j, "x", true);
    std::vector<GameObject*> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(GameObject::Instantiate(tmpl));
        // Each copy is renamed while still inactive, so the template's "x" never reaches the
        // journal.
        copies.back()->GetComponent<Recorder>()->who = "c" + std::to_string(i);
    }
    for (auto* c : copies) c->SetActive(true);
    j.Clear();
    Frames(1);
    // Each phase finishes for all copies before the next begins, and within a phase the copies run
    // in the order they were made.
    EXPECT_EQ(j.lines, (Lines{"c0:Start", "c1:Start", "c2:Start", "c0:Update", "c1:Update", "c2:Update",
                              "c0:LateUpdate", "c1:LateUpdate", "c2:LateUpdate"}));
}

// ---- activation of subtrees ----

TEST_F(LifecycleTest, DeactivatingASubtreeKeepsChildrenSwitchesAndRestoresThem) {
    Journal& j = journal;
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* a1 = GameObject::Create("a1", a->transform());
    auto* b = GameObject::Create("b", root->transform());
    // b is off by its own switch, so switching root off and on again must not wake it.
    b->SetActive(false);
    AddRecorder(root, j, "r", true);
    AddRecorder(a, j, "a", true);
    AddRecorder(a1, j, "a1", true);
    AddRecorder(b, j, "b", true);
    Frames(1);
    j.Clear();

    root->SetActive(false);
    // Here the parent is disabled before its children, the reverse of the order used when a tree
    // is destroyed.
    EXPECT_EQ(j.lines, (Lines{"r:OnDisable", "a:OnDisable", "a1:OnDisable"}));
    // The child's own switch stays on; only its state in the hierarchy changes. That is how the
    // tree can be restored later.
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(a->activeInHierarchy());
    j.Clear();
    Frames(2);
    EXPECT_TRUE(j.lines.empty());  // no updates while inactive
    root->SetActive(false);        // no edge, no callbacks
    EXPECT_TRUE(j.lines.empty());

    root->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"r:OnEnable", "a:OnEnable", "a1:OnEnable"}));  // b stays off and never awoke
    EXPECT_FALSE(b->activeInHierarchy());
    j.Clear();
    b->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"b:Awake", "b:OnEnable"}));
    j.Clear();
    Frames(1);
    // b's Start runs ahead of every Update of the frame, including those of objects that started
    // long ago. After that b takes its turn last, in the order of creation.
    EXPECT_EQ(j.lines, (Lines{"b:Start", "r:Update", "a:Update", "a1:Update", "b:Update", "r:LateUpdate",
                              "a:LateUpdate", "a1:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivatingAChildUnderAnInactiveParentDoesNothingYet) {
    Journal& j = journal;
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->transform());
    child->SetActive(false);
    AddRecorder(child, j, "c");
    // The switch is remembered although nothing can awake yet; activating the parent then sets off
    // Awake and OnEnable.
    child->SetActive(true);
    EXPECT_TRUE(j.lines.empty());
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"c:Awake", "c:OnEnable"}));
}

TEST_F(LifecycleTest, AddComponentAwakesOnActiveObjectsAndWaitsOnInactiveOnes) {
    Journal& j = journal;
    auto* on = GameObject::Create("on");
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    AddRecorder(on, j, "on");
    EXPECT_EQ(j.lines, (Lines{"on:Awake", "on:OnEnable"}));  // before AddComponent returns
    AddRecorder(off, j, "off");
    // Still the two lines from the active object: adding to an inactive one calls nothing until it
    // is activated.
    EXPECT_EQ(j.lines.size(), 2u);
    Frames(1);
    EXPECT_EQ(j.lines.back(), "on:Start");
    off->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"on:Awake", "on:OnEnable", "on:Start", "off:Awake", "off:OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsThisFrameAndUpdatesFromTheNext) {
    struct Adder : Component {
        Journal* j;
        bool added = false;
        void Update() override {
            if (added) return;
            added = true;
            AddRecorder(gameObject(), *j, "new", true);
        }
    };
    Journal& j = journal;
    GameObject::Create("go")->AddComponent<Adder>()->j = &j;
    Frames(1);
    // The new component misses the Update pass that was under way when it was added, yet it gets
    // its Start and joins the LateUpdate pass of the same frame.
    EXPECT_EQ(j.lines, (Lines{"new:Awake", "new:OnEnable", "new:Start", "new:LateUpdate"}));
    j.Clear();
    Frames(1);
    EXPECT_EQ(j.lines, (Lines{"new:Update", "new:LateUpdate"}));
}

// ---- destruction ----

struct Destroyer : Component {
    Journal* j = nullptr;
    std::vector<Object*> victims;
    bool continuedAfterDestroy = false;
    void Update() override {
        for (Object* v : victims) Object::Destroy(v);
        // The pointers are raw and their objects are gone after this frame, so a second pass over
        // them would read freed memory.
        victims.clear();
        // Reached only if Destroy returns normally and the Update that called it carries on.
        continuedAfterDestroy = true;
    }
};

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredAndEndsUpdatesAtOnce) {
    Journal& j = journal;
    // Created before the victim, so its Update runs first; that is why the victim has no Update at
    // all in the frame of its destruction.
    auto* killer = GameObject::Create("killer")->AddComponent<Destroyer>();
    auto* victim = GameObject::Create("victim");
    auto* child = GameObject::Create("child", victim->transform());
    AddRecorder(victim, j, "v", true);
    AddRecorder(child, j, "c", true);
    Ref<GameObject> victimRef(victim);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    // Gets Awake, Start and the first updates out of the way, so the journal later holds nothing
    // but the destruction.
    Frames(1);
    j.Clear();

    struct Probe : Component {
        Ref<GameObject> target;
        bool presentDuringLateUpdate = false;
        // Sampled in the last phase of the frame, after the Destroy call but before destruction is
        // carried out.
        void LateUpdate() override { presentDuringLateUpdate = static_cast<bool>(target); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    probe->target = victim;
    killer->victims = {victim};
    Frames(1);
    EXPECT_TRUE(killer->continuedAfterDestroy);
    EXPECT_TRUE(probe->presentDuringLateUpdate);  // still present until the end of the frame
    // No Update or LateUpdate after the destroy call; disable child first, destroy parent first.
    EXPECT_EQ(j.lines, (Lines{"c:OnDisable", "v:OnDisable", "v:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    j.Clear();
    Frames(2);
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(LifecycleTest, DestroyingItselfInUpdateFinishesTheCallAndOnlyOnce) {
    struct SelfDestroy : Component {
        Journal* j;
        int updates = 0;
        void Update() override {
            ++updates;
            Object::Destroy(gameObject());
            Object::Destroy(gameObject());  // a second request changes nothing
            Object::Destroy(this);
            // Runs after three Destroy requests on this very component and its object, so both
            // must stay valid until the call returns.
            j->Add("s", "after Destroy");
        }
        void OnDisable() override { j->Add("s", "OnDisable"); }
        void OnDestroy() override { j->Add("s", "OnDestroy"); }
    };
    Journal& j = journal;
    auto* s = GameObject::Create("s")->AddComponent<SelfDestroy>();
    s->j = &j;
    Frames(3);
    // Three frames were run, but there is one Update, and one OnDisable and OnDestroy despite the
    // repeated requests.
    EXPECT_EQ(j.lines, (Lines{"s:after Destroy", "s:OnDisable", "s:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    auto* a = AddRecorder(go, j, "a", true);
    AddRecorder(go, j, "b", true);
    Frames(1);
    j.Clear();
    Object::Destroy(a);
    EXPECT_EQ(go->GetComponent<Recorder>()->who, "b");  // a reads as gone to lookups at once
    Frames(1);
    // The object and its other component carry on as usual, while a gets no further update and is
    // taken down at the end of the frame.
    EXPECT_EQ(j.lines, (Lines{"b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    std::vector<Recorder*> left;
    go->GetComponents(left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->who, "b");
}

TEST_F(LifecycleTest, ObjectThatWasNeverActiveGetsNoDestructionStep) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    go->SetActive(false);
    AddRecorder(go, j, "r");
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    Frames(1);
    EXPECT_FALSE(ref);
    // A component that never had Awake gets neither OnDisable nor OnDestroy, so those two can rely
    // on what Awake set up.
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(LifecycleTest, DestroyInAwakeFinishesAwakeThenSkipsStartAndUpdates) {
    struct Doomed : Component {
        Journal* j;
        // The journal comes in through the constructor because Awake runs inside AddComponent; a
        // field set after that call would be too late.
        Doomed(Journal* journal) : j(journal) {}
        void Awake() override {
            Object::Destroy(gameObject());
            j->Add("d", "Awake done");
        }
        void Start() override { j->Add("d", "Start"); }
        void Update() override { j->Add("d", "Update"); }
        void OnDisable() override { j->Add("d", "OnDisable"); }
        void OnDestroy() override { j->Add("d", "OnDestroy"); }
    };
    Journal& j = journal;
    GameObject::Create("d")->AddComponent<Doomed>(&j);
    Frames(2);
    // Asking for destruction in Awake doesn't cut Awake short. Start and Update are skipped, but
    // since the component did awake, it still gets OnDisable and OnDestroy.
    EXPECT_EQ(j.lines, (Lines{"d:Awake done", "d:OnDisable", "d:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyRequestedFromOnDestroyDoesNotTouchFreedObjects) {
    // A component that destroys a sibling component while its object is being torn down.
    struct Chain : Component {
        Component* other = nullptr;
        void OnDestroy() override {
            if (other) Object::Destroy(other);
        }
    };
    auto* go = GameObject::Create("go");
    auto* first = go->AddComponent<Chain>();
    auto* second = go->AddComponent<Chain>();
    // Only first holds a link, so its OnDestroy requests the destruction of a component that is
    // already going down with the same object.
    first->other = second;
    Object::Destroy(go);
    Frames(2);  // must not read freed memory (run under the sanitizers)
    // There is no value to compare: the test passes if the two frames run without a crash or a
    // sanitizer report.
    SUCCEED();
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndSurvivesDeactivation) {
    Journal& j = journal;
    auto* go = GameObject::Create("go");
    AddRecorder(go, j, "r");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    Frames(10);  // 0.167 s
    // The countdown belongs to game time and not to the object being active, so switching the
    // object off must not stop it.
    go->SetActive(false);
    Time::set_timeScale(0.0f);
    // A hundred frames without game time leave the countdown at 0.167 s.
    Frames(100);
    EXPECT_TRUE(ref);
    Time::set_timeScale(1.0f);
    // 28 frames of game time in all, 28/60 = 0.467 s, still short of the 0.5 s delay.
    Frames(18);  // 0.467 s
    EXPECT_TRUE(ref);
    Frames(2);  // 0.5 s reached
    EXPECT_FALSE(ref);
    // The object was inactive when its time came, but its recorder had been through Awake, so
    // OnDestroy is still due.
    EXPECT_EQ(j.lines.back(), "r:OnDestroy");
}

}  // namespace

namespace {

// Logs the callbacks around a quit; with quits set it calls Application::Quit from its own Update.
struct Quitter : Component {
    Journal* j;
    std::string who;
    bool quits = false;
    void Update() override {
        j->Add(who, "Update");
        if (quits) Application::Quit();
    }
    void LateUpdate() override { j->Add(who, "LateUpdate"); }
    void OnApplicationQuit() override { j->Add(who, "OnApplicationQuit"); }
    void OnDisable() override { j->Add(who, "OnDisable"); }
    void OnDestroy() override { j->Add(who, "OnDestroy"); }
};

TEST_F(LifecycleTest, QuitNotifiesEveryoneThenTearsDownAtTheEndOfTheFrame) {
    Journal& j = journal;
    auto* a = GameObject::Create("a")->AddComponent<Quitter>();
    a->j = &j;
    a->who = "a";
    a->quits = true;
    auto* keeper = GameObject::Create("keeper");
    // Being kept across scene loads does not exempt an object from the teardown at quit.
    Object::DontDestroyOnLoad(keeper);
    auto* b = keeper->AddComponent<Quitter>();
    b->j = &j;
    b->who = "b";
    Frames(1);
    EXPECT_TRUE(Application::isQuitting());
    // Quit notifies all components at once, before b has had its Update. The frame then runs on to
    // its end, LateUpdate included. Only after that are the objects torn down, each one disabled
    // and destroyed before the next.
    EXPECT_EQ(j.lines,
              (Lines{"a:Update", "a:OnApplicationQuit", "b:OnApplicationQuit", "b:Update", "a:LateUpdate",
                     "b:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    j.Clear();
    Frames(2);  // nothing is left to run
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(LifecycleTest, TearDownAlsoEndsObjectsMadeByDestructionSteps) {
    struct Maker : Component {
        int* made;
        void OnDestroy() override {
            ++*made;
            // Every destroyed Maker leaves a new one behind, so the teardown must also deal with
            // objects that appear while it runs and still come to an end.
            GameObject::Create("made in OnDestroy")->AddComponent<Maker>()->made = made;
        }
    };
    int made = 0;
    GameObject::Create("m")->AddComponent<Maker>()->made = &made;
    Runtime::Reset();  // must end without touching freed objects (run under the sanitizers)
    // Only a lower bound, because how many generations are made depends on how the teardown goes
    // about it.
    EXPECT_GE(made, 1);
    Frames(2);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, InstantiateRemapsEveryKindOfReferenceIntoTheCopy) {
    struct Part : Component {
        int id = 0;
    };
    // One field for each kind of link: to the template's own root, to a component further down, to
    // something outside the tree, a whole vector of links, and one whose target no longer exists.
    struct Links : Component {
        Ref<GameObject> self;
        Ref<Part> part;
        Ref<Transform> outside;
        std::vector<Ref<Part>> parts;
        Ref<Part> gone;
    };
    auto* external = GameObject::Create("external");
    auto* doomed = GameObject::Create("doomed")->AddComponent<Part>();
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->SetActive(false);
    tmpl->layer = 9;
    tmpl->tag = "Zombie";
    auto* c1 = GameObject::Create("c1", tmpl->transform());
    auto* c2 = GameObject::Create("c2", tmpl->transform());
    c2->SetActive(false);
    auto* p1 = c1->AddComponent<Part>();
    p1->id = 1;
    auto* p2 = c2->AddComponent<Part>();
    p2->id = 2;
    auto* links = tmpl->AddComponent<Links>();
    links->self = tmpl;
    links->part = p1;
    links->outside = external->transform();
    links->parts = {p1, p2};
    links->gone = doomed;
    Object::Destroy(doomed->gameObject());
    // Completes the destruction of doomed, so that the copy is made from a reference that already
    // reads as absent.
    Frames(1);

    GameObject* copy = GameObject::Instantiate(tmpl);
    auto* cl = copy->GetComponent<Links>();
    ASSERT_NE(cl, nullptr);
    // Children are copied in their order, so index 0 answers to c1 and index 1 to c2.
    Part* q1 = copy->transform()->GetChild(0)->GetComponent<Part>();
    Part* q2 = copy->transform()->GetChild(1)->GetComponent<Part>();
    EXPECT_EQ(cl->self.get(), copy);
    EXPECT_EQ(cl->part.get(), q1);
    // A target outside the copied tree has no counterpart in the copy, so the reference keeps
    // pointing at the original.
    EXPECT_EQ(cl->outside.get(), external->transform());
    ASSERT_EQ(cl->parts.size(), 2u);
    EXPECT_EQ(cl->parts[0].get(), q1);
    EXPECT_EQ(cl->parts[1].get(), q2);
    EXPECT_FALSE(cl->gone);
    EXPECT_EQ(q2->id, 2);
    // The child's own switch is copied as well, and so are the layer, the tag and the name of the
    // root.
    EXPECT_FALSE(q2->gameObject()->activeSelf());
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(copy->tag, "Zombie");
    EXPECT_EQ(copy->name(), "tmpl");
    // The template's own references are untouched.
    EXPECT_EQ(links->part.get(), p1);
    EXPECT_EQ(links->self.get(), tmpl);
}

}  // namespace
