#include <gtest/gtest.h>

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

TEST(LogTest, SwitchSilencesEveryLevel) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Log::Info("one");
    Log::set_enabled(false);
    Log::Info("two");
    Log::Warning("three");
    Log::Error("four");
    Log::set_enabled(true);
    Log::Error("five");
    Log::SetSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "five"}));
}

}  // namespace
