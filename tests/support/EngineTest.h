#pragma once
// A fresh engine for every test, with frames of a fixed length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace testing_support {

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
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt().Frame(dt);
    }
};



}  // namespace testing_support
