#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/detail/DesktopNotifier.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr float kPollSeconds = 1.0f;  // real seconds between checks for due notifications
constexpr int kFormatVersion = 1;

const char* StatusName(NotificationStatus s) {
    return s == NotificationStatus::Delivered ? "delivered" : "scheduled";
}

detail::DesktopUrgency UrgencyOf(Importance i) {
    if (i == Importance::High) return detail::DesktopUrgency::Critical;
    if (i == Importance::Default) return detail::DesktopUrgency::Normal;
    return detail::DesktopUrgency::Low;
}

void ShowOnDesktopOrLog(const LocalNotification& n, const NotificationChannel& channel) {
    // The program's own name labels it on the desktop.
    if (detail::ShowOnDesktop(program_invocation_short_name, n.title, n.text, UrgencyOf(channel.importance)))
        return;
    Log::Info("Notification [" + channel.id + "] " + n.title + ": " + n.text);
}

/// The local back end: the schedule in memory, mirrored to a JSON file after every change.
class LocalService final : public NotificationService {
public:
    struct Entry {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
        NotificationStatus status = NotificationStatus::Scheduled;
        std::optional<DateTime> lastShown;
    };

    void CancelAllDisplayedNotifications() override {
        const auto before = entries_.size();
        std::erase_if(entries_, [](const Entry& e) { return e.status == NotificationStatus::Delivered; });
        if (entries_.size() != before) Save();
    }

    void RegisterNotificationChannel(const NotificationChannel& channel) override {
        if (NotificationChannel* c = FindChannel(channel.id))
            *c = channel;
        else
            channels_.push_back(channel);
        Save();
    }

    int SendNotification(const LocalNotification& notification, const std::string& channelId) override {
        if (!FindChannel(channelId)) {
            Log::Warning("Notification not sent: no channel \"" + channelId + "\" is registered");
            return 0;
        }
        Entry e;
        e.id = nextId_++;
        e.channelId = channelId;
        e.notification = notification;
        const int id = e.id;
        entries_.push_back(std::move(e));
        Save();
        DeliverDue();  // one whose time has already come is shown at once
        return id;
    }

    NotificationStatus CheckScheduledNotificationStatus(int id) override {
        const Entry* e = Find(id);
        return e ? e->status : NotificationStatus::Unknown;
    }

    void CancelNotification(int id) override {
        if (std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0) Save();
    }

    void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                     const std::string& channelId) override {
        Entry* e = Find(id);
        if (!e || e->status != NotificationStatus::Scheduled || !FindChannel(channelId)) return;
        e->notification = notification;
        e->channelId = channelId;
        Save();
    }

    void DeliverDue(const LocalNotifications::Presenter& presenter) {
        const DateTime now = DateTime::Now();
        bool changed = false;
        // Copies: a presenter may call back into the service.
        std::vector<std::pair<LocalNotification, NotificationChannel>> shown;
        for (Entry& e : entries_) {
            if (e.status != NotificationStatus::Scheduled || e.notification.fireTime > now) continue;
            const NotificationChannel* channel = FindChannel(e.channelId);
            shown.emplace_back(e.notification,
                               channel ? *channel : NotificationChannel{e.channelId, {}, {}, {}});
            e.lastShown = now;
            const double every = e.notification.repeatIntervalSeconds;
            if (every > 0) {
                // Missed showings while the game was closed collapse into this one.
                const double behind = now.TotalSecondsSince(e.notification.fireTime);
                e.notification.fireTime =
                    e.notification.fireTime.AddSeconds((std::floor(behind / every) + 1) * every);
            } else {
                e.status = NotificationStatus::Delivered;
            }
            changed = true;
        }
        if (changed) Save();
        for (auto& [n, channel] : shown) presenter ? presenter(n, channel) : ShowOnDesktopOrLog(n, channel);
    }
    void DeliverDue() { DeliverDue(presenter_); }

    bool Open(const std::filesystem::path& file) {
        Reset();
        file_ = file;
        if (file_.empty()) return true;
        std::error_code ec;
        if (std::filesystem::exists(file_, ec) && !Load()) {
            const std::filesystem::path aside = file_.string() + ".unreadable";
            std::filesystem::rename(file_, aside, ec);
            Log::Warning("Notification schedule " + file_.string() + " was unreadable; moved to " +
                         aside.string());
            Reset();
            file_ = file;
        }
        return Save();
    }

    void Reset() {
        channels_.clear();
        entries_.clear();
        nextId_ = 1;
        file_.clear();
        warned_ = false;
    }

    LocalNotifications::Presenter presenter_;

private:
    NotificationChannel* FindChannel(const std::string& id) {
        auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == id; });
        return it == channels_.end() ? nullptr : &*it;
    }
    Entry* Find(int id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        return it == entries_.end() ? nullptr : &*it;
    }

    json ToJson() const {
        json channels = json::array(), notifications = json::array();
        for (const auto& c : channels_)
            channels.push_back({{"id", c.id},
                                {"name", c.name},
                                {"description", c.description},
                                {"importance", static_cast<int>(c.importance)}});
        for (const auto& e : entries_) {
            json n = {{"id", e.id},
                      {"channel", e.channelId},
                      {"title", e.notification.title},
                      {"text", e.notification.text},
                      {"smallIcon", e.notification.smallIcon},
                      {"largeIcon", e.notification.largeIcon},
                      {"fireTime", e.notification.fireTime.ToIso8601()},
                      {"repeatIntervalSeconds", e.notification.repeatIntervalSeconds},
                      {"status", StatusName(e.status)}};
            if (e.lastShown) n["lastShown"] = e.lastShown->ToIso8601();
            notifications.push_back(std::move(n));
        }
        return {{"version", kFormatVersion},
                {"nextId", nextId_},
                {"channels", channels},
                {"notifications", notifications}};
    }

    bool Load() {
        try {
            std::ifstream in(file_);
            const json doc = json::parse(in);
            std::vector<NotificationChannel> channels;
            for (const json& c : doc.at("channels")) {
                const int importance = c.at("importance").get<int>();
                if (importance < 0 || importance > 4) return false;
                channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                    c.at("description").get<std::string>(),
                                    static_cast<Importance>(importance)});
            }
            std::vector<Entry> entries;
            int maxId = 0;
            for (const json& n : doc.at("notifications")) {
                Entry e;
                e.id = n.at("id").get<int>();
                e.channelId = n.at("channel").get<std::string>();
                e.notification.title = n.at("title").get<std::string>();
                e.notification.text = n.at("text").get<std::string>();
                e.notification.smallIcon = n.at("smallIcon").get<std::string>();
                e.notification.largeIcon = n.at("largeIcon").get<std::string>();
                e.notification.repeatIntervalSeconds = n.at("repeatIntervalSeconds").get<double>();
                const std::string status = n.at("status").get<std::string>();
                if (e.id <= 0 || !(e.notification.repeatIntervalSeconds >= 0) ||
                    !DateTime::ParseIso8601(n.at("fireTime").get<std::string>(), e.notification.fireTime) ||
                    (status != "scheduled" && status != "delivered"))
                    return false;
                e.status =
                    status == "delivered" ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
                if (n.contains("lastShown")) {
                    DateTime shown;
                    if (!DateTime::ParseIso8601(n.at("lastShown").get<std::string>(), shown)) return false;
                    e.lastShown = shown;
                }
                maxId = std::max(maxId, e.id);
                entries.push_back(std::move(e));
            }
            channels_ = std::move(channels);
            entries_ = std::move(entries);
            // Ids are never reused, even if the counter in the file was lost or edited.
            nextId_ = std::max(doc.value("nextId", 1), maxId + 1);
            return true;
        } catch (const json::exception&) {
            return false;
        }
    }

    /// Writes a new file beside the old and swaps it in, so a crash leaves one whole file.
    bool Save() {
        if (file_.empty()) return true;
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        const std::filesystem::path tmp = file_.string() + ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << ToJson().dump(2) << '\n';
            out.flush();
            if (!out) {
                WarnOnce("cannot write " + tmp.string());
                return false;
            }
        }
        std::filesystem::rename(tmp, file_, ec);
        if (ec) {
            WarnOnce("cannot replace " + file_.string() + ": " + ec.message());
            return false;
        }
        return true;
    }

    void WarnOnce(const std::string& what) {
        if (warned_) return;
        warned_ = true;
        Log::Warning("Notification schedule kept in memory only: " + what);
    }

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
    bool warned_ = false;
};

LocalService& Local() {
    static LocalService s;
    return s;
}
NotificationService* g_service = nullptr;

NotificationService& Current() {
    return g_service ? *g_service : Local();
}

/// Checks the local schedule from the frame loop of the runtime that made it.
struct NotificationPump final : Subsystem {
    NotificationPump() {
        Runtime& rt = Runtime::Current();
        hook = rt.AddHook(Stage::PostLateUpdate, [this] {
            const float now = Time::realtimeSinceStartup();
            if (now - last < kPollSeconds) return;
            last = now;
            LocalNotifications::DeliverDue();
        });
    }
    Runtime::HookId hook = 0;
    float last = -kPollSeconds;
};

void AttachPump() {
    Runtime::Current().Get<NotificationPump>();
}

}  // namespace

void LocalNotifications::CancelAllDisplayedNotifications() {
    Current().CancelAllDisplayedNotifications();
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    Current().RegisterNotificationChannel(channel);
}

int LocalNotifications::SendNotification(const LocalNotification& notification,
                                         const std::string& channelId) {
    if (!g_service) AttachPump();
    return Current().SendNotification(notification, channelId);
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) {
    return Current().CheckScheduledNotificationStatus(id);
}

void LocalNotifications::CancelNotification(int id) {
    Current().CancelNotification(id);
}

void LocalNotifications::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                     const std::string& channelId) {
    Current().UpdateScheduledNotification(id, notification, channelId);
}

bool LocalNotifications::Open(const std::filesystem::path& file) {
    AttachPump();
    return Local().Open(file);
}

void LocalNotifications::Close() {
    Local().Reset();
}

void LocalNotifications::SetService(NotificationService* service) {
    g_service = service;
}

void LocalNotifications::SetPresenter(Presenter presenter) {
    Local().presenter_ = std::move(presenter);
}

void LocalNotifications::DeliverDue() {
    Local().DeliverDue();
}

}  // namespace engine
