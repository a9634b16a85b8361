#pragma once
// The local-notification service: channels, notifications scheduled on the local wall clock (once or
// repeating), their status, cancellation and update.
//
// The local back end keeps its channels and notifications in a JSON file of the data folder (Open), so
// a schedule outlives the program. While the game runs it checks about once a second of real time for
// notifications that fell due and shows each through the desktop's notification service when a
// session bus offers one, else writes it to the engine log. Tests install a back end of their own
// (SetService) or a presenter (SetPresenter). Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"

namespace engine {

/// How insistently a channel's notifications are shown (the service's scale).
enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

enum class NotificationStatus {
    Unavailable = -1,  // the service cannot say
    Unknown = 0,       // no information on that id
    Scheduled = 1,     // waiting for its time (a repeating one stays scheduled after each showing)
    Delivered = 2,     // shown and not repeating
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;  // resource names of the application package
    std::string largeIcon;
    DateTime fireTime;                 // local wall clock of the first showing
    double repeatIntervalSeconds = 0;  // 0: shown once
};

/// What a back end must offer. Ids are positive; 0 is never a notification.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                             const std::string& channelId) = 0;
};

/// The current back end: the local one unless a test installed another.
class LocalNotifications {
public:
    static void CancelAllDisplayedNotifications();
    /// Registering an id again replaces that channel.
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    /// The new notification's id; 0 (and a log line) when the channel is not registered, or the time or
    /// the repeat interval is outside the limits below.
    static int SendNotification(const LocalNotification& notification, const std::string& channelId);
    static NotificationStatus CheckScheduledNotificationStatus(int id);
    /// Forgets the notification, shown or not; an unknown id does nothing.
    static void CancelNotification(int id);
    /// Replaces a scheduled notification's content and time, keeping its id; others, and content outside
    /// the limits below (with a log line), are left alone.
    static void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                            const std::string& channelId);

    /// The local back end reads and from now on writes `file` (created when absent). Whatever stands there
    /// that is not a readable schedule (a folder, a FIFO, a device, garbage, more than kMaxFileBytes) is
    /// moved aside as "<name>.unreadable-YYYYMMDD-HHMMSS" and the schedule starts empty. Channels and
    /// notifications with values outside the limits are left out with one log line; the rest is kept
    /// and the file as it was is moved aside as "<name>.refused-YYYYMMDD-HHMMSS". False when the file
    /// cannot be written, or a bad one cannot be moved aside; the schedule then lives in memory. Empty:
    /// memory only.
    [[nodiscard]] static bool Open(const std::filesystem::path& file);
    /// Back to an empty schedule in memory (tests and shut-down).
    static void Close();
    /// Installs a back end (not owned; it must outlive its use); null restores the local one.
    static void SetService(NotificationService* service);

    /// How the local back end shows a notification that fell due; empty restores the desktop hand-off.
    using Presenter = std::function<void(const LocalNotification&, const NotificationChannel&)>;
    static void SetPresenter(Presenter presenter);
    /// Shows every notification of the local back end whose time has come: once-only ones become
    /// Delivered; repeating ones move to their next time after now (missed showings are not repeated).
    /// The frame loop calls this; tests may call it directly.
    static void DeliverDue();

    static constexpr const char* kFileName = "notifications.json";
    /// The largest schedule file read or written.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    /// A repeat interval is 0 (shown once) or within these (a minute to a hundred years).
    static constexpr double kMinRepeatSeconds = 60;
    static constexpr double kMaxRepeatSeconds = 100 * 365.25 * 86400;
    /// Times are within the years kFirstYear to kLastYear.
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 9999;
};

}  // namespace engine
