/*
 * Runs a FrameDriver and checks how many frames it plays, which delta each frame sees, how long it
 * waits between frames and what ends a run. Most tests put a DeltaRecorder on an object, run the
 * driver, then compare the deltas it collected with the Result of the run. The pacing tests
 * replace real time with a FakeClock, whose View gives the driver one function to read the time
 * and one to sleep until a time, so waits cost nothing and can be compared exactly. Tests that
 * loop over cases call Runtime::Reset first, because objects and the frame count live in the
 * shared runtime and would carry over.
 */
#include "platform/core/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Collects the delta of each Update. A quitAfter of -1 means never quit; a positive one calls Quit
// from inside that Update, and that frame still counts, so 7 gives a run of 7 frames.
struct DeltaRecorder : Component {
    std::vector<float> deltas;
    int quitAfter = -1;
    void Update() override {
        deltas.push_back(Time::unscaledDeltaTime());
        if (quitAfter > 0 && static_cast<int>(deltas.size()) == quitAfter) Application::Quit();
    }
};

// A clock that only moves when the driver sleeps or a frame "costs" time.
struct FakeClock {
    // Starts away from zero, so a driver that took the raw reading for elapsed time would show a
    // huge first delta.
    double t = 100.0;
    double frameCost = 0.0;
    std::vector<double> sleeps;
    // Both functions capture this, so the clock has to stay in place and outlive the driver that
    // holds the view.
    FrameDriver::Clock View() {
        return {[this] { return t; },
                [this](double until) {
                    // Recorded before t moves, as the length asked for; afterwards the difference
                    // would read zero.
                    sleeps.push_back(until - t);
                    // A wait for a moment already past leaves the clock alone, so time never runs
                    // backwards.
                    if (until > t) t = until;
                }};
    }
};

using FrameDriverTest = EngineTest;

TEST_F(FrameDriverTest, HeadlessRunsFixedFramesAndCountsThem) {
    auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
    FrameDriver::Result r = FrameDriver::RunHeadless(120);
    EXPECT_EQ(r.frames, 120);
    EXPECT_EQ(Time::frameCount(), 120);
    ASSERT_EQ(rec->deltas.size(), 120u);
    for (float d : rec->deltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
    // 120 frames of 1/60 s make 2 s; the tolerance covers the rounding of 120 float additions.
    EXPECT_NEAR(Time::time(), 2.0f, 1e-4f);
    EXPECT_GE(r.wallSeconds, 0.0);
}

TEST_F(FrameDriverTest, HeadlessStopsOnceTheApplicationQuits) {
    auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
    rec->quitAfter = 7;
    EXPECT_EQ(FrameDriver::RunHeadless(100).frames, 7);
}

TEST_F(FrameDriverTest, RealTimePacesAtTheTargetFrameRate) {
    struct Case {
        int target;
        double expectedDelta;
    };
    // A target of -1 sets no rate of its own and is expected to pace like 60.
    for (Case c : {Case{-1, 1.0 / 60}, Case{60, 1.0 / 60}, Case{30, 1.0 / 30}}) {
        Runtime::Reset();
        Application::set_targetFrameRate(c.target);
        auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
        FakeClock clock;
        FrameDriver::Result r = FrameDriver::RunRealTime(10, clock.View());
        EXPECT_EQ(r.frames, 10);
        ASSERT_EQ(rec->deltas.size(), 10u);
        for (float d : rec->deltas) EXPECT_NEAR(d, c.expectedDelta, 1e-6) << "target " << c.target;
        // The fake clock moves only through the driver's sleeps here, so ten frames take ten whole
        // waits: 10/30 = 0.333 s at a target of 30.
        EXPECT_NEAR(r.wallSeconds, 10 * c.expectedDelta, 1e-9);
    }
}

TEST_F(FrameDriverTest, RealTimeMeasuresSlowFramesAndCapsThem) {
    // A frame that takes 2 s of real time advances game time by the maximum allowed step only.
    struct Slow : Component {
        FakeClock* clock;
        int n = 0;
        void Update() override {
            // The third Update makes its own frame slow. Its delta, deltas[2], was fixed before
            // that, so the 2 s can only show up in deltas[3], where the cap cuts them down.
            if (++n == 3) clock->t += 2.0;
        }
    };
    FakeClock clock;
    GameObject::Create("s")->AddComponent<Slow>()->clock = &clock;
    auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
    FrameDriver::RunRealTime(5, clock.View());
    ASSERT_EQ(rec->deltas.size(), 5u);
    EXPECT_NEAR(rec->deltas[2], 1.0f / 60, 1e-6);
    EXPECT_FLOAT_EQ(rec->deltas[3], Time::maximumDeltaTime());
    EXPECT_NEAR(rec->deltas[4], 1.0f / 60, 1e-6);  // paced from now, no burst to catch up
}

TEST_F(FrameDriverTest, RealTimeStopsOnceTheApplicationQuits) {
    auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
    rec->quitAfter = 4;
    FakeClock clock;
    // With -1 there is no frame limit, so the recorder's Quit is the only thing that ends this
    // run.
    EXPECT_EQ(FrameDriver::RunRealTime(-1, clock.View()).frames, 4);
}

TEST_F(FrameDriverTest, RealTimeOnTheSystemClockRunsTheFramesAskedFor) {
    Application::set_targetFrameRate(1000);  // paced, but quick
    auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
    FrameDriver::Result r = FrameDriver::RunRealTime(3);
    EXPECT_EQ(r.frames, 3);
    ASSERT_EQ(rec->deltas.size(), 3u);
    // Real sleeps vary from run to run, so only the bounds can be checked: time moved on, and the
    // cap held.
    for (float d : rec->deltas) {
        EXPECT_GT(d, 0.0f);
        EXPECT_LE(d, Time::maximumDeltaTime());
    }
}

TEST_F(FrameDriverTest, PacedFramesAdvanceTheFixedStepWhateverTheyCost) {
    // The window's play: logic steps exactly as headless while the driver waits for each frame.
    struct Costly : Component {
        FakeClock* clock;
        void Update() override { clock->t += 0.005; }
    };
    FakeClock clock;
    GameObject::Create("c")->AddComponent<Costly>()->clock = &clock;
    auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
    // A paced driver hands each frame the given step and uses the clock only to decide how long to
    // wait.
    FrameDriver driver = FrameDriver::Paced(FrameDriver::kHeadlessFrameTime, clock.View());
    FrameDriver::Result r = driver.Run(6);
    EXPECT_EQ(r.frames, 6);
    ASSERT_EQ(rec->deltas.size(), 6u);
    for (float d : rec->deltas) EXPECT_FLOAT_EQ(d, FrameDriver::kHeadlessFrameTime);
    ASSERT_EQ(clock.sleeps.size(), 6u);
    // Nothing has cost time before the first frame, so its wait is the full 1/60 s. Later waits
    // are shortened by the 5 ms the previous Update took: 0.01667 - 0.005 = 0.01167 s.
    EXPECT_NEAR(clock.sleeps[0], 1.0 / 60, 1e-9);
    for (std::size_t i = 1; i < clock.sleeps.size(); ++i)
        EXPECT_NEAR(clock.sleeps[i], 1.0 / 60 - 0.005, 1e-9) << i;
    // The waits absorb the cost of the first five frames; the sixth has no wait after it, so its 5
    // ms come on top: 0.1 + 0.005 = 0.105 s.
    EXPECT_NEAR(r.wallSeconds, 6.0 / 60 + 0.005, 1e-9);
}

TEST_F(FrameDriverTest, StepRunsBeforeFrameAfterAndEitherSideStopsTheRun) {
    struct Case {
        const char* name;
        int stopBeforeAt;  // `before` says no on this call (0: never)
        int stopAfterAt;   // `after` says stop on this call (0: never)
        int untilAt;       // `until` holds once this many frames ran (0: never)
        int expectedFrames;
        const char* expectedTrace;
    };
    // In the traces b is a `before` call, F a frame and a an `after` call. A refusal by `before`
    // leaves its b2 without a frame, while a stop from `after` still counts the frame just run.
    // `until` is asked ahead of `before`, so when it holds at once the trace stays empty.
    const Case cases[] = {
        {"limit", 0, 0, 0, 3, "b1 F a1 b2 F a2 b3 F a3 "},
        {"before says no", 2, 0, 0, 1, "b1 F a1 b2 "},
        {"after says stop", 0, 2, 0, 2, "b1 F a1 b2 F a2 "},
        {"until holds", 0, 0, 2, 2, "b1 F a1 b2 F a2 "},
        {"until holds at once", 0, 0, -1, 0, ""},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        std::string trace;
        struct Marker : Component {
            std::string* trace;
            void Update() override { *trace += "F "; }
        };
        GameObject::Create("m")->AddComponent<Marker>()->trace = &trace;
        int befores = 0, afters = 0;
        FrameDriver driver;
        driver.settings().before = [&] {
            // The count goes up before the comparison and so is at least 1 there, which is why 0
            // in a case means never.
            trace += "b" + std::to_string(++befores) + " ";
            return befores != c.stopBeforeAt;
        };
        driver.settings().after = [&] {
            trace += "a" + std::to_string(++afters) + " ";
            return afters != c.stopAfterAt;
        };
        FrameDriver::Result r =
            driver.Run(3, [&] { return c.untilAt < 0 || (c.untilAt > 0 && driver.frames() == c.untilAt); });
        EXPECT_EQ(r.frames, c.expectedFrames) << c.name;
        EXPECT_EQ(driver.frames(), c.expectedFrames) << c.name;
        EXPECT_EQ(Time::frameCount(), c.expectedFrames) << c.name;
        EXPECT_EQ(trace, c.expectedTrace) << c.name;
    }
}

TEST_F(FrameDriverTest, QuitStopsTheDriverUnlessItSteps) {
    for (bool stopAtQuit : {true, false}) {
        Runtime::Reset();
        auto* rec = GameObject::Create("r")->AddComponent<DeltaRecorder>();
        rec->quitAfter = 2;
        FrameDriver::Settings s;
        s.frameTime = 0.05f;
        s.stopAtQuit = stopAtQuit;
        FrameDriver driver(s);
        // The recorder quits in frame 2. With stopAtQuit the run ends there and a later Step
        // refuses too; without it all 5 frames run and Step still goes on. The recorder is not
        // read afterwards, since quitting destroys the objects at the end of the frame.
        EXPECT_EQ(driver.Run(5).frames, stopAtQuit ? 2 : 5) << stopAtQuit;
        EXPECT_EQ(driver.Step(), !stopAtQuit) << stopAtQuit;
    }
}

}  // namespace
