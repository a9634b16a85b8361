#pragma once
// The engine log's lines for the length of a test: collected from any thread, the default sink put back
// at the end.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    /// Keeps the lines at `least` and above.
    explicit LogCapture(engine::LogLevel least = engine::LogLevel::Info) {
        engine::Log::SetSink([this, least](engine::LogLevel level, std::string_view line) {
            if (level < least) return;
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines so far, oldest first.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testing_support
