#include "platform/sdk/AppAnalytics.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
std::mutex g_mutex;
std::optional<std::string> g_userId;
std::filesystem::path g_logFile;
}  // namespace

void AppAnalytics::SetUserId(std::optional<std::string> id) {
    std::lock_guard lock(g_mutex);
    g_userId = id;
    if (g_logFile.empty()) return;
    nlohmann::json line = {{"backend", "app-analytics"},
                           {"name", "set_user_id"},
                           {"parameters", {{"id", id ? nlohmann::json(*id) : nlohmann::json(nullptr)}}}};
    std::ofstream out(g_logFile, std::ios::app);
    out << line.dump() << '\n';
}

std::optional<std::string> AppAnalytics::UserId() {
    std::lock_guard lock(g_mutex);
    return g_userId;
}

void AppAnalytics::SetLogFile(std::filesystem::path file) {
    std::lock_guard lock(g_mutex);
    g_logFile = std::move(file);
}

}  // namespace engine
