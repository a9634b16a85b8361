#include "platform/sdk/LocalNotifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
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

TEST_F(LocalNotificationsTest, AnUnreadableFileIsMovedAsideAndTheScheduleStartsEmpty) {
    LocalNotifications::Close();
    std::ofstream(file) << "{ not json";
    EXPECT_TRUE(LocalNotifications::Open(file));
    EXPECT_TRUE(fs::exists(file.string() + ".unreadable"));
    EXPECT_EQ(File()["notifications"].size(), 0u);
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
