#include "platform/sdk/LocalNotifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/core/AsideName.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/detail/DesktopNotifier.h"
#include "platform/sdk/detail/RegularFile.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr float kPollSeconds = 1.0f;  // real seconds between checks for due notifications
constexpr int kFormatVersion = 1;
constexpr int kMaxDepth = 32;  // a schedule nests three deep; deeper is not one
constexpr std::int64_t kMaxId = std::numeric_limits<int>::max();

const DateTime kEarliest = DateTime::FromParts(LocalNotifications::kFirstYear, 1, 1);
const DateTime kLatest{
    DateTime::FromParts(LocalNotifications::kLastYear, 12, 31, 23, 59, 59).microsSinceEpoch + 999999};

bool InRange(DateTime t) {
    return t >= kEarliest && t <= kLatest;
}

/// Empty when a notification's time and repeat can be kept and written back; otherwise what is wrong.
std::string WhyUnfit(const LocalNotification& n) {
    const double every = n.repeatIntervalSeconds;
    if (!(every == 0 ||
          (every >= LocalNotifications::kMinRepeatSeconds && every <= LocalNotifications::kMaxRepeatSeconds)))
        return "its repeatIntervalSeconds is not 0 or between a minute and a hundred years";
    if (!InRange(n.fireTime))
        return fmt::format("its fireTime is not within the years {} to {}", LocalNotifications::kFirstYear,
                           LocalNotifications::kLastYear);
    return {};
}

/// A date and time as the file writes them, and a real one: 2024-02-30 is refused, not read as March 1.
std::optional<DateTime> ParseTime(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string& text = v.get_ref<const std::string&>();
    DateTime t;
    if (!DateTime::ParseIso8601(text, t) || !InRange(t)) return std::nullopt;
    int y = 0, m = 0, d = 0, y2 = 0, m2 = 0, d2 = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3 ||
        std::sscanf(t.ToIso8601().c_str(), "%d-%d-%d", &y2, &m2, &d2) != 3 || y != y2 || m != m2 || d != d2)
        return std::nullopt;
    return t;
}

/// Numbers too large for a double (1e999) read as the largest one, so that the value holding one is
/// refused by its own check instead of the parser refusing the whole file.
std::string ClampHugeNumbers(std::string_view text) {
    const auto inNumber = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i + 1;
        if (text[i] == '"') {
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, text.size());
            out.append(text.substr(i, j - i));
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            while (j < text.size() && inNumber(text[j])) ++j;
            const std::string token(text.substr(i, j - i));
            errno = 0;
            const double v = std::strtod(token.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(v))
                out += v < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
            else
                out += token;
        } else {
            out += text[i];
        }
        i = j;
    }
    return out;
}

struct TooDeep {};

/// The document, or nullopt with `why`.
std::optional<nlohmann::json> ParseDocument(std::string_view text, std::string& why) {
    // The parser takes a NUL for the end of the text and would drop whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        why = fmt::format("it holds a NUL byte, at byte {}", nul + 1);
        return std::nullopt;
    }
    const auto parse = [](std::string_view t) {
        return nlohmann::json::parse(t.begin(), t.end(), [](int depth, nlohmann::json::parse_event_t, auto&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    };
    try {
        try {
            return parse(text);
        } catch (const nlohmann::json::out_of_range&) {
            return parse(ClampHugeNumbers(text));  // a number beyond a double
        }
    } catch (const nlohmann::json::exception&) {
        why = "it is not valid JSON";
    } catch (const TooDeep&) {
        why = fmt::format("it is nested deeper than {} levels", kMaxDepth);
    }
    return std::nullopt;
}

const nlohmann::json* Field(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> Text(const nlohmann::json& object, const char* key) {
    const nlohmann::json* v = Field(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

/// A whole number within [lo, hi]; a real number or one outside is not.
std::optional<std::int64_t> Whole(const nlohmann::json* v, std::int64_t lo, std::int64_t hi) {
    if (!v) return std::nullopt;
    std::int64_t n = 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
        n = static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        n = v->get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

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
        if (const std::string why = WhyUnfit(notification); !why.empty()) {
            Log::Warning("Notification \"" + notification.title + "\" not sent: " + why);
            return 0;
        }
        Entry e;
        e.id = NewId();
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
        if (const std::string why = WhyUnfit(notification); !why.empty()) {
            Log::Warning(fmt::format("Notification {} not updated: {}", id, why));
            return;
        }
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
            if (InRange(now)) e.lastShown = now;
            // Whole microseconds: every interval kept is at least a minute, so the next time is always
            // after now, and times stay within what the file can hold (past the last year: no more).
            const std::int64_t every = std::llround(e.notification.repeatIntervalSeconds * 1e6);
            const std::int64_t fire = e.notification.fireTime.microsSinceEpoch;
            const std::int64_t behind = now.microsSinceEpoch - fire;
            if (every > 0 && behind < kLatest.microsSinceEpoch - fire) {
                // Missed showings while the game was closed collapse into this one.
                const std::int64_t next = fire + (behind / every + 1) * every;
                if (next <= kLatest.microsSinceEpoch)
                    e.notification.fireTime.microsSinceEpoch = next;
                else
                    e.status = NotificationStatus::Delivered;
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
        detail::FileBytes bytes = detail::ReadRegularFile(file_, LocalNotifications::kMaxFileBytes);
        if (bytes.state == detail::FileBytes::State::Missing) return Save();
        std::vector<std::string> refused;
        std::string why = std::move(bytes.why);
        const bool read = bytes.state == detail::FileBytes::State::Read && Load(bytes.content, why, refused);
        if (read && refused.empty()) return Save();

        // Never lost: what cannot be used is kept beside the file, under a name of its own.
        std::string error;
        const std::filesystem::path aside = MoveAside(file_, read ? "refused" : "unreadable", error);
        const std::string what =
            read ? fmt::format("{}{}; {} left out and the rest kept", refused.front(),
                               refused.size() > 1 ? fmt::format(" (and {} more)", refused.size() - 1) : "",
                               refused.size() > 1 ? "those are" : "it is")
                 : fmt::format("cannot be used ({})", why);
        if (!read) {
            channels_.clear();
            entries_.clear();
            nextId_ = 1;
        }
        if (aside.empty()) {
            Log::Warning(fmt::format(
                "Notification schedule {}: {}; it could not be moved aside ({}), so the schedule is kept in "
                "memory only.",
                file_.string(), what, error));
            file_.clear();
            warned_ = true;
            return false;
        }
        Log::Warning(fmt::format("Notification schedule {}: {}; {} now holds the file as it was{}.",
                                 file_.string(), what, aside.filename().string(),
                                 read ? "" : " and the schedule starts empty"));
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

    /// A schedule from the file's text; false (with `why`) when it is not one. A channel or notification
    /// whose values cannot be kept is left out, and what is wrong with it added to `refused`.
    bool Load(std::string_view text, std::string& why, std::vector<std::string>& refused) {
        const std::optional<json> doc = ParseDocument(text, why);
        if (!doc) return false;
        const json* channelList = doc->is_object() ? Field(*doc, "channels") : nullptr;
        const json* notificationList = doc->is_object() ? Field(*doc, "notifications") : nullptr;
        if (!channelList || !channelList->is_array() || !notificationList || !notificationList->is_array()) {
            why = "it is not an object with the lists \"channels\" and \"notifications\"";
            return false;
        }
        std::size_t index = 0;
        for (const json& c : *channelList) {
            ++index;
            const bool isObject = c.is_object();
            const auto id = isObject ? Text(c, "id") : std::nullopt;
            const auto name = isObject ? Text(c, "name") : std::nullopt;
            const auto description = isObject ? Text(c, "description") : std::nullopt;
            const auto importance = isObject ? Whole(Field(c, "importance"), 0, 4) : std::nullopt;
            if (!id || !name || !description || !importance) {
                refused.push_back(
                    fmt::format("channel {} in the list lacks a text id, name or description or an "
                                "importance of 0 to 4",
                                index));
                continue;
            }
            channels_.push_back({*id, *name, *description, static_cast<Importance>(*importance)});
        }
        index = 0;
        std::int64_t maxId = 0;
        for (const json& n : *notificationList) {
            ++index;
            std::string problem = ReadEntry(n);
            if (problem.empty() && std::any_of(entries_.begin(), entries_.end() - 1,
                                               [&](const Entry& e) { return e.id == entries_.back().id; })) {
                problem = "its id is used by an earlier one";
                entries_.pop_back();
            }
            if (!problem.empty()) {
                const auto id = n.is_object() ? Whole(Field(n, "id"), 1, kMaxId) : std::nullopt;
                refused.push_back(
                    id ? fmt::format("notification {} ({} in the list): {}", *id, index, problem)
                       : fmt::format("notification {} in the list: {}", index, problem));
                continue;
            }
            maxId = std::max<std::int64_t>(maxId, entries_.back().id);
        }
        // Ids are never reused, even if the counter in the file was lost or edited.
        std::int64_t next = 1;
        if (const json* counter = Field(*doc, "nextId")) {
            if (const auto n = Whole(counter, 1, kMaxId + 1))
                next = *n;
            else
                refused.push_back("its nextId is not a whole number from 1 to 2147483648");
        }
        nextId_ = std::max(next, maxId + 1);
        return true;
    }

    /// Appends the notification `n` describes; otherwise what is wrong with it.
    std::string ReadEntry(const json& n) {
        if (!n.is_object()) return "it is not an object";
        Entry e;
        const auto id = Whole(Field(n, "id"), 1, kMaxId);
        if (!id) return "its id is not a whole number from 1 to 2147483647";
        e.id = static_cast<int>(*id);
        const auto channel = Text(n, "channel"), title = Text(n, "title"), body = Text(n, "text"),
                   smallIcon = Text(n, "smallIcon"), largeIcon = Text(n, "largeIcon"),
                   status = Text(n, "status");
        if (!channel || !title || !body || !smallIcon || !largeIcon)
            return "its channel, title, text, smallIcon or largeIcon is missing or not text";
        if (!status || (*status != "scheduled" && *status != "delivered"))
            return "its status is not \"scheduled\" or \"delivered\"";
        const json* every = Field(n, "repeatIntervalSeconds");
        if (!every || !every->is_number()) return "its repeatIntervalSeconds is missing or not a number";
        e.notification.repeatIntervalSeconds = every->get<double>();
        const json* fire = Field(n, "fireTime");
        if (const auto t = fire ? ParseTime(*fire) : std::nullopt)
            e.notification.fireTime = *t;
        else
            e.notification.fireTime = DateTime{std::numeric_limits<std::int64_t>::min()};
        if (const std::string why = WhyUnfit(e.notification); !why.empty()) return why;
        if (const json* shown = Field(n, "lastShown")) {
            const auto t = ParseTime(*shown);
            if (!t)
                return fmt::format("its lastShown is not a time within the years {} to {}",
                                   LocalNotifications::kFirstYear, LocalNotifications::kLastYear);
            e.lastShown = *t;
        }
        e.channelId = *channel;
        e.notification.title = *title;
        e.notification.text = *body;
        e.notification.smallIcon = *smallIcon;
        e.notification.largeIcon = *largeIcon;
        e.status = *status == "delivered" ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
        entries_.push_back(std::move(e));
        return {};
    }

    /// The next id; once every id has been handed out (an edited counter), the lowest one not in use.
    int NewId() {
        if (nextId_ <= kMaxId) return static_cast<int>(nextId_++);
        std::vector<int> used;
        for (const Entry& e : entries_) used.push_back(e.id);
        std::sort(used.begin(), used.end());
        int id = 1;
        for (int u : used) {
            if (u > id) break;
            if (u == id) ++id;
        }
        return id;
    }

    /// Writes a new file beside the old and swaps it in, so a crash leaves one whole file; never one that
    /// Open could not read back.
    bool Save() {
        if (file_.empty()) return true;
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        // Text that is not UTF-8 is replaced rather than written as the parser would refuse it.
        const std::string text = ToJson().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        if (text.size() > LocalNotifications::kMaxFileBytes) {
            WarnOnce(fmt::format("the schedule would be larger than {} KiB",
                                 LocalNotifications::kMaxFileBytes / 1024));
            return false;
        }
        if (const std::string why = detail::ReplaceFile(file_, text); !why.empty()) {
            WarnOnce(why);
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
    std::int64_t nextId_ = 1;  // up to kMaxId + 1: every id handed out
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
