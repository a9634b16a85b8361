#include "platform/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/sdk/detail/RecordCall.h"

namespace engine {

namespace {

std::mutex g_fileMutex;
std::filesystem::path g_file;
bool g_reportedFailure = false;

// Per run, so that each engine instance starts with an empty record.
struct AnalyticsRecord final : Subsystem {
    std::deque<AnalyticsCall> calls;
};

/// Empty when the whole line went to the end of the file; otherwise why not. Only a regular file is
/// written, and opening never waits: a FIFO in its place is refused, with or without a reader.
std::string AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int fd =
        open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return std::strerror(error);
    }
    std::string why;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else {
        std::string_view rest = line;
        while (!rest.empty()) {
            const ssize_t n = write(fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "nothing could be written";
                // No half line left behind for the next one to run into.
                if (rest.size() != line.size()) {
                    const int ignored = ftruncate(fd, st.st_size);
                    (void)ignored;
                }
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return why;
}

// Text that is not UTF-8 is replaced rather than allowed to throw: a record never stops the game.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Append(const AnalyticsCall& call, const nlohmann::json& parameters) {
    nlohmann::json line = {
        {"time", call.time}, {"backend", call.backend}, {"name", call.name}, {"parameters", parameters}};
    const std::string text = Dump(line) + '\n';
    std::lock_guard lock(g_fileMutex);
    if (g_file.empty()) return;
    const std::string why = AppendLine(g_file, text);
    if (why.empty() || g_reportedFailure) return;
    g_reportedFailure = true;
    Log::Warning("Analytics are not being written: cannot write " + g_file.string() + " (" + why +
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

void AnalyticsLog::Record(std::string_view backend, std::string_view name) {
    detail::RecordCall(backend, name, nlohmann::json::object());
}

void detail::RecordCall(std::string_view backend, std::string_view name, nlohmann::json parameters) {
    if (parameters.is_null()) parameters = nlohmann::json::object();
    if (!parameters.is_object()) {
        nlohmann::json wrapped = {{"value", std::move(parameters)}};
        parameters = std::move(wrapped);
    }
    AnalyticsCall call{std::string(backend), std::string(name), Dump(parameters),
                       DateTime::Now().ToIso8601()};
    Append(call, parameters);
    auto& calls = Runtime::Current().Get<AnalyticsRecord>().calls;
    if (calls.size() == AnalyticsLog::kMaxKept) calls.pop_front();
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
