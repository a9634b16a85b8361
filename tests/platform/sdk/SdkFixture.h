#pragma once
// A fresh engine, a fixed wall clock, a captured log and a temporary folder for the analytics file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/AnalyticsLog.h"
#include "tests/support/EngineTest.h"

namespace sdk_test {

namespace fs = std::filesystem;

class SdkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "brambleton-sdk-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::SetWallClock([this] { return now; });
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(mutex);
            log.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::AnalyticsLog::SetFile({});
        engine::SetWallClock({});
        engine::Log::SetSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }
    std::vector<std::string> Lines(const fs::path& file) const {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Log() {
        std::lock_guard lock(mutex);
        return log;
    }

    fs::path dir;
    engine::DateTime now = engine::DateTime::FromParts(2026, 3, 14, 15, 9, 26);
    std::mutex mutex;
    std::vector<std::string> log;
};

}  // namespace sdk_test
