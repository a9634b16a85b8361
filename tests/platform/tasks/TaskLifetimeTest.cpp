// Frames that can never resume are destroyed: by a foreign awaiter that drops them, or with the runtime.

#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/tasks/Task.h"
#include "tests/platform/tasks/TaskTestSupport.h"

using namespace engine;
using namespace tasks_test;

namespace {

/// Counts frame locals alive: one is declared in each task body below.
struct Local {
    explicit Local(int* alive) : alive_(alive) { ++*alive_; }
    Local(const Local&) = delete;
    ~Local() { --*alive_; }
    int* alive_;
};

/// Stands in for an outside awaitable (a motion's end): it keeps the handle and later resumes it,
/// destroys it (stopped for good) or just forgets it.
struct FakeMotion {
    std::vector<std::coroutine_handle<>> waiting;
    bool done = false;
    struct Awaiter {
        FakeMotion* motion;
        bool await_ready() const noexcept { return motion->done; }
        void await_suspend(std::coroutine_handle<> h) { motion->waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return {this}; }
    void Complete() {
        done = true;
        auto w = std::move(waiting);
        for (auto h : w) h.resume();
    }
    void StopForGood() {
        auto w = std::move(waiting);
        for (auto h : w) h.destroy();
    }
};

using TaskLifetimeTest = TaskTest;

TEST_F(TaskLifetimeTest, AnyStandardAwaiterCanBeAwaited) {
    FakeMotion motion;
    int alive = 0;
    bool after = false;
    auto body = [&]() -> Task<int> {
        Local l(&alive);
        co_await motion;
        after = true;
        co_return 3;
    };
    Task<int> t = body();
    EXPECT_EQ(alive, 1);
    motion.Complete();
    EXPECT_TRUE(after);
    EXPECT_EQ(t.Result(), 3);
    EXPECT_EQ(alive, 0);
    auto again = [&]() -> Task<> { co_await motion; };  // already done: no break
    EXPECT_TRUE(again().IsCompleted());
}

TEST_F(TaskLifetimeTest, ATaskWhoseAwaiterDestroysItEndsQuietlyWithEveryTaskAwaitingIt) {
    FakeMotion motion;
    int alive = 0;
    bool innerAfter = false, outerAfter = false, outerCaught = false;
    auto inner = [&]() -> Task<> {
        Local l(&alive);
        co_await motion;
        innerAfter = true;
    };
    auto outer = [&](Task<> awaited) -> Task<> {
        Local l(&alive);
        try {
            co_await awaited;
        } catch (...) {
            outerCaught = true;
        }
        outerAfter = true;
    };
    Task<> a = inner();
    Task<> b = outer(a);
    outer(a).Forget();
    EXPECT_EQ(alive, 3);
    motion.StopForGood();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(innerAfter);
    EXPECT_FALSE(outerAfter);
    EXPECT_FALSE(outerCaught);  // never resumes, never throws
    EXPECT_EQ(a.Status(), TaskStatus::Pending);
    EXPECT_EQ(b.Status(), TaskStatus::Pending);
    Frames(2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TaskLifetimeTest, ResettingTheRuntimeDestroysEverySuspendedFrame) {
    auto motion = std::make_shared<FakeMotion>();  // forgets its waiters without destroying them
    int alive = 0;
    TaskCompletionSource<int> never;
    auto onYields = [&]() -> Task<> {
        Local l(&alive);
        for (;;) co_await Tasks::Yield();
    };
    auto onDelay = [&]() -> Task<> {
        Local l(&alive);
        co_await Tasks::Delay(100000);
    };
    auto onCondition = [&](std::shared_ptr<Local> guard) -> Task<> {
        Local l(&alive);
        // The predicate holds the only reference to a local: it must be freed too. (Named first: GCC 12
        // destroys a capturing lambda written inside a co_await expression twice.)
        std::function<bool()> predicate = [g = std::move(guard)] { return false; };
        co_await Tasks::WaitUntil(std::move(predicate));
    };
    auto onNextFrame = [&]() -> Task<> {
        Local l(&alive);
        for (;;) co_await Tasks::NextFrame();
    };
    auto onSource = [&]() -> Task<int> {
        Local l(&alive);
        co_return co_await never.GetTask();
    };
    auto onMotion = [&]() -> Task<> {
        Local l(&alive);
        co_await *motion;
    };
    auto onTask = [&](Task<int> t) -> Task<int> {
        Local l(&alive);
        co_return co_await t + 1;
    };
    onYields().Forget();
    onDelay().Forget();
    onCondition(std::make_shared<Local>(&alive)).Forget();
    onNextFrame().Forget();
    Task<int> held = onTask(onSource());
    onMotion().Forget();
    Frames(3);
    EXPECT_EQ(alive, 8);  // seven bodies and the condition's guard
    Runtime::Reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(held.Status(), TaskStatus::Pending);
    EXPECT_FALSE(never.TrySetResult(1) && held.IsCompleted());  // nothing is left to resume
    Frames(2);
    EXPECT_TRUE(errors.empty());
}

/// A component whose member tasks keep stepping while it lives.
struct Stepper : Component {
    int* steps = nullptr;
    int* alive = nullptr;
    FakeMotion* motion = nullptr;
    Task<> Yields() {
        Local l(alive);
        for (;;) {
            co_await Tasks::Yield();
            ++*steps;
        }
    }
    Task<> AwaitsMotion() {
        Local l(alive);
        co_await *motion;
        ++*steps;
    }
    Task<> AwaitsTask(Task<> t) {
        Local l(alive);
        co_await t;
        ++*steps;
    }
};

TEST_F(TaskLifetimeTest, DeactivationDoesNotStopATaskOfTheObject) {
    int steps = 0, alive = 0;
    auto* go = GameObject::Create("stepper");
    auto* s = go->AddComponent<Stepper>();
    s->steps = &steps;
    s->alive = &alive;
    s->Yields().Forget();
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(steps, 3);
    Runtime::Reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(TaskLifetimeTest, AMemberTaskEndsQuietlyAtItsNextResumptionOnceItsObjectIsDestroyed) {
    int steps = 0, alive = 0;
    FakeMotion motion, destroyingMotion;
    TaskCompletionSource<void> later;
    auto* go = GameObject::Create("stepper");
    auto* s = go->AddComponent<Stepper>();
    s->steps = &steps;
    s->alive = &alive;
    s->motion = &motion;
    s->Yields().Forget();
    s->AwaitsMotion().Forget();
    s->AwaitsTask(later.GetTask()).Forget();
    s->motion = &destroyingMotion;
    s->AwaitsMotion().Forget();
    EXPECT_EQ(alive, 4);
    Frames(1);
    EXPECT_EQ(steps, 1);
    destroyingMotion.StopForGood();  // the outside awaiter drops the handle it was given
    EXPECT_EQ(alive, 3);
    Object::Destroy(go);
    Frames(1);  // still stepping in this frame's pass; destroyed at its end
    EXPECT_EQ(steps, 2);
    Frames(1);
    motion.Complete();
    later.TrySetResult();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TaskLifetimeTest, AMemberTaskResumesFromAnOutsideAwaiterWhileItsObjectLives) {
    int steps = 0, alive = 0;
    FakeMotion motion;
    auto* s = GameObject::Create("stepper")->AddComponent<Stepper>();
    s->steps = &steps;
    s->alive = &alive;
    s->motion = &motion;
    Task<> t = s->AwaitsMotion();
    motion.Complete();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(alive, 0);
}

}  // namespace
