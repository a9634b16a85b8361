#include "services/NotificationManager.h"

#include <string>
#include <vector>

#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "tests/support/StoreTest.h"

namespace {

using engine::DateTime;
using engine::LocalNotification;
using engine::NotificationChannel;
using engine::NotificationStatus;
using engine::Preferences;

/// A back end that records every call and reports the status the test chooses.
class RecordingService final : public engine::NotificationService {
public:
    std::vector<std::string> calls;
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> sent;
    NotificationStatus statusOfNew = NotificationStatus::Scheduled;

    void CancelAllDisplayedNotifications() override { calls.push_back("cancel all displayed"); }
    void RegisterNotificationChannel(const NotificationChannel& c) override {
        calls.push_back("register " + c.id);
        channels.push_back(c);
    }
    int SendNotification(const LocalNotification& n, const std::string& channelId) override {
        calls.push_back("send " + channelId);
        sent.push_back(n);
        return static_cast<int>(sent.size());
    }
    NotificationStatus CheckScheduledNotificationStatus(int id) override {
        calls.push_back("status " + std::to_string(id));
        return statusOfNew;
    }
    void CancelNotification(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    void UpdateScheduledNotification(int id, const LocalNotification&, const std::string&) override {
        calls.push_back("update " + std::to_string(id));
    }
};

class NotificationManagerTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::LocalNotifications::SetService(&service);
        engine::SetWallClock([this] { return now; });
    }
    void TearDown() override {
        StoreTest::TearDown();
        engine::LocalNotifications::SetService(nullptr);
        engine::SetWallClock({});
    }
    void Launch() {
        engine::Runtime::Reset();
        engine::GameObject::Create("Notifications")->AddComponent<Managers::NotificationManager>();
        Frames(1);
    }

    RecordingService service;
    DateTime now = DateTime::FromParts(2024, 5, 1, 20, 30, 0);
};

TEST_F(NotificationManagerTest, TheFirstLaunchSchedulesOneRepeatingNotification) {
    Launch();
    EXPECT_EQ(service.calls, (std::vector<std::string>{"cancel all displayed", "register game_channel",
                                                       "send game_channel", "status 1"}));
    EXPECT_EQ(Preferences::GetInt(Managers::NotificationManager::kSentKey, -1), 1);
    ASSERT_EQ(service.channels.size(), 1u);
    const NotificationChannel& c = service.channels[0];
    EXPECT_EQ(c.name, "game Channel");
    EXPECT_EQ(c.description, "game notifications");
    EXPECT_EQ(c.importance, engine::Importance::Default);
    ASSERT_EQ(service.sent.size(), 1u);
    const LocalNotification& n = service.sent[0];
    EXPECT_EQ(n.title, "Brambleton");
    EXPECT_FALSE(n.text.empty());
    EXPECT_EQ(n.smallIcon, "app_icon_small");
    EXPECT_EQ(n.largeIcon, "app_icon_large");
    EXPECT_EQ(n.fireTime, DateTime::FromParts(2024, 5, 2, 8, 30, 0));
    EXPECT_EQ(n.repeatIntervalSeconds, 12 * 3600.0);
}

TEST_F(NotificationManagerTest, ALaterLaunchOrAnyStoredValueMakesNoCall) {
    for (int stored : {1, 0}) {
        service.calls.clear();
        Preferences::SetInt(Managers::NotificationManager::kSentKey, stored);
        Launch();
        EXPECT_TRUE(service.calls.empty()) << "stored " << stored;
    }
}

TEST_F(NotificationManagerTest, ANotificationDeliveredAtOnceIsSentOnceMore) {
    service.statusOfNew = NotificationStatus::Delivered;
    Launch();
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"cancel all displayed", "register game_channel", "send game_channel",
                                        "status 1", "cancel 1", "send game_channel"}));
    EXPECT_EQ(service.sent.size(), 2u);
}

}  // namespace
