#include "platform/sdk/LocalNotifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/detail/DesktopNotifier.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kHour = 3600.0;

class LocalNotificationsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tempDir.emplace("brambleton-notify");
        dir = tempDir->path();
        ASSERT_FALSE(dir.empty());
        file = dir / LocalNotifications::kFileName;
        SetWallClock([this] { return now; });
        LocalNotifications::SetPresenter([this](const LocalNotification& n, const NotificationChannel& c) {
            shown.push_back(c.id + ": " + n.title);
        });
        ASSERT_TRUE(LocalNotifications::Open(file));
    }
    void TearDown() override {
        LocalNotifications::Close();
        LocalNotifications::SetPresenter({});
        SetWallClock({});
        tempDir.reset();
        EngineTest::TearDown();
    }
    LocalNotification Make(const char* title, double inHours, double repeatHours = 0) const {
        LocalNotification n;
        n.title = title;
        n.text = "text";
        n.fireTime = now.AddSeconds(inHours * kHour);
        n.repeatIntervalSeconds = repeatHours * kHour;
        return n;
    }
    nlohmann::json File() const {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    static void Register(const char* id = "game_channel") {
        LocalNotifications::RegisterNotificationChannel(
            {id, "game Channel", "game notifications", Importance::Default});
    }

    std::optional<testing_support::TempDir> tempDir;
    fs::path dir, file;
    DateTime now = DateTime::FromParts(2024, 5, 1, 20, 0, 0);
    std::vector<std::string> shown;
};

TEST_F(LocalNotificationsTest, TheScheduleLivesInAReadableFileAndSurvivesAReopen) {
    Register();
    const int id = LocalNotifications::SendNotification(Make("Brambleton", 12, 12), "game_channel");
    EXPECT_GT(id, 0);
    const nlohmann::json doc = File();
    EXPECT_EQ(doc["channels"][0]["id"], "game_channel");
    EXPECT_EQ(doc["channels"][0]["importance"], 3);
    EXPECT_EQ(doc["notifications"][0]["fireTime"], "2024-05-02T08:00:00");
    EXPECT_EQ(doc["notifications"][0]["repeatIntervalSeconds"], 12 * kHour);
    EXPECT_EQ(doc["notifications"][0]["status"], "scheduled");

    LocalNotifications::Close();
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Unknown);
    ASSERT_TRUE(LocalNotifications::Open(file));
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    EXPECT_GT(LocalNotifications::SendNotification(Make("Next", 1), "game_channel"), id);  // ids never repeat
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownOnceOrMovedToTheirNextTime) {
    Register();
    const int repeating = LocalNotifications::SendNotification(Make("Repeating", 12, 12), "game_channel");
    const int once = LocalNotifications::SendNotification(Make("Once", 1), "game_channel");
    EXPECT_EQ(LocalNotifications::SendNotification(Make("Nowhere", 1), "no_channel"), 0);
    LocalNotifications::DeliverDue();
    EXPECT_TRUE(shown.empty());

    now = now.AddSeconds(37 * kHour);  // closed for three repeats: one showing, then the next slot
    LocalNotifications::DeliverDue();
    EXPECT_EQ(shown, (std::vector<std::string>{"game_channel: Repeating", "game_channel: Once"}));
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(repeating), NotificationStatus::Scheduled);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(once), NotificationStatus::Delivered);
    EXPECT_EQ(File()["notifications"][0]["fireTime"], "2024-05-03T20:00:00");
    LocalNotifications::DeliverDue();
    EXPECT_EQ(shown.size(), 2u);

    LocalNotifications::CancelAllDisplayedNotifications();
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(once), NotificationStatus::Unknown);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(repeating), NotificationStatus::Scheduled);
    LocalNotifications::CancelNotification(repeating);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(repeating), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationsTest, OneAlreadyDueIsShownAsItIsSentAndAnUpdateKeepsItsId) {
    Register();
    const int late = LocalNotifications::SendNotification(Make("Late", -1), "game_channel");
    EXPECT_EQ(shown, std::vector<std::string>{"game_channel: Late"});
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(late), NotificationStatus::Delivered);

    const int id = LocalNotifications::SendNotification(Make("Old", 5), "game_channel");
    LocalNotifications::UpdateScheduledNotification(id, Make("New", 2), "game_channel");
    now = now.AddSeconds(3 * kHour);
    LocalNotifications::DeliverDue();
    EXPECT_EQ(shown.back(), "game_channel: New");
}

TEST_F(LocalNotificationsTest, TheFrameLoopShowsWhatFallsDueWhileTheGameRuns) {
    Register();
    LocalNotifications::SendNotification(Make("Soon", 0.5), "game_channel");
    Frames(2);
    now = now.AddSeconds(kHour);
    Frames(70);  // over a second of real time
    EXPECT_EQ(shown, std::vector<std::string>{"game_channel: Soon"});
}

TEST_F(LocalNotificationsTest, ALaterLaunchThatSendsNothingStillShowsWhatItReadWhenDue) {
    Register();
    LocalNotifications::SendNotification(Make("Reminder", 12, 12), "game_channel");
    LocalNotifications::Close();
    engine::Runtime::Reset();  // the next launch: a new frame loop, the schedule read back from the file
    ASSERT_TRUE(LocalNotifications::Open(file));
    now = now.AddSeconds(13 * kHour);
    Frames(70);
    EXPECT_EQ(shown, std::vector<std::string>{"game_channel: Reminder"});
}

// ---- what may stand where the schedule is kept ----

/// One notification as the file holds it: the good fields, with `field` replaced by `raw` ("*": the whole
/// entry is `raw`).
std::string EntryText(int id, const char* title, const char* fireTime, const std::string& field = {},
                      const std::string& raw = {}) {
    if (field == "*") return raw;
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"id", std::to_string(id)},
        {"channel", "\"game_channel\""},
        {"title", "\"" + std::string(title) + "\""},
        {"text", "\"text\""},
        {"smallIcon", "\"s\""},
        {"largeIcon", "\"l\""},
        {"fireTime", "\"" + std::string(fireTime) + "\""},
        {"repeatIntervalSeconds", "43200.0"},
        {"status", "\"scheduled\""},
    };
    std::string out = "{";
    for (const auto& [name, value] : fields)
        out += (out.size() > 1 ? ", \"" : "\"") + name + "\": " + (name == field ? raw : value);
    if (!field.empty() &&
        std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; }))
        out += ", \"" + field + "\": " + raw;
    return out + "}";
}

std::string ScheduleText(const std::vector<std::string>& entries, const std::string& nextId = "3",
                         const std::string& channels =
                             R"({"id": "game_channel", "name": "n", "description": "d", "importance": 3})") {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",\n") + e;
    return "{\"channels\": [" + channels + "], \"nextId\": " + nextId + ",\n\"notifications\": [" + list +
           "], \"version\": 1}\n";
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Beside(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct InItsPlace {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;  // in the one log line
};

void PrintTo(const InItsPlace& c, std::ostream* os) {
    *os << c.name;
}

const std::string kOneGood = ScheduleText({EntryText(1, "Reminder", "2024-05-02T08:00:00")});

const InItsPlace kUnusable[] = {
    {"Garbage", [](const fs::path& p) { WriteBytes(p, "{ not json"); }, "it is not valid JSON"},
    {"AFolder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "it is a folder"},
    {"AFifoNobodyWrites", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
     "it is not a regular file"},
    {"ALinkToADevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "it is not a regular file"},
    {"LargerThanTheLimit",
     [](const fs::path& p) { WriteBytes(p, kOneGood + std::string(LocalNotifications::kMaxFileBytes, ' ')); },
     "it is larger than 1024 KiB"},
    {"ANulByteAfterTheSchedule",
     [](const fs::path& p) { WriteBytes(p, kOneGood + std::string(1, '\0') + "{"); }, "it holds a NUL byte"},
    {"Nested100000Deep",
     [](const fs::path& p) { WriteBytes(p, std::string(100000, '[') + std::string(100000, ']')); },
     "nested deeper than 32 levels"},
    {"AnArray", [](const fs::path& p) { WriteBytes(p, "[]"); }, "not an object with the lists"},
    {"NoNotificationList", [](const fs::path& p) { WriteBytes(p, R"({"channels": []})"); },
     "not an object with the lists"},
};

class UnusableScheduleTest : public LocalNotificationsTest,
                             public ::testing::WithParamInterface<InItsPlace> {};

TEST_P(UnusableScheduleTest, IsMovedAsideUnderItsOwnNameAndTheScheduleStartsEmpty) {
    LocalNotifications::Close();
    fs::remove(file);
    GetParam().make(file);
    testing_support::LogCapture log;
    EXPECT_TRUE(LocalNotifications::Open(file));
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(1), NotificationStatus::Unknown);
    EXPECT_EQ(File()["notifications"].size(), 0u);
    EXPECT_EQ(Beside(dir), (std::vector<std::string>{"notifications.json",
                                                     "notifications.json.unreadable-20240501-200000"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(GetParam().says), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("notifications.json.unreadable-20240501-200000"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableScheduleTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalNotificationsTest, EveryUnreadableFileMovedAsideIsKeptBesideTheOthers) {
    for (const char* text : {"first", "second", "third"}) {
        LocalNotifications::Close();
        WriteBytes(file, text);
        EXPECT_TRUE(LocalNotifications::Open(file));
    }
    EXPECT_EQ(ReadBytes(dir / "notifications.json.unreadable-20240501-200000"), "first");
    EXPECT_EQ(ReadBytes(dir / "notifications.json.unreadable-20240501-200000-2"), "second");
    EXPECT_EQ(ReadBytes(dir / "notifications.json.unreadable-20240501-200000-3"), "third");
}

struct BadValue {
    const char* name;
    std::string field;  // of the second notification, or "nextId"
    std::string raw;
    const char* says;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

const BadValue kBadValues[] = {
    {"RepeatOf1e308", "repeatIntervalSeconds", "1e308", "repeatIntervalSeconds is not 0 or between"},
    {"RepeatOf1eMinus300", "repeatIntervalSeconds", "1e-300", "repeatIntervalSeconds is not 0 or between"},
    {"RepeatOfTheSmallestDouble", "repeatIntervalSeconds", "5e-324", "repeatIntervalSeconds is not 0 or"},
    {"RepeatOf1eMinus7", "repeatIntervalSeconds", "1e-7", "repeatIntervalSeconds is not 0 or between"},
    {"RepeatJustUnderAMinute", "repeatIntervalSeconds", "59.9", "repeatIntervalSeconds is not 0 or"},
    {"RepeatNegative", "repeatIntervalSeconds", "-5", "repeatIntervalSeconds is not 0 or between"},
    {"RepeatBeyondADouble", "repeatIntervalSeconds", "1e999", "repeatIntervalSeconds is not 0 or between"},
    {"RepeatBeyondAHundredYears", "repeatIntervalSeconds", "3.2e9", "repeatIntervalSeconds is not 0 or"},
    {"RepeatAsText", "repeatIntervalSeconds", "\"12h\"", "repeatIntervalSeconds is missing or not a number"},
    {"FireInYear1", "fireTime", "\"0001-01-01T00:00:00\"", "fireTime is not within the years 1970 to 9999"},
    {"FireBefore1970", "fireTime", "\"1969-12-31T23:59:59\"",
     "fireTime is not within the years 1970 to 9999"},
    {"FireInYear10000", "fireTime", "\"10000-01-01T00:00:00\"", "fireTime is not within the years"},
    {"FireInYearMinus290258", "fireTime", "\"-290258-12-22T19:59:05.224192\"", "fireTime is not within"},
    {"FireOnFebruary30", "fireTime", "\"2024-02-30T08:00:00\"", "fireTime is not within the years"},
    {"FireAsANumber", "fireTime", "5", "fireTime is not within the years"},
    {"LastShownIn1900", "lastShown", "\"1900-01-01T00:00:00\"", "lastShown is not a time within the years"},
    {"IdBeyondAnInt", "id", "2147483648", "id is not a whole number from 1 to 2147483647"},
    {"IdZero", "id", "0", "id is not a whole number from 1 to 2147483647"},
    {"IdNegative", "id", "-1", "id is not a whole number from 1 to 2147483647"},
    {"IdReal", "id", "1.5", "id is not a whole number from 1 to 2147483647"},
    {"Id1e300", "id", "1e300", "id is not a whole number from 1 to 2147483647"},
    {"IdTwice", "id", "1", "notification 1 (2 in the list): its id is used by an earlier one"},
    {"UnknownStatus", "status", "\"gone\"", "status is not \"scheduled\" or \"delivered\""},
    {"TitleNull", "title", "null", "title, text, smallIcon or largeIcon is missing or not text"},
    {"NotAnObject", "*", "42", "notification 2 in the list: it is not an object"},
    {"NextIdBeyondTheIds", "nextId", "2147483649", "its nextId is not a whole number from 1 to 2147483648"},
    {"NextIdReal", "nextId", "2.5", "its nextId is not a whole number from 1 to 2147483648"},
};

class BadValueTest : public LocalNotificationsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadValueTest, IsRefusedWithOneLineAndTheRestOfTheFileIsKept) {
    const BadValue& c = GetParam();
    LocalNotifications::Close();
    const bool counter = c.field == "nextId";
    // The second one fell due an hour before the launch, so a repeat that never moves it on would show it
    // at every check.
    const std::string text =
        ScheduleText({EntryText(1, "Reminder", "2024-05-02T08:00:00"),
                      counter ? EntryText(2, "Second", "2024-05-01T19:00:00")
                              : EntryText(2, "Bad", "2024-05-01T19:00:00", c.field, c.raw)},
                     counter ? c.raw : "3");
    WriteBytes(file, text);
    testing_support::LogCapture log;
    EXPECT_TRUE(LocalNotifications::Open(file));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("notifications.json.refused-20240501-200000"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "notifications.json.refused-20240501-200000"), text);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(1), NotificationStatus::Scheduled);
    const std::size_t kept = counter ? 2u : 1u;
    EXPECT_EQ(File()["notifications"].size(), kept);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(2),
              counter ? NotificationStatus::Scheduled : NotificationStatus::Unknown);
    for (int i = 0; i < 5; ++i) {
        now = now.AddSeconds(1);
        LocalNotifications::DeliverDue();
    }
    EXPECT_EQ(shown.size(), counter ? 1u : 0u);

    // What was written is read back as it is: no line, nothing more moved aside.
    LocalNotifications::Close();
    log.Clear();
    EXPECT_TRUE(LocalNotifications::Open(file));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_EQ(File()["notifications"].size(), kept);
    EXPECT_EQ(Beside(dir).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadValueTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalNotificationsTest, AChannelWithABadImportanceIsLeftOutAndItsNotificationsKept) {
    LocalNotifications::Close();
    WriteBytes(file, ScheduleText({EntryText(1, "Reminder", "2024-05-02T08:00:00")}, "2",
                                  R"({"id": "game_channel", "name": "n", "description": "d", "importance": 3},
                                     {"id": "loud", "name": "n", "description": "d", "importance": 7})"));
    testing_support::LogCapture log;
    EXPECT_TRUE(LocalNotifications::Open(file));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("channel 2 in the list"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(File()["channels"].size(), 1u);
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(1), NotificationStatus::Scheduled);
}

struct BesideIt {
    const char* name;
    std::function<void(const fs::path& tmp, const fs::path& outside)> make;
    bool saved;
};

TEST_F(LocalNotificationsTest, WhatStandsAtTheTemporaryNameIsReplacedNeverFollowed) {
    const BesideIt cases[] = {
        {"a link to a file outside",
         [](const fs::path& tmp, const fs::path& outside) { fs::create_symlink(outside, tmp); }, true},
        {"a dangling link",
         [](const fs::path& tmp, const fs::path& outside) {
             fs::create_symlink(outside.string() + ".none", tmp);
         },
         true},
        {"a FIFO", [](const fs::path& tmp, const fs::path&) { ASSERT_EQ(mkfifo(tmp.c_str(), 0600), 0); },
         true},
        {"a file a crash left", [](const fs::path& tmp, const fs::path&) { WriteBytes(tmp, "half"); }, true},
        {"an empty folder", [](const fs::path& tmp, const fs::path&) { fs::create_directory(tmp); }, true},
        {"a folder with a file in it",
         [](const fs::path& tmp, const fs::path&) { fs::create_directories(tmp / "inside"); }, false},
    };
    testing_support::TempDir elsewhere("brambleton-outside");
    const fs::path outside = elsewhere.path() / "precious.txt";
    const fs::path tmp = file.string() + ".tmp";
    for (const BesideIt& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotifications::Close();
        fs::remove(file);
        WriteBytes(outside, "precious");
        c.make(tmp, outside);
        testing_support::LogCapture log;
        EXPECT_EQ(LocalNotifications::Open(file), c.saved);
        Register();
        EXPECT_EQ(ReadBytes(outside), "precious");
        EXPECT_FALSE(fs::exists(outside.string() + ".none"));
        EXPECT_EQ(Beside(elsewhere.path()), std::vector<std::string>{"precious.txt"});
        if (c.saved) {
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
            EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_EQ(File()["channels"].size(), 1u);
        } else {
            EXPECT_EQ(log.lines().size(), 1u);  // once, though every change tried again
            EXPECT_FALSE(fs::exists(file));
        }
        fs::remove_all(tmp);
    }
}

TEST_F(LocalNotificationsTest, ALinkInItsPlaceIsReadThenReplacedNotWrittenThrough) {
    testing_support::TempDir elsewhere("brambleton-outside");
    const fs::path outside = elsewhere.path() / "schedule.json";
    const std::string text = ScheduleText({EntryText(5, "Reminder", "2024-05-02T08:00:00")}, "6");
    WriteBytes(outside, text);
    LocalNotifications::Close();
    fs::remove(file);
    fs::create_symlink(outside, file);
    EXPECT_TRUE(LocalNotifications::Open(file));
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(5), NotificationStatus::Scheduled);
    Register();
    EXPECT_EQ(ReadBytes(outside), text);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(File()["notifications"][0]["id"], 5);

    // A link to nowhere counts as no file: the schedule starts empty and nothing is made at its target.
    LocalNotifications::Close();
    fs::remove(file);
    fs::create_symlink(elsewhere.path() / "nowhere.json", file);
    testing_support::LogCapture log;
    EXPECT_TRUE(LocalNotifications::Open(file));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(elsewhere.path() / "nowhere.json"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

TEST_F(LocalNotificationsTest, IdsAtTheTopOfTheRangeNeverWrapAndNeverRepeatOneInUse) {
    LocalNotifications::Close();
    WriteBytes(file, ScheduleText({EntryText(2147483647, "Top", "2024-05-02T08:00:00"),
                                   EntryText(1, "One", "2024-05-02T08:00:00")},
                                  "2147483647"));
    ASSERT_TRUE(LocalNotifications::Open(file));
    const int a = LocalNotifications::SendNotification(Make("A", 12), "game_channel");
    const int b = LocalNotifications::SendNotification(Make("B", 12), "game_channel");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, 2147483647);
    EXPECT_NE(a, 1);
    EXPECT_NE(b, a);
    EXPECT_NE(b, 2147483647);
    EXPECT_NE(b, 1);
    EXPECT_EQ(File()["nextId"], 2147483648LL);

    LocalNotifications::Close();
    testing_support::LogCapture log;
    ASSERT_TRUE(LocalNotifications::Open(file));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    for (int id : {a, b, 1, 2147483647})
        EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled)
            << id;
}

TEST_F(LocalNotificationsTest, ARepeatLongOverdueIsShownOnceAndItsNextTimeCanBeReadBack) {
    struct Case {
        const char* fire;
        double every;
        DateTime now;
        NotificationStatus after;
        const char* nextFire;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00", 60, DateTime::FromParts(2024, 5, 1, 20, 0, 0).AddSeconds(0.5),
         NotificationStatus::Scheduled, "2024-05-01T20:01:00"},
        {"2024-05-01T19:59:59.999999", LocalNotifications::kMinRepeatSeconds,
         DateTime::FromParts(2024, 5, 1, 20, 0, 0), NotificationStatus::Scheduled,
         "2024-05-01T20:00:59.999999"},
        // The next time would be past the last year the file can hold: this showing is the last.
        {"9990-01-01T00:00:00", LocalNotifications::kMaxRepeatSeconds, DateTime::FromParts(9995, 1, 1),
         NotificationStatus::Delivered, "9990-01-01T00:00:00"},
        {"9999-12-31T23:58:30", 60, DateTime::FromParts(9999, 12, 31, 23, 59, 45),
         NotificationStatus::Delivered, "9999-12-31T23:58:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fire);
        LocalNotifications::Close();
        shown.clear();
        now = c.now;
        std::ostringstream every;
        every << std::setprecision(17) << c.every;
        WriteBytes(file,
                   ScheduleText({EntryText(1, "Late", c.fire, "repeatIntervalSeconds", every.str())}, "2"));
        testing_support::LogCapture log;
        ASSERT_TRUE(LocalNotifications::Open(file));
        ASSERT_TRUE(log.lines().empty()) << log.lines()[0];
        for (int i = 0; i < 3; ++i) LocalNotifications::DeliverDue();
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(1), c.after);
        EXPECT_EQ(File()["notifications"][0]["fireTime"], c.nextFire);
        LocalNotifications::Close();
        ASSERT_TRUE(LocalNotifications::Open(file));
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(1), c.after);
    }
}

TEST_F(LocalNotificationsTest, ANotificationOutsideTheLimitsIsNeitherSentNorUpdated) {
    struct Case {
        const char* name;
        DateTime fire;
        double every;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"a repeat of 1e-7 s", now, 1e-7},
        {"a repeat of 30 s", now, 30},
        {"a repeat of 1e308 s", now, 1e308},
        {"a negative repeat", now, -1},
        {"an endless repeat", now, inf},
        {"a repeat that is not a number", now, std::nan("")},
        {"a time in 1960", DateTime::FromParts(1960, 1, 1), 0},
        {"a time in 10000", DateTime::FromParts(10000, 1, 1), 0},
    };
    Register();
    const int kept = LocalNotifications::SendNotification(Make("Kept", 5), "game_channel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotification n = Make("Bad", 0);
        n.fireTime = c.fire;
        n.repeatIntervalSeconds = c.every;
        testing_support::LogCapture log;
        EXPECT_EQ(LocalNotifications::SendNotification(n, "game_channel"), 0);
        LocalNotifications::UpdateScheduledNotification(kept, n, "game_channel");
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(File()["notifications"].size(), 1u);
        EXPECT_EQ(File()["notifications"][0]["title"], "Kept");
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(LocalNotificationsTest, TextThatIsNotUtf8IsWrittenSoThatTheFileReadsBack) {
    Register();
    LocalNotification n = Make("Bad\xff\xfe title", 5);
    n.text = "cut\xe2\x82";
    const int id = LocalNotifications::SendNotification(n, "game_channel");
    LocalNotifications::Close();
    testing_support::LogCapture log;
    ASSERT_TRUE(LocalNotifications::Open(file));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    EXPECT_EQ(File()["notifications"][0]["title"], "Bad\xEF\xBF\xBD\xEF\xBF\xBD title");
}

TEST_F(LocalNotificationsTest, AFileThatCannotBeWrittenLeavesTheScheduleInMemory) {
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    testing_support::LogCapture log;
    EXPECT_FALSE(LocalNotifications::Open(dir / "blocker" / LocalNotifications::kFileName));
    Register();
    const int id = LocalNotifications::SendNotification(Make("Kept", 1), "game_channel");
    EXPECT_EQ(LocalNotifications::CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    EXPECT_EQ(log.lines().size(), 1u);  // said once, not at every change
}

TEST_F(LocalNotificationsTest, WithoutASessionBusANotificationGoesToTheLog) {
    // An address that would launch a bus is refused, so nothing is started and nothing is shown.
    setenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:", 1);
    testing_support::LogCapture log;
    LocalNotifications::SetPresenter({});
    Register();
    LocalNotifications::SendNotification(Make("Brambleton", -1), "game_channel");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Notification [game_channel] Brambleton: text"});
}

TEST(DesktopNotifierTest, TextsAreMadeValidUtf8) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c :
         {Case{"plain", "plain"}, Case{"caf\xc3\xa9", "caf\xc3\xa9"}, Case{"bad\xff", "bad?"},
          Case{"cut\xe2\x82", "cut??"}, Case{"over\xc0\xaf", "over??"},
          Case{"surrogate\xed\xa0\x80", "surrogate???"}, Case{std::string("nul\0x", 5), "nul?x"}})
        EXPECT_EQ(detail::ValidUtf8(c.in), c.out) << c.in;
}

}  // namespace
