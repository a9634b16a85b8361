/*
 * Checks calls that a component schedules with Invoke: the order they run in, the first frame they
 * are due in, and how cancelling, deactivation, destruction and the time scale affect them. A
 * Caller schedules calls that write their own name into the fixture's trace; the tests then
 * advance game time with Frames and compare the trace.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Caller : Component {
    std::vector<std::string>* trace = nullptr;
    void Schedule(const char* name, float delay) {
        // The lambda keeps only the pointer, so the name must outlive the call; the tests pass
        // string literals, which do.
        Invoke(name, delay, [this, name] { trace->push_back(name); });
    }
};

class InvokeTest : public EngineTest {
protected:
    std::vector<std::string> trace;
    // Without an argument each caller gets an object of its own, so two callers share neither
    // component nor object.
    Caller* MakeCaller(GameObject* go = nullptr) {
        auto* c = (go ? go : GameObject::Create("caller"))->AddComponent<Caller>();
        c->trace = &trace;
        return c;
    }
};

TEST_F(InvokeTest, CallsDueInOneLongFrameRunInDueTimeOrder) {
    auto* a = MakeCaller();
    auto* b = MakeCaller();
    a->Schedule("vehicle 0.1", 0.1f);
    b->Schedule("destination 0.075", 0.075f);
    a->Schedule("0.2", 0.2f);
    b->Schedule("second 0.1", 0.1f);  // same due time: the order they were scheduled
    // One frame of 0.25 s makes all four calls due together, so their order can only come from the
    // due times and, for the two at 0.1, from the order of scheduling.
    Frames(1, 0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"destination 0.075", "vehicle 0.1", "second 0.1", "0.2"}));
}

TEST_F(InvokeTest, RunsInTheFirstFrameAtOrAfterItsDueTime) {
    auto* c = MakeCaller();
    c->Schedule("x", 0.05f);
    int ranAt = -1;
    // The limit of 10 frames turns a call that never comes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && ranAt < 0; ++i) {
        Frames(1);
        if (!trace.empty()) ranAt = Time::frameCount();
    }
    EXPECT_EQ(ranAt, 3);  // 0.05 s falls within frame 3 (0.05 s at 1/60 s a frame)
}

TEST_F(InvokeTest, CancelByNameLeavesOtherNames) {
    auto* c = MakeCaller();
    c->Schedule("Deactivate", 0.1f);
    c->Schedule("DisableVisual", 0.1f);
    c->Schedule("Deactivate", 0.2f);
    EXPECT_TRUE(c->IsInvoking("Deactivate"));
    // Two calls are pending under this name, due at 0.1 and 0.2 s, and both must go.
    c->CancelInvoke("Deactivate");
    EXPECT_FALSE(c->IsInvoking("Deactivate"));
    EXPECT_TRUE(c->IsInvoking("DisableVisual"));
    Frames(20);
    EXPECT_EQ(trace, (std::vector<std::string>{"DisableVisual"}));
    EXPECT_FALSE(c->IsInvoking("DisableVisual"));
}

TEST_F(InvokeTest, CancelAllEndsEveryCallOfThatComponentOnly) {
    auto* a = MakeCaller();
    auto* b = MakeCaller();
    a->Schedule("a1", 0.1f);
    a->Schedule("a2", 0.1f);
    b->Schedule("b", 0.1f);
    a->CancelInvoke();
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

TEST_F(InvokeTest, SurvivesDeactivationAndDisablingAndRunsOnTheInactiveObject) {
    auto* go = GameObject::Create("pooled");
    auto* c = MakeCaller(go);
    c->Schedule("Deactivate", 0.1f);
    c->set_enabled(false);
    go->SetActive(false);
    // Ten frames are about 0.167 s, past the 0.1 s delay, with the component disabled and its
    // object inactive all along.
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"Deactivate"}));
}

TEST_F(InvokeTest, NeverRunsAfterItsComponentOrObjectIsDestroyed) {
    auto* c1 = MakeCaller();
    auto* c2 = MakeCaller();
    c1->Schedule("component gone", 0.1f);
    c2->Schedule("object gone", 0.1f);
    Object::Destroy(c1);
    Object::Destroy(c2->gameObject());
    Frames(20);
    EXPECT_TRUE(trace.empty());
}

TEST_F(InvokeTest, DestroyedInTheSameFrameBeforeItsCallIsDue) {
    // Destroy is deferred to the end of the frame; a call due in that frame still runs.
    struct Killer : Component {
        Object* victim = nullptr;
        void Update() override {
            if (victim) Object::Destroy(victim);
            victim = nullptr;
        }
    };
    auto* c = MakeCaller();
    // 0.01 s is shorter than one frame of 1/60 s, so the call falls due in the very frame in which
    // Killer asks for the destruction.
    c->Schedule("due this frame", 0.01f);
    GameObject::Create("k")->AddComponent<Killer>()->victim = c->gameObject();
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"due this frame"}));
}

TEST_F(InvokeTest, TimeScaleZeroFreezesCalls) {
    auto* c = MakeCaller();
    c->Schedule("x", 0.05f);
    Time::set_timeScale(0.0f);
    // At scale 0 frames still run but add no game time. The three frames after the reset bring the
    // full 0.05 s.
    Frames(100);
    EXPECT_TRUE(trace.empty());
    Time::set_timeScale(1.0f);
    Frames(3);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(InvokeTest, ZeroDelayFromInsideACallWaitsForTheNextFrame) {
    struct Repeater : Component {
        std::vector<int> frames;
        void Go() {
            Invoke("again", 0.0f, [this] {
                frames.push_back(Time::frameCount());
                if (frames.size() < 3) Go();
            });
        }
    };
    auto* r = GameObject::Create("r")->AddComponent<Repeater>();
    r->Go();
    Frames(5);
    // One call per frame. Were a zero delay served within the same pass, all three would land in
    // frame 1.
    EXPECT_EQ(r->frames, (std::vector<int>{1, 2, 3}));
}

}  // namespace
