#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::atomic<bool> g_enabled{true};
std::mutex g_sinkMutex;
Log::Sink g_sink;
}  // namespace

bool Log::enabled() {
    return g_enabled.load();
}
void Log::set_enabled(bool on) {
    g_enabled.store(on);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (!g_enabled.load()) return;
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

}  // namespace engine
