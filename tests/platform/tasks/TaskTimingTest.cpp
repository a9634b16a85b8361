// When frame-loop waits resume, by the stage they were asked for in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/Task.h"
#include "tests/platform/tasks/TaskTestSupport.h"

using namespace engine;
using namespace tasks_test;

namespace {

enum class Origin { Loading, PhysicsStep, MainThreadQueue, Update, RunnerContinuation };
enum class WaitKind { Yield, NextFrame, DelayZero, WaitUntilTrue };

const char* Name(Origin o) {
    switch (o) {
        case Origin::Loading:
            return "Loading";
        case Origin::PhysicsStep:
            return "PhysicsStep";
        case Origin::MainThreadQueue:
            return "MainThreadQueue";
        case Origin::Update:
            return "Update";
        default:
            return "RunnerContinuation";
    }
}
const char* Name(WaitKind k) {
    switch (k) {
        case WaitKind::Yield:
            return "Yield";
        case WaitKind::NextFrame:
            return "NextFrame";
        case WaitKind::DelayZero:
            return "Delay(0)";
        default:
            return "WaitUntil";
    }
}

Task<> MakeWait(WaitKind kind) {
    switch (kind) {
        case WaitKind::Yield:
            return Tasks::Yield();
        case WaitKind::NextFrame:
            return Tasks::NextFrame();
        case WaitKind::DelayZero:
            return Tasks::Delay(0);
        default:
            return Tasks::WaitUntil([] { return true; });
    }
}

Task<> WaitAndMark(WaitKind kind, std::vector<Mark>* out) {
    co_await MakeWait(kind);
    out->push_back(Here());
}

// Reaches the task runner of frame 1 first, then asks for the wait from inside its continuation.
Task<> FromRunner(WaitKind kind, std::vector<Mark>* out) {
    co_await Tasks::WaitUntil([] { return true; });
    co_await MakeWait(kind);
    out->push_back(Here());
}

using TaskTimingTest = TaskTest;

TEST_F(TaskTimingTest, WaitsResumeAtTheFrontOfTheUpdateStageOfTheExpectedFrame) {
    struct Case {
        Origin origin;
        WaitKind kind;
        int frame;  // frame of resumption; the wait is asked for in frame 1
    };
    const Case cases[] = {
        // Asked for before the update stage: a yield and a condition come back the same frame.
        {Origin::Loading, WaitKind::Yield, 1},
        {Origin::Loading, WaitKind::NextFrame, 2},
        {Origin::Loading, WaitKind::DelayZero, 2},
        {Origin::Loading, WaitKind::WaitUntilTrue, 1},
        {Origin::PhysicsStep, WaitKind::Yield, 1},
        {Origin::PhysicsStep, WaitKind::NextFrame, 2},
        {Origin::PhysicsStep, WaitKind::DelayZero, 2},
        {Origin::PhysicsStep, WaitKind::WaitUntilTrue, 1},
        {Origin::MainThreadQueue, WaitKind::Yield, 1},
        {Origin::MainThreadQueue, WaitKind::NextFrame, 2},
        {Origin::MainThreadQueue, WaitKind::DelayZero, 2},
        {Origin::MainThreadQueue, WaitKind::WaitUntilTrue, 1},
        // From a frame update or from inside the runner's own pass: the next frame.
        {Origin::Update, WaitKind::Yield, 2},
        {Origin::Update, WaitKind::NextFrame, 2},
        {Origin::Update, WaitKind::DelayZero, 2},
        {Origin::Update, WaitKind::WaitUntilTrue, 2},
        {Origin::RunnerContinuation, WaitKind::Yield, 2},
        {Origin::RunnerContinuation, WaitKind::NextFrame, 2},
        {Origin::RunnerContinuation, WaitKind::DelayZero, 2},
        {Origin::RunnerContinuation, WaitKind::WaitUntilTrue, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.origin)) + " / " + Name(c.kind));
        Runtime::Reset();
        Time::set_fixedDeltaTime(0.02f);
        std::vector<Mark> marks;
        bool started = false;
        auto start = [&] {
            if (started || Time::frameCount() != 1) return;
            started = true;
            WaitAndMark(c.kind, &marks).Forget();
        };
        switch (c.origin) {
            case Origin::Loading:
                rt().AddHook(Stage::Loading, start);
                break;
            case Origin::PhysicsStep:
                rt().AddHook(Stage::PhysicsStep, start);
                break;
            case Origin::MainThreadQueue:
                MainThreadDispatcher::Attach();
                MainThreadDispatcher::Post(start);
                break;
            case Origin::Update:
                AddDriver()->onUpdate = start;
                break;
            case Origin::RunnerContinuation:
                FromRunner(c.kind, &marks).Forget();
                break;
        }
        Frames(3, 0.02f);  // one physics step per frame
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0], (Mark{c.frame, Stage::TaskRunner}));
    }
}

TEST_F(TaskTimingTest, ContinuationsRunBeforeComponentUpdatesInRequestOrder) {
    std::vector<std::string> log;
    AddDriver()->onUpdate = [&] { log.push_back("update"); };
    auto waiter = [&](std::string name, Task<> wait) -> Task<> {
        co_await wait;
        log.push_back(name);
    };
    waiter("first", Tasks::Yield()).Forget();
    waiter("second", Tasks::Yield()).Forget();
    waiter("third", Tasks::Yield()).Forget();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "update"}));
}

TEST_F(TaskTimingTest, EveryAwaitOfAYieldLoopCostsOneFrame) {
    int steps = 0;
    auto loop = [&]() -> Task<> {
        for (int i = 0; i < 5; ++i) {
            co_await Tasks::Yield();
            ++steps;
        }
    };
    AddDriver()->onUpdate = [&] {
        if (Time::frameCount() == 1) loop().Forget();
    };
    Frames(1);
    EXPECT_EQ(steps, 0);
    for (int f = 1; f <= 5; ++f) {
        Frames(1);
        EXPECT_EQ(steps, f);
    }
}

TEST_F(TaskTimingTest, DelayCountsScaledFrameTimeFromTheFrameAfterItsCreation) {
    struct Case {
        int milliseconds;
        float frameTime;
        bool fromUpdate;  // else created between frames, before frame 1
        int frame;
    };
    const Case cases[] = {
        {100, 0.03f, false, 4},  // 0.03, 0.06, 0.09, 0.12
        {100, 0.03f, true, 5},   // frame 1 itself does not count
        {10, 0.1f, true, 2},     // a short delay still costs a frame
        {10, 0.1f, false, 1},   {0, 0.1f, false, 1}, {1000, 0.25f, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.milliseconds) + " ms, fromUpdate " + std::to_string(c.fromUpdate));
        Runtime::Reset();
        std::vector<Mark> marks;
        auto body = [&]() -> Task<> {
            co_await Tasks::Delay(c.milliseconds);
            marks.push_back(Here());
        };
        if (c.fromUpdate) {
            AddDriver()->onUpdate = [&] {
                if (Time::frameCount() == 1) body().Forget();
            };
        } else {
            body().Forget();
        }
        Frames(8, c.frameTime);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0], (Mark{c.frame, Stage::TaskRunner}));
    }
}

TEST_F(TaskTimingTest, TimeScaleZeroFreezesDelaysButNotFrameWaits) {
    Time::set_timeScale(0.0f);
    bool delayed = false, zeroDelay = false;
    int yields = 0, nextFrames = 0;
    auto delay = [&]() -> Task<> {
        co_await Tasks::Delay(50);
        delayed = true;
    };
    auto zero = [&]() -> Task<> {
        co_await Tasks::Delay(0);
        zeroDelay = true;
    };
    auto frames = [&]() -> Task<> {
        for (;;) {
            co_await Tasks::Yield();
            ++yields;
            co_await Tasks::NextFrame();
            ++nextFrames;
        }
    };
    delay().Forget();
    zero().Forget();
    frames().Forget();
    Frames(1);
    EXPECT_TRUE(zeroDelay);
    Frames(99);
    EXPECT_FALSE(delayed);
    EXPECT_EQ(yields, 50);
    EXPECT_EQ(nextFrames, 50);

    Time::set_timeScale(1.0f);
    Frames(2, 0.02f);  // 0.02, 0.04: not yet
    EXPECT_FALSE(delayed);
    Frames(1, 0.02f);
    EXPECT_TRUE(delayed);
}

TEST_F(TaskTimingTest, WaitUntilChecksOncePerPassAndNeverAtCreation) {
    int checks = 0;
    bool open = false, resumed = false;
    auto body = [&]() -> Task<> {
        co_await Tasks::WaitUntil([&] {
            ++checks;
            return open;
        });
        resumed = true;
    };
    Task<> t = body();
    EXPECT_EQ(checks, 0);
    Frames(3);
    EXPECT_EQ(checks, 3);
    open = true;
    EXPECT_FALSE(resumed);
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
    Frames(2);
    EXPECT_EQ(checks, 4);  // gone once it held
}

TEST_F(TaskTimingTest, AThrowingConditionFaultsTheTask) {
    auto body = []() -> Task<> {
        co_await Tasks::WaitUntil([]() -> bool { throw std::runtime_error("bad check"); });
    };
    Task<> t = body();
    Frames(1);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST_F(TaskTimingTest, NegativeDelayIsAnError) {
    auto body = []() -> Task<> { co_await Tasks::Delay(-1); };
    Task<> t = body();
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::invalid_argument);
}

}  // namespace
