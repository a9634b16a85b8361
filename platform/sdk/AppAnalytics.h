#pragma once
// The app-analytics SDK. The local back end records each call as a JSON line in a file of the data folder.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class AppAnalytics {
public:
    /// An absent id clears it.
    static void SetUserId(std::optional<std::string> id);
    /// The id last set (absent before any call).
    static std::optional<std::string> UserId();
    /// Where calls are recorded (appended); empty records nothing on disk.
    static void SetLogFile(std::filesystem::path file);
};

}  // namespace engine
