#pragma once
// A fresh engine for every test, with frames of a fixed length.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace testing_support {

/// Steps up to `n` frames of `dt` seconds through the frame driver, stopping early once `until` holds
/// (checked before each frame); returns the frames run. Frames run after a quit too: a test steps the
/// engine itself and looks at what a frame after the quit does.
int StepFrames(int n, float dt = 1.0f / 60.0f, const std::function<bool()>& until = {});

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
    /// Runs n frames of dt seconds each.
    void Frames(int n, float dt = 1.0f / 60.0f) { StepFrames(n, dt); }
};

}  // namespace testing_support
