#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

TEST(DateTimeTest, IsoTextRoundTrips) {
    struct Case {
        DateTime when;
        const char* text;
    };
    const std::vector<Case> cases{
        {DateTime::FromParts(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59"},
        {DateTime::FromParts(1970, 1, 1), "1970-01-01T00:00:00"},
        {DateTime::FromParts(1969, 12, 31, 12), "1969-12-31T12:00:00"},
        {DateTime::FromParts(2026, 12, 26, 8, 5, 3).AddSeconds(0.25), "2026-12-26T08:05:03.250000"},
        {DateTime::FromParts(2000, 3, 1).AddSeconds(-1), "2000-02-29T23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.when.ToIso8601(), c.text);
        DateTime parsed;
        ASSERT_TRUE(DateTime::ParseIso8601(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.when) << c.text;
    }
    DateTime spaced;
    ASSERT_TRUE(DateTime::ParseIso8601("2024-01-02 03:04:05.5", spaced));
    EXPECT_EQ(spaced, DateTime::FromParts(2024, 1, 2, 3, 4, 5).AddSeconds(0.5));
}

TEST(DateTimeTest, RefusesMalformedText) {
    for (const char* text :
         {"", "2024-01-02", "2024-13-01T00:00:00", "2024-01-02T24:00:00", "2024-01-02T00:00:00Z",
          "2024-01-02T00:00:00.", "2024/01/02T00:00:00", "garbage"}) {
        DateTime out = DateTime::FromParts(1999, 1, 1);
        EXPECT_FALSE(DateTime::ParseIso8601(text, out)) << text;
        EXPECT_EQ(out, DateTime::FromParts(1999, 1, 1)) << "left untouched: " << text;
    }
}

TEST(DateTimeTest, SpansAndTheInstalledClock) {
    DateTime a = DateTime::FromParts(2026, 1, 1, 10);
    DateTime b = DateTime::FromParts(2026, 1, 2, 10, 30);
    EXPECT_DOUBLE_EQ(b.TotalSecondsSince(a), 86400.0 + 1800.0);
    EXPECT_DOUBLE_EQ(a.TotalSecondsSince(b), -(86400.0 + 1800.0));
    EXPECT_LT(a, b);
    SetWallClock([b] { return b; });
    EXPECT_EQ(DateTime::Now(), b);
    SetWallClock({});
    EXPECT_GT(DateTime::Now(), DateTime::FromParts(2020, 1, 1));
}

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view m) {
            lines.push_back({level, std::string(m)});
        });
    }
    void TearDown() override {
        Log::set_enabled(true);
        Log::SetSink({});
    }
    std::vector<LogLine> lines;
};

TEST_F(LogTest, OnEveryLineGoesOut) {
    for (int i = 0; i < 2; ++i) {
        Log::Info("info");
        Log::Warning("warning");
        Log::Error("error");
    }
    EXPECT_EQ(lines.size(), 6u);
}

TEST_F(LogTest, OffSilencesOrdinaryLinesAndSaysEachFailureOnce) {
    Log::Info("before");
    Log::set_enabled(false);
    struct Case {
        LogLevel level;
        const char* text;
    };
    const Case written[] = {
        {LogLevel::Info, "loaded"},           {LogLevel::Warning, "cannot write"},
        {LogLevel::Error, "value refused"},   {LogLevel::Warning, "cannot write"},
        {LogLevel::Error, "value refused"},   {LogLevel::Info, "loaded"},
        {LogLevel::Warning, "another thing"}, {LogLevel::Error, "cannot write"},
    };
    for (const Case& c : written) Log::Write(c.level, c.text);
    EXPECT_EQ(lines, (std::vector<LogLine>{{LogLevel::Info, "before"},
                                           {LogLevel::Warning, "cannot write"},
                                           {LogLevel::Error, "value refused"},
                                           {LogLevel::Warning, "another thing"}}));
}

TEST_F(LogTest, SwitchingOrANewSinkForgetsWhatWasSaid) {
    Log::set_enabled(false);
    Log::Warning("once");
    Log::set_enabled(false);
    Log::Warning("once");
    Log::SetSink([this](LogLevel level, std::string_view m) { lines.push_back({level, std::string(m)}); });
    Log::Warning("once");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(LogTest, OffTheDistinctTextsAreCapped) {
    Log::set_enabled(false);
    for (std::size_t i = 0; i < Log::kMostQuietTexts + 10; ++i) Log::Warning("failure " + std::to_string(i));
    ASSERT_EQ(lines.size(), Log::kMostQuietTexts + 1);
    EXPECT_EQ(lines.back().text, "Too many different warnings; the later ones are not shown");
    Log::Error("failure 0");  // said already
    EXPECT_EQ(lines.size(), Log::kMostQuietTexts + 1);
}

}  // namespace
