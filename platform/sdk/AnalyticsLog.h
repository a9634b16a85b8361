#pragma once
// What the local analytics back ends (app analytics, game analytics, the publisher and the social
// platform) were asked: one JSON object per call, one line each, appended to one file of the data folder,
// and kept in memory for the current run. Nothing leaves the machine.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One recorded call.
struct AnalyticsCall {
    std::string backend;     // "app-analytics", "game-analytics", "publisher" or "social"
    std::string name;        // the call, e.g. "log_event"
    std::string parameters;  // the arguments as a JSON object's text, "{}" for calls without any
    std::string time;        // local wall clock, YYYY-MM-DDTHH:MM:SS[.ffffff]
};

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    /// The in-memory record keeps the latest calls only.
    static constexpr std::size_t kMaxKept = 4096;

    /// Where calls are appended from now on; empty records nothing on disk. Any thread.
    static void SetFile(std::filesystem::path file);
    static std::filesystem::path File();

    /// Appends one line and keeps the call, here one without arguments (the back ends record theirs with
    /// detail::RecordCall). Only a regular file is written, and never waited on (a FIFO or a folder in its
    /// place is refused at once). A file that cannot be written is reported once in the log (per SetFile)
    /// and the call is still kept in memory. Main thread.
    static void Record(std::string_view backend, std::string_view name);

    /// The calls of the current run, oldest first; with a back end named, only its calls.
    static std::vector<AnalyticsCall> Calls();
    static std::vector<AnalyticsCall> Calls(std::string_view backend);
};

}  // namespace engine
