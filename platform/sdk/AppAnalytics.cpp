#include "platform/sdk/AppAnalytics.h"

#include <mutex>

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/detail/RecordCall.h"

namespace engine {

namespace {
constexpr const char* kBackend = "app-analytics";
std::mutex g_mutex;
std::optional<std::string> g_userId;
}  // namespace

void AppAnalytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AppAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json values = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    detail::RecordCall(kBackend, "log_event", {{"event", name}, {"parameters", std::move(values)}});
}

void AppAnalytics::SetUserId(std::optional<std::string> id) {
    {
        std::lock_guard lock(g_mutex);
        g_userId = id;
    }
    detail::RecordCall(kBackend, "set_user_id", {{"id", id ? nlohmann::json(*id) : nlohmann::json(nullptr)}});
}

std::optional<std::string> AppAnalytics::UserId() {
    std::lock_guard lock(g_mutex);
    return g_userId;
}

void AppAnalytics::SetLogFile(std::filesystem::path file) {
    AnalyticsLog::SetFile(std::move(file));
}

}  // namespace engine
