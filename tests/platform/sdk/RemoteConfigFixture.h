#pragma once
// A fresh remote-configuration client per test, a folder for its published file, a fixed wall clock and
// the log captured (from any thread).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace rc_test {

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline constexpr auto kWait = 10s;  // generous bound for a worker hand-over; never a speed check

class RemoteConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rc().Reset();
        tempDir.emplace("brambleton-rc");
        dir = tempDir->path();
        ASSERT_FALSE(dir.empty());
        file = dir / "remote.json";
        log.emplace();
        SetWallClock([this] { return now; });
    }
    void TearDown() override {
        rc().Reset();
        SetWallClock({});
        log.reset();
        tempDir.reset();
        EngineTest::TearDown();
    }
    static RemoteConfig& rc() { return RemoteConfig::DefaultInstance(); }
    // Written aside and renamed into place, as a publisher would, so the client's thread never reads half a
    // file.
    void Publish(const std::string& json) {
        auto staged = file;
        staged += ".staged";
        std::ofstream(staged, std::ios::trunc) << json;
        std::filesystem::rename(staged, file);
        rc().SetSourceFile(file);
    }
    template <class T>
    static SdkTask<T> Done(SdkTask<T> t) {
        EXPECT_TRUE(t.Wait(kWait));
        return t;
    }
    void Defaults() {
        Done(rc().SetDefaultsAsync({{"Starting_Coin", std::int64_t{20}}, {"DistanceReward", 25.0}}));
    }
    std::vector<std::string> Log() { return log->lines(); }

    std::optional<testing_support::TempDir> tempDir;
    fs::path dir, file;
    DateTime now = DateTime::FromParts(2026, 12, 26, 9, 0, 0);
    std::optional<testing_support::LogCapture> log;
};

}  // namespace rc_test
