#include "platform/sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include "RemoteConfigFixture.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/sdk/SdkApp.h"
#include "platform/tasks/Dispatcher.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace std::chrono_literals;
using rc_test::kWait;
using rc_test::RemoteConfigTest;
namespace fs = std::filesystem;

namespace {

TEST(ConfigValueTest, ReadsAsA64BitInteger) {
    struct Case {
        ConfigValue::Data data;
        std::int64_t expected;
    };
    const Case cases[] = {
        {std::int64_t{20}, 20},
        {25.0, 25},
        {25.9, 25},
        {-2.5, -2},
        {1e30, std::numeric_limits<std::int64_t>::max()},
        {std::int64_t{4294967321}, 4294967321},
        {true, 1},
        {std::string("175"), 175},
        {std::string("12.0"), 12},
        {std::string("x"), 0},
        {std::monostate{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigValue(c.data, ValueSource::RemoteValue).LongValue(), c.expected);
}

TEST_F(RemoteConfigTest, WithoutAPublishedFileFetchesFailAndDefaultsApply) {
    Defaults();
    auto fetch = Done(rc().FetchAndActivateAsync());
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc().Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 20);
    EXPECT_EQ(rc().GetValue("DistanceReward").LongValue(), 25);
    EXPECT_EQ(rc().GetValue("DistanceReward").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(rc().GetValue("Unknown").Source(), ValueSource::StaticValue);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RemoteConfigTest, PublishedNumbersBecomeCurrentOnActivation) {
    Defaults();
    Publish(R"({"Starting_Coin": 35, "ZombieReward": 12.0, "Big": 4294967321})");
    auto fetch = Done(rc().FetchAndActivateAsync());
    EXPECT_FALSE(fetch.IsFaulted()) << fetch.Error();
    EXPECT_TRUE(fetch.Result());
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 35);
    EXPECT_EQ(rc().GetValue("Starting_Coin").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(rc().GetValue("ZombieReward").LongValue(), 12);
    EXPECT_EQ(rc().GetValue("Big").LongValue(), 4294967321);
    EXPECT_EQ(rc().GetValue("DistanceReward").LongValue(), 25);  // not published: the default
    EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(rc().Info().fetchTime, now);
}

TEST_F(RemoteConfigTest, AKeyThatIsNotANumberKeepsItsDefault) {
    Defaults();
    Publish(R"({"Starting_Coin": "lots", "DistanceReward": 40})");
    auto fetch = Done(rc().FetchAndActivateAsync());
    EXPECT_FALSE(fetch.IsFaulted());
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 20);
    EXPECT_EQ(rc().GetValue("DistanceReward").LongValue(), 40);
    auto lines = Log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Starting_Coin\""), std::string::npos) << lines[0];
}

TEST_F(RemoteConfigTest, AFileThatIsNotJsonIsAFailedFetchAndTheValuesStay) {
    Defaults();
    for (const char* bad : {"{\"Starting_Coin\": 35,", "[1, 2]", "not json at all"}) {
        rc().Reset();
        log->Clear();
        Defaults();
        Publish(bad);
        auto fetch = Done(rc().FetchAndActivateAsync());
        EXPECT_TRUE(fetch.IsFaulted()) << bad;
        EXPECT_EQ(rc().Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 20);
        auto lines = Log();
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find(file.string()), std::string::npos);
    }
}

TEST_F(RemoteConfigTest, FetchesWithinTheMinimumIntervalAreThrottled) {
    Done(rc().SetConfigSettingsAsync({0, 5000}));
    Defaults();
    Done(rc().FetchAndActivateAsync());  // no file: fails, but counts as an attempt
    now = now.AddSeconds(2);
    auto throttled = Done(rc().FetchAsync(6h));
    EXPECT_TRUE(throttled.IsFaulted());
    ConfigInfo info = rc().Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, now.AddSeconds(3));
    now = now.AddSeconds(3);
    Publish(R"({"Starting_Coin": 50})");
    EXPECT_FALSE(Done(rc().FetchAsync(6h)).IsFaulted());
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 20) << "fetched, not yet activated";
    EXPECT_TRUE(Done(rc().ActivateAsync()).Result());
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 50);
    EXPECT_FALSE(Done(rc().ActivateAsync()).Result()) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, FreshValuesAreNotFetchedAgainWithinTheCacheExpiration) {
    Done(rc().SetConfigSettingsAsync({0, 5000}));
    Publish(R"({"Starting_Coin": 30})");
    Done(rc().FetchAndActivateAsync());
    const DateTime fetchedAt = now;
    Publish(R"({"Starting_Coin": 31})");
    now = now.AddSeconds(5 * 3600);
    EXPECT_FALSE(Done(rc().FetchAsync(6h)).IsFaulted());
    EXPECT_EQ(rc().Info().fetchTime, fetchedAt);
    EXPECT_FALSE(Done(rc().ActivateAsync()).Result());
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 30);
    now = now.AddSeconds(3600);
    Done(rc().FetchAsync(6h));
    Done(rc().ActivateAsync());
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 31);
}

TEST_F(RemoteConfigTest, ASignalledUpdateReachesTheListenerOnTheClientsThread) {
    Publish(R"({"ZombieReward": 5, "CostMultiplier": 175})");
    Done(rc().FetchAndActivateAsync());
    struct Heard {
        std::mutex m;
        std::condition_variable cv;
        std::vector<ConfigUpdateEventArgs> events;
        std::vector<std::thread::id> threads;
    } heard;
    rc().AddOnConfigUpdateListener([&](RemoteConfig&, const ConfigUpdateEventArgs& args) {
        std::lock_guard lock(heard.m);
        heard.events.push_back(args);
        heard.threads.push_back(std::this_thread::get_id());
        heard.cv.notify_all();
    });
    auto waitFor = [&](std::size_t n) {
        std::unique_lock lock(heard.m);
        return heard.cv.wait_for(lock, kWait, [&] { return heard.events.size() >= n; });
    };

    rc().SignalUpdate();  // nothing changed: nothing to hear
    Publish(R"({"ZombieReward": 12, "CostMultiplier": 175})");
    rc().SignalUpdate();
    ASSERT_TRUE(waitFor(1));
    {
        std::lock_guard lock(heard.m);
        ASSERT_EQ(heard.events.size(), 1u);
        EXPECT_EQ(heard.events[0].error, RemoteConfigError::None);
        EXPECT_EQ(heard.events[0].updatedKeys, std::vector<std::string>{"ZombieReward"});
        EXPECT_NE(heard.threads[0], std::this_thread::get_id());
    }
    EXPECT_EQ(rc().GetValue("ZombieReward").LongValue(), 5) << "an update is fetched, not yet active";
    Done(rc().ActivateAsync());
    EXPECT_EQ(rc().GetValue("ZombieReward").LongValue(), 12);

    Publish("{broken");
    rc().SignalUpdate();
    ASSERT_TRUE(waitFor(2));
    std::lock_guard lock(heard.m);
    EXPECT_EQ(heard.events[1].error, RemoteConfigError::ConfigUpdateMessageInvalid);
    EXPECT_EQ(rc().GetValue("ZombieReward").LongValue(), 12);
}

TEST_F(RemoteConfigTest, TheProcessSignalAlsoSignalsAnUpdate) {
    Publish(R"({"ZombieReward": 5})");
    Done(rc().FetchAndActivateAsync());
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> keys;
    rc().AddOnConfigUpdateListener([&](RemoteConfig&, const ConfigUpdateEventArgs& args) {
        std::lock_guard lock(m);
        keys = args.updatedKeys;
        cv.notify_all();
    });
    RemoteConfig::ListenForUpdateSignal(SIGUSR1);
    Publish(R"({"ZombieReward": 7})");
    std::raise(SIGUSR1);
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, kWait, [&] { return !keys.empty(); }));
    EXPECT_EQ(keys, std::vector<std::string>{"ZombieReward"});
    std::signal(SIGUSR1, SIG_DFL);
}

TEST_F(RemoteConfigTest, MainThreadContinuationsRunInTheFrameLoopNeverInPlace) {
    MainThreadDispatcher::Attach();
    auto check = Done(SdkApp::CheckAndFixDependenciesAsync());
    EXPECT_EQ(check.Result(), DependencyStatus::Available);
    std::thread::id ranOn;
    bool ran = false;
    check.ContinueWithOnMainThread([&](const SdkTask<DependencyStatus>&) {
        ran = true;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(ran) << "completed already, yet handed over, not called here";
    Frames(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // A continuation attached before completion runs on the completing thread; one attached after runs
    // in place. Neither may ever run on the main thread later, and some must run on a worker.
    std::atomic<int> offMain{0}, lateOnMain{0};
    for (int i = 0; i < 200 && offMain == 0; ++i) {
        std::atomic<bool> attaching{true};
        auto defaults = rc().SetDefaultsAsync({});
        defaults.ContinueWith([&](const SdkTask<>&) {
            if (!MainThreadDispatcher::IsMainThread())
                ++offMain;
            else if (!attaching)
                ++lateOnMain;
        });
        attaching = false;
        ASSERT_TRUE(defaults.Wait(kWait));
        rc().Reset();  // waits until the continuation has run
    }
    EXPECT_GT(offMain, 0) << "requests complete on a worker thread";
    EXPECT_EQ(lateOnMain, 0);
}

}  // namespace
