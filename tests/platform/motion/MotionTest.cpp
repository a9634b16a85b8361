#include "platform/motion/Motion.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Frames of a quarter second keep every clock value exact in binary.
constexpr float kDt = 0.25f;

/// A fire-and-forget coroutine: runs at once, frees its own frame when it ends.
struct Detached {
    struct promise_type {
        Detached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

/// A coroutine whose frame its caller owns and frees.
struct Owned {
    struct promise_type {
        Owned get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
};

/// Counts frame destructions: lives in the coroutine frame.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

Detached AwaitMotion(MotionHandle h, int* resumed, int* destroyed) {
    FrameGuard guard{destroyed};
    co_await h;
    ++*resumed;
}

class MotionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        logs.emplace();
    }
    void TearDown() override {
        EngineTest::TearDown();
        logs.reset();
    }
    void Step(int n = 1) { Frames(n, kDt); }
    MotionHandle Record(MotionBuilder<float> b) {
        return b.Bind([this](float v) { writes.push_back(v); });
    }
    float last() const { return writes.empty() ? -1000.0f : writes.back(); }

    std::vector<float> writes;
    std::optional<testing_support::LogCapture> logs;
};

TEST_F(MotionTest, NothingIsWrittenAtBindOrDuringTheDelay) {
    auto h = Record(Motion::Create(0.0f, 1.0f, 1.0f).WithDelay(0.5f));
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(h.IsActive());
    Step();
    EXPECT_TRUE(writes.empty()) << "clock 0.25 is inside the delay";
    Step();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(last(), 0.0f) << "the pass begins exactly as the delay ends";
    Step();
    EXPECT_FLOAT_EQ(last(), 0.25f);
}

class Binder : public Component {
public:
    std::function<void()> once;
    void Update() override {
        if (once) std::exchange(once, nullptr)();
    }
};

TEST_F(MotionTest, FirstWriteDependsOnWhetherTheRunnerAlreadyRanThisFrame) {
    // Bound between frames: the first frame advances it by its whole delta.
    auto between = Record(Motion::Create(0.0f, 1.0f, 1.0f));
    Step();
    EXPECT_FLOAT_EQ(last(), 0.25f);
    between.Cancel();
    writes.clear();

    // Bound from a component's Update: the runner has run, so the first write is next frame, one delta in.
    auto* go = GameObject::Create("binder");
    auto* binder = go->AddComponent<Binder>();
    Step();  // Start
    binder->once = [&] { Record(Motion::Create(0.0f, 1.0f, 1.0f)); };
    Step();
    EXPECT_TRUE(writes.empty());
    Step();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(last(), 0.25f);
    Motion::StopAll();
    writes.clear();

    // Bound before the runner in the same frame (the loading stage here): advanced by this frame's delta.
    bool armed = true;
    rt().AddHook(Stage::Loading, [&] {
        if (std::exchange(armed, false)) Record(Motion::Create(0.0f, 1.0f, 1.0f));
    });
    Step();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(last(), 0.25f);
}

struct LoopCase {
    int loops;
    LoopType type;
    float at;        // seconds of game time to sample
    float expected;  // value there (0 -> 1 over 1 s, linear)
    bool active;     // still running there
};

TEST_F(MotionTest, LoopsRestartOrGoBackAndEndOnTheRightValue) {
    const LoopCase cases[] = {
        {1, LoopType::Restart, 1.0f, 1.0f, false},    {2, LoopType::Restart, 1.25f, 0.25f, true},
        {2, LoopType::Restart, 2.0f, 1.0f, false},    {2, LoopType::Yoyo, 1.25f, 0.75f, true},
        {2, LoopType::Yoyo, 2.0f, 0.0f, false},       {3, LoopType::Yoyo, 1.0f, 1.0f, true},
        {3, LoopType::Yoyo, 2.25f, 0.25f, true},      {3, LoopType::Yoyo, 3.0f, 1.0f, false},
        {10, LoopType::Yoyo, 10.0f, 0.0f, false},     {-1, LoopType::Yoyo, 10.25f, 0.25f, true},
        {-1, LoopType::Restart, 10.25f, 0.25f, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " at " << c.at);
        writes.clear();
        int completed = 0;
        auto h = Record(
            Motion::Create(0.0f, 1.0f, 1.0f).WithLoops(c.loops, c.type).WithOnComplete([&] { ++completed; }));
        Step(static_cast<int>(c.at / kDt));
        EXPECT_FLOAT_EQ(last(), c.expected);
        EXPECT_EQ(h.IsActive(), c.active);
        EXPECT_EQ(completed, c.active ? 0 : 1);
        std::size_t n = writes.size();
        Step(2);
        if (!c.active) {
            EXPECT_EQ(writes.size(), n) << "a completed motion writes no more";
        }
        Motion::StopAll();
    }
}

TEST_F(MotionTest, ALongFrameStillEndsExactlyOnTheEndValue) {
    Vector3 scale{};
    auto h =
        Motion::Create(Vector3::zero(), Vector3{2, 4, 8}, 0.35f).WithEase(Ease::OutBack).Bind([&](Vector3 v) {
            scale = v;
        });
    Frames(1, 0.33f);
    EXPECT_GT(scale.x, 0.0f);
    Frames(1, 0.33f);
    EXPECT_EQ(scale, (Vector3{2, 4, 8}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(MotionTest, EasesMatchTheirCurvesAndOvershootUnclamped) {
    struct EaseCase {
        Ease ease;
        float mid;
    };
    const EaseCase cases[] = {{Ease::Linear, 0.5f},
                              {Ease::OutQuad, 0.75f},
                              {Ease::InQuad, 0.25f},
                              {Ease::OutBack, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
                              {Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},
                              {Ease::InOutQuad, 0.5f},
                              {Ease::OutCubic, 0.875f},
                              {Ease::InOutBack, 0.5f},
                              {Ease::OutSine, 0.70710678f}};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.mid, 1e-5f);
    }
    // The written value follows the overshoot past the end value.
    Record(Motion::Create(0.0f, 1.0f, 1.0f).WithEase(Ease::OutBack));
    Step(2);
    EXPECT_NEAR(last(), 1.0876975f, 1e-5f);
}

TEST_F(MotionTest, CancelLeavesTheValueAndResumesAwaitersSilently) {
    int completed = 0, cancelled = 0, resumed = 0, destroyed = 0;
    auto h = Record(Motion::Create(0.0f, 1.0f, 1.0f).WithOnComplete([&] { ++completed; }).WithOnCancel([&] {
        ++cancelled;
    }));
    AwaitMotion(h, &resumed, &destroyed);
    Step(2);
    EXPECT_EQ(resumed, 0);
    h.Cancel();
    EXPECT_EQ(resumed, 1) << "resumed inside Cancel";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(h.IsActive());
    std::size_t n = writes.size();
    Step(4);
    EXPECT_EQ(writes.size(), n);
    EXPECT_FLOAT_EQ(last(), 0.5f);
    EXPECT_EQ(completed, 0);

    EXPECT_NO_THROW(h.Cancel());
    EXPECT_NO_THROW(MotionHandle{}.Cancel());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(logs->lines().size(), 2u) << "each cancel of an inactive handle is logged";
}

TEST_F(MotionTest, CompleteWritesTheFinalValueAtOnceUnlessInfinite) {
    int completed = 0, resumed = 0, destroyed = 0;
    auto h = Record(
        Motion::Create(0.0f, 1.0f, 1.0f).WithLoops(2, LoopType::Yoyo).WithOnComplete([&] { ++completed; }));
    AwaitMotion(h, &resumed, &destroyed);
    Step();
    h.Complete();
    EXPECT_FLOAT_EQ(last(), 0.0f) << "an even yoyo ends on its start value";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(h.IsActive());

    auto forever = Record(Motion::Create(0.0f, 1.0f, 1.0f).WithLoops(-1));
    logs->Clear();
    forever.Complete();
    EXPECT_TRUE(forever.IsActive());
    EXPECT_EQ(logs->lines().size(), 1u);
}

TEST_F(MotionTest, StopAllDiscardsEverythingAndDestroysWaitingFrames) {
    int callbacks = 0, resumed = 0, destroyed = 0;
    auto a = Record(Motion::Create(0.0f, 1.0f, 1.0f).WithOnComplete([&] { ++callbacks; }).WithOnCancel([&] {
        ++callbacks;
    }));
    auto b = Record(Motion::Create(0.0f, 1.0f, 1.0f).WithDelay(2.0f));
    AwaitMotion(a, &resumed, &destroyed);
    AwaitMotion(a, &resumed, &destroyed);
    AwaitMotion(b, &resumed, &destroyed);
    Step();
    Motion::StopAll();
    EXPECT_EQ(destroyed, 3) << "frames that can never resume are destroyed";
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    std::size_t n = writes.size();
    Step(8);
    EXPECT_EQ(writes.size(), n);
    EXPECT_EQ(callbacks, 0);

    // New motions reuse the storage but never answer to the old handles.
    auto c = Record(Motion::Create(0.0f, 1.0f, 1.0f));
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(a.IsActive());
    a.Cancel();
    EXPECT_TRUE(c.IsActive()) << "a stale handle cannot cancel a newer motion";
}

TEST_F(MotionTest, ADestroyedFrameLeavesTheMotionsWaitingList) {
    auto h = Record(Motion::Create(0.0f, 1.0f, 0.5f));
    int resumed = 0;
    auto body = [](MotionHandle m, int* count) -> Owned {
        co_await m;
        ++*count;
    };
    Owned task = body(h, &resumed);
    task.h.destroy();  // its owner gives up on it mid-wait
    Step(4);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(resumed, 0);
}

TEST_F(MotionTest, TimeScaleZeroFreezesPlayAndDelay) {
    auto playing = Record(Motion::Create(0.0f, 1.0f, 1.0f));
    std::vector<float> delayedWrites;
    Motion::Create(0.0f, 1.0f, 1.0f).WithDelay(0.25f).Bind([&](float v) { delayedWrites.push_back(v); });
    Step();
    EXPECT_FLOAT_EQ(last(), 0.25f);
    EXPECT_FLOAT_EQ(delayedWrites.at(0), 0.0f);
    Time::set_timeScale(0);
    Step(8);
    EXPECT_FLOAT_EQ(last(), 0.25f);
    EXPECT_FLOAT_EQ(delayedWrites.back(), 0.0f);
    EXPECT_TRUE(playing.IsActive());
    Time::set_timeScale(1);
    Step();
    EXPECT_FLOAT_EQ(last(), 0.5f);
}

TEST_F(MotionTest, AnUnscaledMotionPlaysAndWaitsOutItsDelayWhileTimeStandsStill) {
    auto scaled = Record(Motion::Create(0.0f, 1.0f, 1.0f));
    std::vector<float> unscaledWrites;
    bool done = false;
    auto unscaled = Motion::Create(0.0f, 1.0f, 1.0f)
                        .WithDelay(0.25f)
                        .WithUnscaledTime()
                        .WithOnComplete([&] { done = true; })
                        .Bind([&](float v) { unscaledWrites.push_back(v); });
    Time::set_timeScale(0);
    Step();
    EXPECT_FLOAT_EQ(last(), 0.0f);
    EXPECT_FLOAT_EQ(unscaledWrites.at(0), 0.0f);  // the delay passed on real time
    Step(2);
    EXPECT_FLOAT_EQ(unscaledWrites.back(), 0.5f);
    Step(2);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(unscaledWrites.back(), 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_FLOAT_EQ(last(), 0.0f);  // the scaled one stood still all along
    EXPECT_TRUE(scaled.IsActive());
    // At double speed it still takes real seconds.
    Time::set_timeScale(2);
    unscaledWrites.clear();
    Motion::Create(0.0f, 1.0f, 1.0f).WithUnscaledTime().Bind([&](float v) { unscaledWrites.push_back(v); });
    Step();
    EXPECT_FLOAT_EQ(last(), 0.5f);
    EXPECT_FLOAT_EQ(unscaledWrites.at(0), 0.25f);
}

TEST_F(MotionTest, DelayedMotionAtTimeScaleZeroWritesNothing) {
    Time::set_timeScale(0);
    Record(Motion::Create(0.0f, 1.0f, 1.0f).WithDelay(0.25f));
    Step(4);
    EXPECT_TRUE(writes.empty());
    Time::set_timeScale(1);
    Step();
    EXPECT_EQ(writes.size(), 1u);
}

Detached Sequence(std::vector<std::string>* log, Transform* t) {
    co_await Motion::Create(Vector3::zero(), Vector3::one(), 0.5f).BindToLocalScale(t);
    log->push_back("first " + std::to_string(Time::frameCount()));
    co_await Motion::Create(Vector3::one(), Vector3{2, 2, 2}, 0.5f).BindToLocalScale(t);
    log->push_back("second " + std::to_string(Time::frameCount()));
}

TEST_F(MotionTest, AChainedMotionStartsInTheFrameAfterThePreviousEnds) {
    auto* go = GameObject::Create("panel");
    std::vector<std::string> log;
    Sequence(&log, go->transform());
    Step(2);
    ASSERT_EQ(log, std::vector<std::string>{"first 2"});
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    Step();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f)
        << "scheduled during the pass, first written next frame";
    Step();
    EXPECT_EQ(log.back(), "second 4");
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(MotionTest, StopAllFromAResumedSequenceDiscardsTheRestOfThePass) {
    auto a = Motion::Create(0.0f, 1.0f, 0.25f).RunWithoutBinding();
    auto b = Motion::Create(0.0f, 1.0f, 0.25f).RunWithoutBinding();
    int resumedB = 0, destroyedB = 0;
    auto stopper = [](MotionHandle m) -> Detached {
        co_await m;
        Motion::StopAll();  // a scene change right after a motion
    };
    stopper(a);
    AwaitMotion(b, &resumedB, &destroyedB);
    Step();
    EXPECT_EQ(resumedB, 0);
    EXPECT_EQ(destroyedB, 1);
    EXPECT_EQ(Motion::ActiveCount(), 0);
    Step();
}

TEST_F(MotionTest, SettersMayEndTheirOwnMotionOrStopEverything) {
    MotionHandle self;
    int selfWrites = 0;
    self = Motion::Create(0.0f, 1.0f, 1.0f).Bind([&](float) {
        if (++selfWrites == 2) self.Cancel();
    });
    int stopperWrites = 0;
    Motion::Create(0.0f, 1.0f, 1.0f).WithDelay(0.75f).Bind([&](float) {
        ++stopperWrites;
        Motion::StopAll();
    });
    auto bystander = Record(Motion::Create(0.0f, 1.0f, 1.0f));
    Step(2);
    EXPECT_EQ(selfWrites, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(stopperWrites, 0);
    Step();
    EXPECT_EQ(stopperWrites, 1);
    EXPECT_FALSE(bystander.IsActive());
    EXPECT_EQ(writes.size(), 2u) << "stopped before its turn in the third pass";
    Step(2);
    EXPECT_EQ(Motion::ActiveCount(), 0);
    EXPECT_EQ(selfWrites, 2);
    EXPECT_EQ(stopperWrites, 1);
}

TEST_F(MotionTest, AwaitingAnInactiveMotionContinuesAtOnce) {
    int resumed = 0, destroyed = 0;
    AwaitMotion(MotionHandle{}, &resumed, &destroyed);
    EXPECT_EQ(resumed, 1);
    auto h = Motion::Create(0.0f, 1.0f, 0.25f).RunWithoutBinding();
    Step();
    AwaitMotion(h, &resumed, &destroyed);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(MotionTest, ADestroyedTargetEndsTheMotionQuietly) {
    auto* go = GameObject::Create("icon");
    int completed = 0, resumed = 0, destroyed = 0;
    auto h = Motion::Create(Vector3::zero(), Vector3::one(), 1.0f)
                 .WithOnComplete([&] { ++completed; })
                 .BindToLocalScale(go->transform());
    AwaitMotion(h, &resumed, &destroyed);
    Step();
    Object::Destroy(go);
    Step(8);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(destroyed, 1);

    // A setter with an owner stops with its owner as well.
    auto* label = GameObject::Create("label");
    auto g = Motion::Create(0.0f, 1.0f, 1.0f).Bind(label, [&](float v) { writes.push_back(v); });
    Step();
    Object::Destroy(label);
    Step();  // destruction happens at the end of this frame
    std::size_t n = writes.size();
    Step(2);
    EXPECT_EQ(writes.size(), n);
    EXPECT_FALSE(g.IsActive());
}

struct FakeRect {
    Vector2 pos;
    Vector2 anchoredPosition() const { return pos; }
    void set_anchoredPosition(Vector2 p) { pos = p; }
};

TEST_F(MotionTest, TransformAndAnchoredTargetsGetTheirOwnSpaces) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->set_position({10, 0, 0});
    auto* child = GameObject::Create("child", parent->transform());
    auto* other = GameObject::Create("other", parent->transform());
    FakeRect rect{{5, 5}};
    Motion::Create(Vector3::zero(), Vector3{1, 2, 3}, 0.25f).BindToPosition(child->transform());
    Motion::Create(Vector3::zero(), Vector3{1, 2, 3}, 0.25f).BindToLocalPosition(other->transform());
    Motion::Create(Vector3{5, 5, 0}, Vector3{5, -19, 0}, 0.5f)
        .WithLoops(10, LoopType::Yoyo)
        .BindToAnchoredPosition(&rect);
    Step();
    EXPECT_EQ(child->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(other->transform()->position(), (Vector3{11, 2, 3}));
    EXPECT_FLOAT_EQ(rect.pos.y, -7.0f);
    Step(19);
    EXPECT_EQ(rect.pos, (Vector2{5, 5})) << "ten passes back and forth end where they began";
}

TEST_F(MotionTest, StorageGrowsPastItsFirstBlocks) {
    std::vector<float> values(3000, -1.0f);
    for (int i = 0; i < 3000; ++i)
        Motion::Create(0.0f, 1.0f, 0.5f).Bind([&values, i](float v) { values[i] = v; });
    EXPECT_EQ(Motion::ActiveCount(), 3000);
    Step(2);
    for (float v : values) ASSERT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(Motion::ActiveCount(), 0);
}

}  // namespace
