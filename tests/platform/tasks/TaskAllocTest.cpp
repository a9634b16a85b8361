// Waits started in play, a frame or a delay each, allocate nothing once the engine's blocks are warm.

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/tasks/Task.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/alloc/AllocCounter.h"

using namespace engine;
using namespace tasks_test;

namespace {

using TaskAllocTest = TaskTest;

Task<> Wait(bool delay, int* done) {
    if (delay)
        co_await Tasks::Delay(50);
    else
        co_await Tasks::NextFrame();
    ++*done;
}

TEST_F(TaskAllocTest, WaitsStartedInPlayAllocateNothing) {
    constexpr int kWaits = 40;  // what a busy level has going at once
    int done = 0;
    auto startAll = [&] {
        for (int i = 0; i < kWaits; ++i) Wait(i % 2 == 0, &done).Forget();
    };
    startAll();  // a first round leaves the engine's recycled blocks warm, as earlier scenes of a game do
    Frames(10);
    ASSERT_EQ(done, kWaits);
    Runtime::Reset();
    Wait(false, &done).Forget();  // the runner of the new run
    Frames(2);
    done = 0;
    EXPECT_EQ(testing_support::AllocationsDuring(startAll), 0u);
    EXPECT_EQ(testing_support::AllocationsDuring([&] { Frames(10); }), 0u);
    EXPECT_EQ(done, kWaits);
}

}  // namespace
