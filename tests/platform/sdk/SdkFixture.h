#pragma once
// A fresh engine, a fixed wall clock, a captured log and a temporary folder for the analytics file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/AnalyticsLog.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace sdk_test {

namespace fs = std::filesystem;

class SdkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tempDir.emplace("brambleton-sdk");
        dir = tempDir->path();
        ASSERT_FALSE(dir.empty());
        engine::SetWallClock([this] { return now; });
        log.emplace();
    }
    void TearDown() override {
        engine::AnalyticsLog::SetFile({});
        engine::SetWallClock({});
        log.reset();
        tempDir.reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> Lines(const fs::path& file) const {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Log() { return log->lines(); }

    std::optional<testing_support::TempDir> tempDir;
    fs::path dir;
    engine::DateTime now = engine::DateTime::FromParts(2026, 3, 14, 15, 9, 26);
    std::optional<testing_support::LogCapture> log;
};

}  // namespace sdk_test
