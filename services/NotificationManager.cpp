#include "services/NotificationManager.h"

#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"

namespace Managers {

using engine::DateTime;
using engine::Importance;
using engine::LocalNotification;
using engine::LocalNotifications;
using engine::NotificationChannel;
using engine::NotificationStatus;
using engine::Preferences;

namespace {

constexpr double kHour = 3600.0;
constexpr const char* kSmallIcon = "app_icon_small";
constexpr const char* kOfferTitle = "Dunmore Nights";

LocalNotification OneShot(const char* text, const char* largeIcon, double hours) {
    LocalNotification n;
    n.title = kOfferTitle;
    n.text = text;
    n.smallIcon = kSmallIcon;
    n.largeIcon = largeIcon;
    n.fireTime = DateTime::Now().AddSeconds(hours * kHour);
    return n;
}

/// Registers the channel and sends; then acts on the new notification's status as the service
/// reports it: a scheduled one is updated in place, a delivered one cancelled and sent again, one
/// with no information sent again.
void SendChecked(const NotificationChannel& channel, const LocalNotification& n) {
    LocalNotifications::RegisterNotificationChannel(channel);
    const int id = LocalNotifications::SendNotification(n, channel.id);
    switch (LocalNotifications::CheckScheduledNotificationStatus(id)) {
        case NotificationStatus::Scheduled:
            LocalNotifications::UpdateScheduledNotification(id, n, channel.id);
            break;
        case NotificationStatus::Delivered:
            LocalNotifications::CancelNotification(id);
            LocalNotifications::SendNotification(n, channel.id);
            break;
        case NotificationStatus::Unknown:
            LocalNotifications::SendNotification(n, channel.id);
            break;
        case NotificationStatus::Unavailable:
            break;
    }
}

}  // namespace

void NotificationManager::Start() {
    if (Preferences::HasKey(kSentKey)) return;
    LocalNotifications::CancelAllDisplayedNotifications();
    GameNotification();
}

void NotificationManager::GameNotification() {
    // Written first: a schedule that fails further on is not tried again on later launches.
    Preferences::SetInt(kSentKey, 1);
    LocalNotifications::RegisterNotificationChannel(
        {kChannelId, "game Channel", "game notifications", Importance::Default});
    LocalNotification n;
    n.title = "Brambleton";
    n.text = "Aliens are invading the Earth and abducting people: jump in and help stop them!";
    n.smallIcon = kSmallIcon;
    n.largeIcon = "app_icon_large";
    n.fireTime = DateTime::Now().AddSeconds(kRepeatSeconds);
    n.repeatIntervalSeconds = kRepeatSeconds;
    const int id = LocalNotifications::SendNotification(n, kChannelId);
    if (LocalNotifications::CheckScheduledNotificationStatus(id) == NotificationStatus::Delivered) {
        LocalNotifications::CancelNotification(id);
        LocalNotifications::SendNotification(n, kChannelId);
    }
}

// The routines below are kept for offers the game does not make; nothing calls them.

void NotificationManager::ONShootingRangeMoneyCount(int) {
    FortuneWheelNotification();
}

void NotificationManager::FortuneWheelNotification() {
    if (Preferences::HasKey("FortuneWheelNotificationSent")) {
        Preferences::DeleteKey("FortuneWheelNotificationSent");
        const int previous = Preferences::GetInt("FortuneWheelId", 0);
        Preferences::DeleteKey("FortuneWheelId");
        LocalNotifications::CancelNotification(previous);
    }
    const NotificationChannel channel{"FortuneWheel_channel_id", "FortuneWheel Channel",
                                      "FortuneWheel notifications", Importance::High};
    LocalNotifications::RegisterNotificationChannel(channel);
    const int id = LocalNotifications::SendNotification(
        OneShot("Your free daily spin is waiting: come and spin the wheel!", "wheel_icon_large", 24),
        channel.id);
    Preferences::SetInt("FortuneWheelId", id);
    Preferences::SetInt("FortuneWheelNotificationSent", 1);
}

void NotificationManager::SkinNotification() {
    if (Preferences::HasKey("SkinNotificationSent")) return;
    const NotificationChannel channel{"skin_channel_id", "Skin Channel", "Skin notifications",
                                      Importance::High};
    LocalNotifications::RegisterNotificationChannel(channel);
    LocalNotifications::SendNotification(
        OneShot("A new skin is unlocked: come and try it on!", "skin_icon_large", 36), channel.id);
    Preferences::SetInt("SkinNotificationSent", 1);
}

void NotificationManager::MoneyNotification() {
    SendChecked({"Money_channel_id", "money Channel", "money notifications", Importance::Default},
                OneShot("A box of money is waiting for you: come and collect it!", "money_icon_small", 12));
}

void NotificationManager::CompetitionNotification() {
    SendChecked(
        {"Competition_channel_id", "Competition Channel", "Competition notifications", Importance::High},
        OneShot("A new competition has started: join in now!", "zombie_icon_large", 28));
}

}  // namespace Managers
