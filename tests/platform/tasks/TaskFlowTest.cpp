// Tasks awaiting tasks, cancellation, exceptions and fire-and-forget.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/tasks/Task.h"
#include "tests/platform/tasks/TaskTestSupport.h"

using namespace engine;
using namespace tasks_test;

namespace {

enum class WaitKind { Yield, NextFrame, Delay, WaitUntil };

const char* Name(WaitKind k) {
    switch (k) {
        case WaitKind::Yield:
            return "Yield";
        case WaitKind::NextFrame:
            return "NextFrame";
        case WaitKind::Delay:
            return "Delay";
        default:
            return "WaitUntil";
    }
}

// A long wait of each kind: none of them ends on its own within a few frames.
Task<> LongWait(WaitKind kind, CancellationToken token, int* yieldsLeft) {
    switch (kind) {
        case WaitKind::Yield:
            while ((*yieldsLeft)-- > 0) co_await Tasks::Yield(token);
            break;
        case WaitKind::NextFrame:
            while ((*yieldsLeft)-- > 0) co_await Tasks::NextFrame(token);
            break;
        case WaitKind::Delay:
            co_await Tasks::Delay(60000, token);
            break;
        case WaitKind::WaitUntil:
            co_await Tasks::WaitUntil([] { return false; }, token);
            break;
    }
}

const WaitKind kAllKinds[] = {WaitKind::Yield, WaitKind::NextFrame, WaitKind::Delay, WaitKind::WaitUntil};

using TaskFlowTest = TaskTest;

TEST_F(TaskFlowTest, AStartedTaskRunsInsideItsCallerUpToItsFirstRealWait) {
    std::vector<std::string> log;
    auto inner = [&]() -> Task<int> {
        log.push_back("inner");
        co_return 7;
    };
    auto outer = [&]() -> Task<int> {
        log.push_back("outer before");
        int v = co_await inner();  // already finished: no break
        log.push_back("outer after " + std::to_string(v));
        co_await Tasks::Yield();
        log.push_back("outer resumed");
        co_return v + 1;
    };
    Task<int> t = outer();
    log.push_back("caller");
    EXPECT_EQ(log, (std::vector<std::string>{"outer before", "inner", "outer after 7", "caller"}));
    EXPECT_FALSE(t.IsCompleted());
    Frames(1);
    EXPECT_EQ(log.back(), "outer resumed");
    EXPECT_EQ(t.Result(), 8);
}

TEST_F(TaskFlowTest, AnAwaitingTaskResumesInThePassWhereTheAwaitedOneEnds) {
    std::vector<Mark> marks;
    auto inner = [&]() -> Task<std::string> {
        co_await Tasks::Delay(100);
        marks.push_back(Here());
        co_return "done";
    };
    auto outer = [&](Task<std::string> awaited) -> Task<std::string> {
        std::string s = co_await awaited;
        marks.push_back(Here());
        co_return s + "!";
    };
    Task<std::string> a = inner();
    Task<std::string> b = outer(a);
    Task<std::string> c = outer(a);  // two awaiters of one task, resumed in await order
    Frames(10, 0.03f);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], (Mark{4, Stage::TaskRunner}));
    EXPECT_EQ(marks[1], marks[0]);
    EXPECT_EQ(marks[2], marks[0]);
    EXPECT_EQ(b.Result(), "done!");
    EXPECT_EQ(c.Result(), "done!");
}

TEST_F(TaskFlowTest, ExceptionsTravelThroughAwaits) {
    auto failing = []() -> Task<int> {
        co_await Tasks::Yield();
        throw std::runtime_error("broken");
    };
    std::string caught;
    auto catching = [&]() -> Task<> {
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    auto passing = [&]() -> Task<int> { co_return co_await failing() + 1; };
    Task<> a = catching();
    Task<int> b = passing();
    Frames(1);
    EXPECT_EQ(caught, "broken");
    EXPECT_EQ(a.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(b.Status(), TaskStatus::Faulted);
    EXPECT_THROW(b.Result(), std::runtime_error);
    EXPECT_TRUE(errors.empty());  // every exception was observed
}

TEST_F(TaskFlowTest, AnAlreadyCanceledTokenFailsEveryWaitAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    for (WaitKind kind : kAllKinds) {
        SCOPED_TRACE(Name(kind));
        bool after = false;
        int yields = 3;
        auto body = [&]() -> Task<> {
            co_await LongWait(kind, cts.Token(), &yields);
            after = true;
        };
        Task<> t = body();
        EXPECT_EQ(t.Status(), TaskStatus::Canceled);  // inside the start call, no frame needed
        EXPECT_FALSE(after);
        EXPECT_THROW(t.Result(), OperationCanceledException);
    }
}

TEST_F(TaskFlowTest, ACancellationIsNoticedAtTheWaitsNextPass) {
    struct Case {
        WaitKind kind;
        bool cancelInUpdate;  // else in the loading stage, before that frame's pass
        int frame;            // frame the task ends in; it is canceled in frame 2
    };
    const Case cases[] = {
        {WaitKind::Yield, true, 3},     {WaitKind::NextFrame, true, 3},  {WaitKind::Delay, true, 3},
        {WaitKind::WaitUntil, true, 3}, {WaitKind::Yield, false, 2},     {WaitKind::NextFrame, false, 2},
        {WaitKind::Delay, false, 2},    {WaitKind::WaitUntil, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + (c.cancelInUpdate ? " in update" : " in loading"));
        Runtime::Reset();
        CancellationTokenSource cts;
        int yields = 1000;
        bool after = false, handled = false;
        std::vector<Mark> ended;
        auto body = [&]() -> Task<> {
            try {
                co_await LongWait(c.kind, cts.Token(), &yields);
                after = true;
            } catch (const OperationCanceledException&) {
                handled = true;
                ended.push_back(Here());
                throw;
            }
        };
        auto cancel = [&] {
            if (Time::frameCount() == 2) cts.Cancel();
        };
        if (c.cancelInUpdate)
            AddDriver()->onUpdate = cancel;
        else
            rt().AddHook(Stage::Loading, cancel);
        Task<> t = body();
        Frames(4);
        EXPECT_FALSE(after);
        EXPECT_TRUE(handled);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0], (Mark{c.frame, Stage::TaskRunner}));
        EXPECT_EQ(t.Status(), TaskStatus::Canceled);
    }
}

TEST_F(TaskFlowTest, SourcesAndTokens) {
    CancellationToken none;
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(none.CanBeCanceled());

    CancellationTokenSource a;
    CancellationToken t = a.Token();
    EXPECT_TRUE(t.CanBeCanceled());
    EXPECT_FALSE(t.IsCancellationRequested());
    a.Cancel();
    a.Dispose();
    EXPECT_TRUE(t.IsCancellationRequested());  // disposing keeps the flag
    EXPECT_TRUE(a.Token().IsCancellationRequested());
    EXPECT_THROW(t.ThrowIfCancellationRequested(), OperationCanceledException);

    CancellationTokenSource b;
    b.Dispose();
    b.Cancel();  // too late: does nothing
    EXPECT_FALSE(b.Token().IsCancellationRequested());

    CancellationTokenSource c;
    CancellationTokenSource sameSource = c;
    sameSource.Cancel();
    EXPECT_TRUE(c.IsCancellationRequested());
}

TEST_F(TaskFlowTest, AReplacedSourceCancelsOnlyTheRunItBelongsTo) {
    // A loop that cancels the previous run's source and starts over, as a restartable effect does.
    CancellationTokenSource current;
    int ended = 0, steps = 0;
    std::function<Task<>()> run = [&]() -> Task<> {
        current.Cancel();
        current = CancellationTokenSource();
        CancellationToken token = current.Token();
        try {
            for (;;) {
                co_await Tasks::Yield(token);
                ++steps;
            }
        } catch (const OperationCanceledException&) {
            ++ended;
            throw;
        }
    };
    run().Forget();
    Frames(3);
    run().Forget();
    Frames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(steps, 3 + 3);  // the first run ends at its next pass without a step
    current.Cancel();
    Frames(1);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TaskFlowTest, ForgetLogsFaultsButNotCancellations) {
    auto fails = []() -> Task<> {
        co_await Tasks::Yield();
        throw std::runtime_error("engine on fire");
    };
    auto failsAtOnce = []() -> Task<> {
        throw std::logic_error("no fuel");
        co_return;
    };
    auto canceled = []() -> Task<> { co_await Tasks::FromCanceled(); };
    fails().Forget();
    failsAtOnce().Forget();
    canceled().Forget();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no fuel"), std::string::npos);
    Frames(1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("engine on fire"), std::string::npos);
    Frames(2);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(TaskFlowTest, AFaultNobodyLooksAtIsLoggedOnceWhenTheTaskIsDropped) {
    auto fails = []() -> Task<int> {
        co_await Tasks::Yield();
        throw std::runtime_error("lost");
    };
    {
        Task<int> t = fails();
        Frames(1);
        EXPECT_TRUE(t.IsFaulted());
        EXPECT_TRUE(errors.empty());  // still held: someone may look yet
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lost"), std::string::npos);
    {
        Task<int> t = fails();
        Frames(1);
        EXPECT_THROW(t.Result(), std::runtime_error);
    }
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TaskFlowTest, HandMadeTasksCompleteTheirAwaiters) {
    TaskCompletionSource<int> tcs;
    int got = 0;
    auto body = [&]() -> Task<> { got = co_await tcs.GetTask(); };
    Task<> t = body();
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(tcs.TrySetResult(5));
    EXPECT_FALSE(tcs.TrySetResult(6));
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(Tasks::FromResult(3).Result(), 3);
    EXPECT_TRUE(Tasks::CompletedTask().IsCompleted());
    EXPECT_TRUE(Task<int>().IsCompleted());

    struct NoDefault {
        explicit NoDefault(int v) : value(v) {}
        int value;
    };
    auto make = []() -> Task<NoDefault> {
        co_await Tasks::Yield();
        co_return NoDefault{4};
    };
    Task<NoDefault> n = make();
    Frames(1);
    EXPECT_EQ(n.Result().value, 4);
}

}  // namespace
