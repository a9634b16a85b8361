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

struct Host : Component {
    Journal* j = nullptr;
    void Update() override {
        if (j) j->Add("host", "Update");
    }
    void LateUpdate() override {
        if (j) j->Add("host", "LateUpdate");
    }
};

// Counts steps and the frame each step ran in.
struct Steps {
    std::vector<int> frames;
    int count() const { return static_cast<int>(frames.size()); }
};

Routine EveryFrame(Steps* s) {
    for (;;) {
        s->frames.push_back(Time::frameCount());
        co_await NextFrame{};
    }
}

Routine EverySeconds(Steps* s, float seconds) {
    for (;;) {
        s->frames.push_back(Time::frameCount());
        co_await WaitForSeconds{seconds};
    }
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Steps s;
    auto handle = host->StartCoroutine(EveryFrame(&s));
    EXPECT_EQ(s.count(), 1);
    EXPECT_TRUE(handle.running());

    bool ran = false;
    auto once = [](bool* flag) -> Routine {
        *flag = true;
        co_return;
    };
    auto done = host->StartCoroutine(once(&ran));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(done.running());  // finished before the call returned
}

TEST_F(RoutineTest, OneFrameWaitResumesAfterUpdatesBeforeLateUpdates) {
    Journal& j = journal;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->j = &j;
    auto body = [](Journal* jj) -> Routine {
        for (;;) {
            co_await NextFrame{};
            jj->Add("routine", "step");
        }
    };
    host->StartCoroutine(body(&j));
    Frames(2);
    EXPECT_EQ(j.lines, (Lines{"host:Update", "routine:step", "host:LateUpdate", "host:Update", "routine:step",
                              "host:LateUpdate"}));
}

TEST_F(RoutineTest, WaitFromStartResumesInTheNextFrame) {
    struct Starter : Component {
        Steps s;
        void Start() override { StartCoroutine(EveryFrame(&s)); }
    };
    auto* st = GameObject::Create("s")->AddComponent<Starter>();
    Frames(3);
    EXPECT_EQ(st->s.frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, TimedWaitResumesInTheFirstFrameAfterItsTime) {
    struct Case {
        float seconds;
        float frame;
        std::vector<int> frames;  // frames with a step, over 12 frames
    };
    const std::vector<Case> cases{
        {0.1f, 1.0f / 60.0f, {0, 6, 12}},  // 6 frames of 1/60 s make 0.1 s
        {0.05f, 0.02f, {0, 3, 6, 9, 12}},  // 0.06 s is the first frame time at or after 0.05 s
        {0.0f, 1.0f / 60.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1.0f, 0.25f, {0, 4, 8, 12}},
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        auto* host = GameObject::Create("h")->AddComponent<Host>();
        Steps s;
        host->StartCoroutine(EverySeconds(&s, c.seconds));
        Frames(12, c.frame);
        EXPECT_EQ(s.frames, c.frames) << "wait " << c.seconds << " frame " << c.frame;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesTimedWaitsButNotOneFrameWaits) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Steps framed, timed;
    host->StartCoroutine(EveryFrame(&framed));
    host->StartCoroutine(EverySeconds(&timed, 0.05f));
    Time::set_timeScale(0.0f);
    Frames(30);
    EXPECT_EQ(framed.count(), 31);
    EXPECT_EQ(timed.count(), 1);
    Time::set_timeScale(1.0f);
    Frames(3);
    EXPECT_EQ(timed.count(), 2);
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutine) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Steps a, b;
    auto ha = host->StartCoroutine(EveryFrame(&a));
    auto hb = host->StartCoroutine(EveryFrame(&b));
    Frames(2);
    host->StopCoroutine(ha);
    host->StopCoroutine(ha);  // twice is harmless
    Frames(2);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(b.count(), 5);
    EXPECT_FALSE(ha.running());
    EXPECT_TRUE(hb.running());
}

TEST_F(RoutineTest, StoppingAFinishedRoutineDoesNothing) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    auto once = []() -> Routine { co_return; };
    auto h = host->StartCoroutine(once());
    host->StopCoroutine(h);
    Steps s;
    host->StartCoroutine(EveryFrame(&s));
    Frames(1);
    EXPECT_EQ(s.count(), 2);
}

TEST_F(RoutineTest, StopAllStopsOnlyThatComponentsRoutines) {
    auto* go = GameObject::Create("h");
    auto* first = go->AddComponent<Host>();
    auto* second = go->AddComponent<Host>();
    Steps a1, a2, b;
    first->StartCoroutine(EveryFrame(&a1));
    first->StartCoroutine(EverySeconds(&a2, 0.01f));
    second->StartCoroutine(EveryFrame(&b));
    first->StopAllCoroutines();
    Frames(3);
    EXPECT_EQ(a1.count(), 1);
    EXPECT_EQ(a2.count(), 1);
    EXPECT_EQ(b.count(), 4);
}

TEST_F(RoutineTest, RoutineThatStopsAllFromInsideEndsCleanly) {
    struct Self : Component {
        int steps = 0;
        Routine Body() {
            ++steps;
            co_await NextFrame{};
            ++steps;
            StopAllCoroutines();
            co_await NextFrame{};
            ++steps;  // never reached
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Self>();
    auto h = s->StartCoroutine(s->Body());
    Frames(4);
    EXPECT_EQ(s->steps, 2);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, DeactivatingAnAncestorStopsRoutinesForGood) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* host = child->AddComponent<Host>();
    Steps framed, timed;
    auto h1 = host->StartCoroutine(EveryFrame(&framed));
    auto h2 = host->StartCoroutine(EverySeconds(&timed, 0.02f));
    Frames(2);
    parent->SetActive(false);
    parent->SetActive(true);  // reactivation does not resume them
    Frames(5);
    EXPECT_EQ(framed.count(), 3);
    EXPECT_EQ(timed.count(), 2);  // at 0 s and at 0.033 s
    EXPECT_FALSE(h1.running());
    EXPECT_FALSE(h2.running());
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Steps s;
    host->StartCoroutine(EveryFrame(&s));
    host->set_enabled(false);
    Frames(3);
    EXPECT_EQ(s.count(), 4);
    // A disabled component on an active object may still start one.
    Steps t;
    EXPECT_TRUE(host->StartCoroutine(EveryFrame(&t)).running());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithoutRunning) {
    auto* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    go->SetActive(false);
    Steps s;
    auto h = host->StartCoroutine(EveryFrame(&s));  // the body is freed, not leaked
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(s.count(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsRoutinesQuietly) {
    struct Holder : Component {
        std::vector<int>* trace;
        Routine Body() {
            for (int i = 0;; ++i) {
                trace->push_back(i);
                co_await WaitForSeconds{0.02f};
            }
        }
    };
    std::vector<int> trace;
    auto* go = GameObject::Create("h");
    auto* holder = go->AddComponent<Holder>();
    holder->trace = &trace;
    auto h = holder->StartCoroutine(holder->Body());
    Frames(3);
    Object::Destroy(holder);
    Frames(5);
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesAfterItFinishes) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> trace;
    auto inner = [](std::vector<std::string>* t) -> Routine {
        t->push_back("inner start");
        co_await WaitForSeconds{0.05f};
        t->push_back("inner end");
    };
    auto outer = [](Host* h, std::vector<std::string>* t,
                    Routine (*make)(std::vector<std::string>*)) -> Routine {
        RoutineHandle in = h->StartCoroutine(make(t));
        co_await in;
        t->push_back("outer after");
    };
    host->StartCoroutine(outer(host, &trace, inner));
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner end", "outer after"}));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false;
    int resumedAt = -1;
    auto body = [](bool* f, int* at) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *at = Time::frameCount();
    };
    host->StartCoroutine(body(&flag, &resumedAt));
    Frames(3);
    EXPECT_EQ(resumedAt, -1);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumedAt, 4);
}

TEST_F(RoutineTest, SameFrameResumptionsRunInDueTimeThenStartOrder) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> trace;
    auto wait = [](std::vector<std::string>* t, float s, std::string name) -> Routine {
        co_await WaitForSeconds{s};
        t->push_back(name);
    };
    auto frame = [](std::vector<std::string>* t, std::string name) -> Routine {
        co_await NextFrame{};
        t->push_back(name);
    };
    host->StartCoroutine(wait(&trace, 0.2f, "0.2"));
    host->StartCoroutine(wait(&trace, 0.1f, "0.1 first"));
    host->StartCoroutine(frame(&trace, "next frame"));
    host->StartCoroutine(wait(&trace, 0.1f, "0.1 second"));
    host->Invoke("call", 0.15f, [&] { trace.push_back("call 0.15"); });
    Frames(1, 0.3f);
    EXPECT_EQ(trace, (std::vector<std::string>{"next frame", "0.1 first", "0.1 second", "call 0.15", "0.2"}));
}

}  // namespace
