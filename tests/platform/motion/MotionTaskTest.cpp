// Motions awaited from tasks of the task library: the awaiter contract seen from a real task chain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/motion/Motion.h"
#include "platform/tasks/Task.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

using MotionTaskTest = EngineTest;

struct Guard {
    std::vector<std::string>* log;
    const char* name;
    ~Guard() { log->push_back(std::string(name) + " gone"); }
};

Task<> PopIn(Transform* panel, std::vector<std::string>* log, MotionHandle* current) {
    Guard g{log, "child"};
    *current =
        Motion::Create(Vector3::zero(), Vector3::one(), 0.5f).WithEase(Ease::OutBack).BindToLocalScale(panel);
    co_await *current;
    log->push_back("popped " + std::to_string(Time::frameCount()));
    co_await Tasks::Delay(10);
    *current = Motion::Create(1.0f, 0.0f, 0.5f).WithDelay(0.25f).RunWithoutBinding();
    co_await *current;
    log->push_back("faded " + std::to_string(Time::frameCount()));
}

Task<> Screen(Transform* panel, std::vector<std::string>* log, MotionHandle* current) {
    Guard g{log, "parent"};
    co_await PopIn(panel, log, current);
    log->push_back("screen done");
}

TEST_F(MotionTaskTest, ATaskChainRunsThroughItsMotions) {
    std::vector<std::string> log;
    MotionHandle current;
    auto* panel = GameObject::Create("panel");
    Screen(panel->transform(), &log, &current).Forget();
    Frames(2, 0.25f);
    EXPECT_EQ(panel->transform()->localScale(), Vector3::one());
    Frames(6, 0.25f);
    // The delay ends at the front of frame 3, before the motion runner, so the fade already advances in
    // frame 3: 0.25 s delay + 0.5 s pass end in frame 5.
    const std::vector<std::string> expected{"popped 2", "faded 5", "child gone", "screen done",
                                            "parent gone"};
    EXPECT_EQ(log, expected);
}

TEST_F(MotionTaskTest, StopAllDestroysTheWholeWaitingChain) {
    std::vector<std::string> log;
    MotionHandle current;
    auto* panel = GameObject::Create("panel");
    Task<> screen = Screen(panel->transform(), &log, &current);
    Frames(1, 0.25f);
    Motion::StopAll();
    const std::vector<std::string> expected{"child gone", "parent gone"};
    EXPECT_EQ(log, expected) << "never resumed, never leaked";
    EXPECT_FALSE(current.IsActive());
    Frames(4, 0.25f);
    EXPECT_EQ(log, expected);
}

TEST_F(MotionTaskTest, CancelByHandleResumesTheTaskWithoutAnError) {
    std::vector<std::string> log;
    MotionHandle current;
    auto* panel = GameObject::Create("panel");
    Task<> screen = Screen(panel->transform(), &log, &current);
    Frames(1, 0.25f);
    const Vector3 mid = panel->transform()->localScale();
    current.Cancel();
    EXPECT_EQ(log, std::vector<std::string>{"popped 1"});
    EXPECT_EQ(panel->transform()->localScale(), mid);
    Frames(8, 0.25f);
    EXPECT_TRUE(screen.IsCompleted());
    EXPECT_FALSE(screen.IsFaulted());
    EXPECT_FALSE(screen.IsCanceled());
}

TEST_F(MotionTaskTest, TeardownFreesTasksStillWaitingOnMotions) {
    // Either library may be the first one up, so either may be torn down first.
    for (bool motionsFirst : {false, true}) {
        SCOPED_TRACE(motionsFirst ? "motions first" : "tasks first");
        std::vector<std::string> log;
        MotionHandle current;
        if (motionsFirst) Motion::Create(0.0f, 1.0f, 1.0f).RunWithoutBinding();
        auto* panel = GameObject::Create("panel");
        Screen(panel->transform(), &log, &current).Forget();
        Frames(1, 0.25f);
        Runtime::Reset();
        const std::vector<std::string> expected{"child gone", "parent gone"};
        EXPECT_EQ(log, expected);
    }
}

}  // namespace
