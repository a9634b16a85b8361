#include "platform/sdk/AnalyticsLog.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

std::mutex g_fileMutex;
std::filesystem::path g_file;
bool g_reportedFailure = false;

// Per run, so that each engine instance starts with an empty record.
struct AnalyticsRecord final : Subsystem {
    std::deque<AnalyticsCall> calls;
};

void Append(const AnalyticsCall& call) {
    nlohmann::json line = {
        {"time", call.time}, {"backend", call.backend}, {"name", call.name}, {"parameters", call.parameters}};
    // Text that is not UTF-8 is replaced rather than allowed to throw: a record never stops the game.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(g_fileMutex);
    if (g_file.empty()) return;
    std::ofstream out(g_file, std::ios::app | std::ios::binary);
    if (out) out << text << '\n' << std::flush;
    if (out) return;
    if (g_reportedFailure) return;
    g_reportedFailure = true;
    Log::Warning("Analytics: cannot write " + g_file.string() + " (" + std::strerror(errno) +
                 "); calls are kept in memory only");
}

}  // namespace

void AnalyticsLog::SetFile(std::filesystem::path file) {
    std::lock_guard lock(g_fileMutex);
    g_file = std::move(file);
    g_reportedFailure = false;
}

std::filesystem::path AnalyticsLog::File() {
    std::lock_guard lock(g_fileMutex);
    return g_file;
}

void AnalyticsLog::Record(std::string_view backend, std::string_view name, nlohmann::json parameters) {
    if (parameters.is_null()) parameters = nlohmann::json::object();
    if (!parameters.is_object()) {
        nlohmann::json wrapped = {{"value", std::move(parameters)}};
        parameters = std::move(wrapped);
    }
    AnalyticsCall call{std::string(backend), std::string(name), std::move(parameters),
                       DateTime::Now().ToIso8601()};
    Append(call);
    auto& calls = Runtime::Current().Get<AnalyticsRecord>().calls;
    if (calls.size() == kMaxKept) calls.pop_front();
    calls.push_back(std::move(call));
}

std::vector<AnalyticsCall> AnalyticsLog::Calls() {
    const auto& calls = Runtime::Current().Get<AnalyticsRecord>().calls;
    return {calls.begin(), calls.end()};
}

std::vector<AnalyticsCall> AnalyticsLog::Calls(std::string_view backend) {
    std::vector<AnalyticsCall> out;
    for (const AnalyticsCall& c : Runtime::Current().Get<AnalyticsRecord>().calls)
        if (c.backend == backend) out.push_back(c);
    return out;
}

}  // namespace engine
