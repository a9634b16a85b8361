#include "platform/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "SdkFixture.h"
#include "platform/sdk/AppAnalytics.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SocialSdk.h"

using engine::AnalyticsLog;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class AnalyticsLogTest : public sdk_test::SdkTest {};

TEST_F(AnalyticsLogTest, EveryBackEndAppendsOneJsonLinePerCallToTheSharedFile) {
    const auto file = dir / AnalyticsLog::kFileName;
    AnalyticsLog::SetFile(file);
    engine::AppAnalytics::SetUserId(std::nullopt);
    engine::AppAnalytics::LogEvent("Start_Lvl_001_Attempt_1",
                                   {{engine::AppAnalytics::kParameterLevel, std::int64_t{1}}});
    engine::AppAnalytics::LogEvent("Complete_Lvl_001");
    engine::GameAnalytics::Initialize();
    engine::GameAnalytics::NewProgressionEvent(engine::GAProgressionStatus::Fail, "Level_001");
    engine::GameAnalytics::NewDesignEvent("OutOfGas_Level001");
    engine::PublisherSdk::LevelFailed(engine::PublisherLevelType::Regular, 12);
    engine::SocialSdk::ActivateApp();
    engine::SocialSdk::SetAdvertiserTrackingEnabled(true);

    struct Expected {
        const char* backend;
        const char* name;
        json parameters;
    };
    const Expected expected[] = {
        {"app-analytics", "set_user_id", {{"id", nullptr}}},
        {"app-analytics",
         "log_event",
         {{"event", "Start_Lvl_001_Attempt_1"}, {"parameters", {{"level", 1}}}}},
        {"app-analytics", "log_event", {{"event", "Complete_Lvl_001"}, {"parameters", json::object()}}},
        {"game-analytics", "initialize", json::object()},
        {"game-analytics", "progression_event", {{"status", "Fail"}, {"progression01", "Level_001"}}},
        {"game-analytics", "design_event", {{"event", "OutOfGas_Level001"}}},
        {"publisher", "level_failed", {{"type", "regular"}, {"level", 12}, {"custom", ""}}},
        {"social", "activate_app", json::object()},
        {"social", "set_advertiser_tracking_enabled", {{"enabled", true}}},
    };
    const auto lines = Lines(file);
    const auto calls = AnalyticsLog::Calls();
    ASSERT_EQ(lines.size(), std::size(expected));
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const json line = json::parse(lines[i]);
        EXPECT_EQ(line.size(), 4u);
        EXPECT_EQ(line.at("time"), "2026-03-14T15:09:26");
        EXPECT_EQ(line.at("backend"), expected[i].backend);
        EXPECT_EQ(line.at("name"), expected[i].name);
        EXPECT_EQ(line.at("parameters"), expected[i].parameters);
        EXPECT_EQ(calls[i].backend, expected[i].backend);
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(json::parse(calls[i].parameters), expected[i].parameters);
        EXPECT_EQ(calls[i].parameters, line.at("parameters").dump()) << "the text the file holds";
    }
    EXPECT_EQ(AnalyticsLog::Calls("social").size(), 2u);
    EXPECT_EQ(engine::AppAnalytics::UserId(), std::nullopt);
}

TEST_F(AnalyticsLogTest, AFileThatCannotBeWrittenIsReportedOnceAndCallsAreStillKept) {
    AnalyticsLog::SetFile(dir / "no-such-folder" / AnalyticsLog::kFileName);
    for (int i = 0; i < 3; ++i) engine::AppAnalytics::LogEvent("Reload_Lvl_001");
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("no-such-folder"), std::string::npos);
    EXPECT_EQ(AnalyticsLog::Calls().size(), 3u);

    // Naming a file again reports its trouble again; a good file is written from then on.
    AnalyticsLog::SetFile(dir / "no-such-folder" / AnalyticsLog::kFileName);
    engine::AppAnalytics::LogEvent("Reload_Lvl_001");
    EXPECT_EQ(Log().size(), 2u);
    AnalyticsLog::SetFile(dir / AnalyticsLog::kFileName);
    engine::AppAnalytics::LogEvent("Reload_Lvl_001");
    EXPECT_EQ(Lines(dir / AnalyticsLog::kFileName).size(), 1u);
}

TEST_F(AnalyticsLogTest, WhatIsNotARegularFileIsNeverWrittenNorWaitedOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a FIFO nobody reads", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a FIFO someone reads", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/full", p); },
         "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        c.make(file);
        // A reader that never waits either; whatever it could read, the game must not have written.
        const bool reading = std::string_view(c.name) == "a FIFO someone reads";
        const int reader = reading ? open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        log->Clear();
        AnalyticsLog::SetFile(file);
        for (int i = 0; i < 3; ++i) engine::AppAnalytics::LogEvent("Start_Lvl_001_Attempt_1");
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_NE(Log()[0].find("Analytics are not being written"), std::string::npos) << Log()[0];
        EXPECT_NE(Log()[0].find(c.says), std::string::npos) << Log()[0];
        if (reading) {
            char buf[64];
            EXPECT_LE(read(reader, buf, sizeof buf), 0);
            close(reader);
        }
    }
    EXPECT_EQ(AnalyticsLog::Calls().size(), 12u);
}

TEST_F(AnalyticsLogTest, ALineCutShortByAFullDiskLeavesNoHalfLineBehind) {
    const auto file = dir / AnalyticsLog::kFileName;
    AnalyticsLog::SetFile(file);
    engine::GameAnalytics::NewDesignEvent("First");
    const auto whole = fs::file_size(file);
    // The file may grow only a few bytes more: the next line is cut off part way, as on a full disk.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = whole + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::GameAnalytics::NewDesignEvent("Second");
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(fs::file_size(file), whole);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("Analytics are not being written"), std::string::npos) << Log()[0];
    engine::GameAnalytics::NewDesignEvent("Third");
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_TRUE(json::accept(line)) << line;
}

TEST_F(AnalyticsLogTest, TextThatIsNotUtf8IsReplacedRatherThanStoppingTheGame) {
    AnalyticsLog::SetFile(dir / AnalyticsLog::kFileName);
    engine::GameAnalytics::NewDesignEvent("Bad\xff\xfeName");
    const auto lines = Lines(dir / AnalyticsLog::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0]).at("parameters").at("event"), "Bad\xEF\xBF\xBD\xEF\xBF\xBDName");
}

TEST_F(AnalyticsLogTest, TheMemoryRecordBelongsToTheRunAndKeepsTheLatestCalls) {
    for (std::size_t i = 0; i <= AnalyticsLog::kMaxKept; ++i) AnalyticsLog::Record("test", std::to_string(i));
    const auto calls = AnalyticsLog::Calls();
    ASSERT_EQ(calls.size(), AnalyticsLog::kMaxKept);
    EXPECT_EQ(calls.front().name, "1");
    EXPECT_EQ(calls.back().name, std::to_string(AnalyticsLog::kMaxKept));

    engine::Runtime::Reset();
    EXPECT_TRUE(AnalyticsLog::Calls().empty());
}

}  // namespace
