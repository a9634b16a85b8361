#pragma once
// A fresh engine for every test, with frames of a fixed length.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameDriver.h"
#include "platform/core/Runtime.h"

namespace testing_support {

/// The frame driver of tests: headless frames of `dt` seconds that run after a quit too, since a test
/// steps the engine itself and looks at what a frame after the quit does.
engine::FrameDriver TestDriver(float dt = 1.0f / 60.0f);
/// Steps up to `n` test frames of `dt` seconds, stopping early once `until` holds (checked before each
/// frame); returns the frames run.
int StepFrames(int n, float dt = 1.0f / 60.0f, const std::function<bool()>& until = {});
/// Runs `n` physics steps as the frame loop does (every FixedUpdate, then the PhysicsStep hooks), with
/// nothing else of a frame.
void StepPhysics(int n);

/// A shared journal that recording components append "name:callback" lines to.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
    void Clear() { lines.clear(); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Runtime::Reset(); }
    void TearDown() override { engine::Runtime::Reset(); }
    engine::Runtime& rt() { return engine::Runtime::Current(); }
    Journal journal;  // outlives the runtime's teardown in TearDown()
    /// Runs n frames of dt seconds each (fewer when `until` holds first); returns the frames run.
    int Frames(int n, float dt = 1.0f / 60.0f, const std::function<bool()>& until = {}) {
        return StepFrames(n, dt, until);
    }
    void PhysicsSteps(int n) { StepPhysics(n); }
};

}  // namespace testing_support
