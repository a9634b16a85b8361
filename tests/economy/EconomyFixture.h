#pragma once
// A fresh engine, in-memory stores, a fresh remote-configuration client and a fixed wall clock per test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "economy/FirebaseManager.h"
#include "economy/LevelStats.h"
#include "platform/core/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace economy_test {

namespace fs = std::filesystem;

class EconomyTest : public testing_support::EngineTest {
public:
    void CountFetchComplete() { ++fetchComplete; }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::Close();
        engine::RemoteConfig::DefaultInstance().Reset();
        FirebaseManager::ResetState();
        LevelStats::Reset();
        tempDir.emplace("brambleton-economy");
        dir = tempDir->path();
        ASSERT_FALSE(dir.empty());
        engine::SetWallClock([this] {
            std::lock_guard lock(mutex);
            return now;
        });
        log.emplace();
    }
    void TearDown() override {
        FirebaseManager::ResetState();
        engine::RemoteConfig::DefaultInstance().Reset();
        engine::Storage::Close();
        engine::SetWallClock({});
        log.reset();
        tempDir.reset();
        EngineTest::TearDown();
    }

    /// Publishes the remote values (a JSON text) and names the file to the client.
    void Publish(const std::string& json) {
        fs::path file = dir / "remote.json";
        std::ofstream(file, std::ios::trunc) << json;
        engine::RemoteConfig::DefaultInstance().SetSourceFile(file);
    }
    void AdvanceClock(double seconds) {
        std::lock_guard lock(mutex);
        now = now.AddSeconds(seconds);
    }
    /// Runs frames until the condition holds (bounded; worker hand-overs need a moment of real time).
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    /// Start-up as the loading scene does it: initialise, then the start-up fetch with SetMaxValues.
    void StartUp() {
        fetchComplete = 0;
        Managers::EventManager::Instance()
            ->ONRemoteConfigFetchComplete.Subscribe<&EconomyTest::CountFetchComplete>(this);
        FirebaseManager::Initialize([](engine::DependencyStatus) {
            FirebaseManager::RemoteConfigActivateFetched(&FirebaseManager::SetMaxValues, false);
            FirebaseManager::SetUserId(std::nullopt);
        });
        ASSERT_TRUE(FramesUntil([this] { return fetchComplete > 0; }));
    }
    std::vector<std::string> Log() { return log->lines(); }
    void ClearLog() { log->Clear(); }

    std::optional<testing_support::TempDir> tempDir;
    fs::path dir;
    std::mutex mutex;  // the wall clock's
    engine::DateTime now = engine::DateTime::FromParts(2026, 12, 26, 9, 0, 0);
    std::optional<testing_support::LogCapture> log;
    int fetchComplete = 0;
};

}  // namespace economy_test
