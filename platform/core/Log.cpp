#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

namespace engine {

namespace {
std::atomic<bool> g_enabled{true};
std::mutex g_sinkMutex;
Log::Sink g_sink;
// Looked up by view, so that a line already said costs no copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Guarded by g_sinkMutex: what was said while the log is off, and whether the cap was announced.
std::unordered_set<std::string, TextHash, std::equal_to<>> g_said;
bool g_capSaid = false;

void Forget() {
    g_said.clear();
    g_capSaid = false;
}

void Emit(LogLevel level, std::string_view message) {
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}
}  // namespace

bool Log::enabled() {
    return g_enabled.load();
}
void Log::set_enabled(bool on) {
    std::lock_guard lock(g_sinkMutex);
    g_enabled.store(on);
    Forget();
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
    Forget();
}

void Log::Write(LogLevel level, std::string_view message) {
    const bool on = g_enabled.load();
    if (!on && level == LogLevel::Info) return;
    std::lock_guard lock(g_sinkMutex);
    if (!on) {
        // Switched off, a failure is still said, but once: many are met every frame.
        if (g_said.contains(message)) return;
        if (g_said.size() >= kMostQuietTexts) {
            if (!g_capSaid)
                Emit(LogLevel::Warning, "Too many different warnings; the later ones are not shown");
            g_capSaid = true;
            return;
        }
        g_said.emplace(message);
    }
    Emit(level, message);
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
