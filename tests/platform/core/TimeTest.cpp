#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct StepCounter : Component {
    int steps = 0, updates = 0;
    float fixedDelta = 0, fixedTime = 0;
    bool sawFixedFlag = false;
    void FixedUpdate() override {
        ++steps;
        fixedDelta = Time::deltaTime();
        fixedTime = Time::time();
        sawFixedFlag = Time::inFixedTimeStep();
    }
    void Update() override { ++updates; }
};

using TimeTest = EngineTest;

TEST_F(TimeTest, PhysicsStepsPerFrameAtSixtyFramesPerSecond) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    std::vector<int> perFrame;
    for (int i = 0; i < 12; ++i) {
        int before = c->steps;
        Frames(1);
        perFrame.push_back(c->steps - before);
    }
    // 50 steps a second: 5 frames in 6 run one step, 1 in 6 runs none.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

TEST_F(TimeTest, StepCountsForFrameLengths) {
    struct Case {
        float frame;
        int frames;
        int steps;
    };
    const std::vector<Case> cases{
        {1.0f / 60.0f, 60, 50}, {1.0f / 30.0f, 30, 50},
        {0.02f, 10, 10},        {0.05f, 4, 10},  // 2, 3, 2, 3 with the remainder carried
        {1.0f, 1, 16},                           // capped at the maximum allowed step (0.3333 s)
        {1.0f, 3, 50},                           // 3 capped frames give 1 s of game time
        {0.001f, 19, 0},                         // 0.019 s: not yet one step
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
        Frames(c.frames, c.frame);
        EXPECT_EQ(counter->steps, c.steps) << c.frames << " frames of " << c.frame << " s";
    }
}

TEST_F(TimeTest, InsideAPhysicsStepTimeReadsThePhysicsClock) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    Frames(3);  // 0.05 s: two steps, at 0.02 and 0.04
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    EXPECT_NEAR(c->fixedTime, 0.04f, 1e-6f);
    EXPECT_TRUE(c->sawFixedFlag);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_NEAR(Time::time(), 0.05f, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(TimeTest, TimeScaleZeroStopsPhysicsButNotUpdates) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    Frames(6);
    int steps = c->steps;
    float t = Time::time();
    Time::set_timeScale(0.0f);
    Frames(60);
    EXPECT_EQ(c->steps, steps);
    EXPECT_EQ(c->updates, 66);
    EXPECT_FLOAT_EQ(Time::time(), t);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(Time::unscaledTime(), 66.0f / 60.0f, 1e-4f);
}

TEST_F(TimeTest, TimeScaleScalesGameTimeAndPhysicsSteps) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    Time::set_timeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
    EXPECT_EQ(c->steps, 25);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60.0f, 1e-6f);
}

TEST_F(TimeTest, TimeScaleOutlivesSceneLoads) {
    rt().RegisterScene(1, "a", [](Scene&) {});
    rt().RegisterScene(2, "b", [](Scene&) {});
    SceneManager::LoadSceneImmediate(1);
    Time::set_timeScale(0.0f);
    SceneManager::LoadScene(2);
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, Defaults) {
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.33333334f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
