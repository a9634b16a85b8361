// Work handed to the main thread from other threads, and the worker pool.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/Task.h"
#include "tests/platform/tasks/TaskTestSupport.h"

using namespace engine;
using namespace tasks_test;

namespace {

class DispatcherTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        MainThreadDispatcher::Attach();
    }
    /// Runs frames until `done` holds (work from the pool arrives in a frame we cannot name).
    bool FramesUntil(const std::function<bool()>& done, int limit = 100000) {
        engine::FrameDriver driver = testing_support::TestDriver();
        driver.settings().after = [] {
            std::this_thread::yield();
            return true;
        };
        driver.Run(limit, done);
        return done();
    }
};

TEST_F(DispatcherTest, PostsFromSeveralThreadsAllRunOnTheMainThreadInTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4, kPosts = 200;
    struct Arrival {
        int thread, seq;
        Mark where;
        bool onMain;
    };
    std::vector<Arrival> arrivals;  // touched only on the main thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                MainThreadDispatcher::Post([&, t, i] {
                    arrivals.push_back({t, i, Here(), std::this_thread::get_id() == mainThread});
                });
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(arrivals.empty());
    Frames(1);
    ASSERT_EQ(arrivals.size(), static_cast<std::size_t>(kThreads * kPosts));
    std::map<int, int> next;
    for (const Arrival& a : arrivals) {
        EXPECT_TRUE(a.onMain);
        EXPECT_EQ(a.where, (Mark{1, Stage::MainThreadQueue}));
        EXPECT_EQ(a.seq, next[a.thread]++);  // each thread's posts keep their order
    }
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
}

TEST_F(DispatcherTest, WorkPostedDuringAFrameOrWhileDrainingRunsInTheFollowingFrame) {
    std::vector<Mark> marks;
    AddDriver()->onUpdate = [&] {
        if (Time::frameCount() == 1)
            MainThreadDispatcher::Post([&] {
                marks.push_back(Here());
                MainThreadDispatcher::Post([&] { marks.push_back(Here()); });
            });
    };
    Frames(3);
    EXPECT_EQ(marks, (std::vector<Mark>{{2, Stage::MainThreadQueue}, {3, Stage::MainThreadQueue}}));
}

TEST_F(DispatcherTest, AFailingPostIsLoggedAndTheRestStillRun) {
    int ran = 0;
    MainThreadDispatcher::Post([] { throw std::runtime_error("bad post"); });
    MainThreadDispatcher::Post([&] { ++ran; });
    Frames(1);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad post"), std::string::npos);
}

TEST_F(DispatcherTest, PostingWhileTheRuntimeIsResetNeverReachesADeadRuntime) {
    std::atomic<bool> stop{false};
    std::atomic<int> ran{0}, posting{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            posting.fetch_add(1);
            while (!stop.load())
                MainThreadDispatcher::Post([&ran] {
                    Runtime::Current();  // only ever on the main thread
                    ran.fetch_add(1);
                });
        });
    while (posting.load() < 3) std::this_thread::yield();
    for (int i = 0; i < 50; ++i) {
        Runtime::Reset();
        MainThreadDispatcher::Attach();
        Frames(2);
    }
    stop.store(true);
    for (auto& th : threads) th.join();
    Frames(1);
    EXPECT_GT(ran.load(), 0);
    // Work queued for a runtime that is then torn down does not run in the next one.
    int stale = 0;
    MainThreadDispatcher::Post([&] { ++stale; });
    Runtime::Reset();
    MainThreadDispatcher::Attach();
    Frames(1);
    EXPECT_EQ(stale, 0);
}

TEST_F(DispatcherTest, ThePoolRunsJobsOffTheMainThreadAndFinishesThemBeforeJoining) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> done{0}, offMain{0};
    {
        WorkerPool pool(3);
        EXPECT_EQ(pool.threadCount(), 3);
        for (int i = 0; i < 100; ++i)
            pool.Submit([&] {
                if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
                done.fetch_add(1);
            });
        pool.Submit([] { throw std::runtime_error("job broke"); });
    }  // joins after the queue is empty
    EXPECT_EQ(done.load(), 100);
    EXPECT_EQ(offMain.load(), 100);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("job broke"), std::string::npos);
}

TEST_F(DispatcherTest, APoolContinuationHandsItsResultBackToTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workerThread;
    std::vector<Mark> marks;
    bool onMain = false;
    auto fetch = [&]() -> Task<int> {
        int v = co_await RunOnWorker([&] {
            workerThread = std::this_thread::get_id();
            return 41;
        });
        onMain = std::this_thread::get_id() == mainThread;
        marks.push_back(Here());
        co_return v + 1;
    };
    auto failing = []() -> Task<> { co_await RunOnWorker([] { throw std::runtime_error("no network"); }); };
    Task<int> t = fetch();
    Task<> f = failing();
    ASSERT_TRUE(FramesUntil([&] { return t.IsCompleted() && f.IsCompleted(); }));
    EXPECT_EQ(t.Result(), 42);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_TRUE(onMain);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].stage, Stage::MainThreadQueue);
    EXPECT_THROW(f.Result(), std::runtime_error);
}

}  // namespace
