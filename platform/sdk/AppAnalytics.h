#pragma once
// The app-analytics SDK: named events, some with parameters, and a user id. The local back end records
// each call in the shared analytics file (AnalyticsLog).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One named value sent with an event.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

class AppAnalytics {
public:
    /// The SDK's standard parameter for the level being played.
    static constexpr const char* kParameterLevel = "level";

    /// Main thread.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    /// An absent id clears it. Main thread.
    static void SetUserId(std::optional<std::string> id);
    /// The id last set (absent before any call).
    static std::optional<std::string> UserId();
    /// The shared analytics file of every local back end (same as AnalyticsLog::SetFile).
    static void SetLogFile(std::filesystem::path file);
};

}  // namespace engine
