#include "platform/sdk/PublishedFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string LimitText() {
    return fmt::format("{} KiB", kMaxPublishedBytes / 1024);
}

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() { close(fd_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

// Collects the top object's numbers as the parser goes; the parser itself keeps its nesting on a heap
// stack, so a deep file costs memory, bounded by the file's size, never stack.
class Collector {
public:
    using json = nlohmann::json;
    explicit Collector(PublishedValues& out) : out_(out) {}

    bool null() { return Scalar("null"); }
    bool boolean(bool) { return Scalar("a boolean"); }
    bool number_integer(json::number_integer_t v) { return Number(v); }
    bool number_unsigned(json::number_unsigned_t v) {
        constexpr auto kMax = static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        return Number(v > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(v));
    }
    bool number_float(json::number_float_t v, const json::string_t&) { return Number(v); }
    bool string(json::string_t&) { return Scalar("text"); }
    bool binary(json::binary_t&) { return Scalar("binary data"); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        if (depth_ == 1) key_.swap(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        return Fail(fmt::format("not valid JSON, at byte {}", position));
    }

private:
    bool Fail(std::string why) {
        if (out_.why.empty()) out_.why = std::move(why);
        return false;
    }
    void Skip(const char* kind) {
        if (out_.skipped.size() < PublishedValues::kSkippedKept) out_.skipped.push_back({key_, kind});
        ++out_.skippedCount;
    }
    bool Scalar(const char* kind) {
        if (depth_ == 0) return Fail("it does not hold an object of keys");
        if (depth_ == 1) Skip(kind);
        return true;
    }
    template <class T>
    bool Number(T v) {
        if (depth_ == 0) return Fail("it does not hold an object of keys");
        if (depth_ == 1) out_.numbers.insert_or_assign(key_, PublishedValues::Number(v));
        return true;
    }
    bool Open(bool object) {
        if (depth_ == 0 && !object) return Fail("it does not hold an object of keys");
        if (depth_ == 1) Skip(object ? "an object" : "an array");
        if (++depth_ > kMaxPublishedDepth)
            return Fail(fmt::format("it is nested deeper than {} levels", kMaxPublishedDepth));
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    PublishedValues& out_;
    int depth_ = 0;  // 1 inside the top object
    std::string key_;
};

}  // namespace

PublishedBytes ReadPublishedFile(const std::filesystem::path& file) {
    PublishedBytes r;
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type is checked next.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.why = std::strerror(errno);
        return r;
    }
    FileCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        r.why = std::strerror(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return r;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxPublishedBytes) {
        r.why = "it is larger than " + LimitText();
        return r;
    }
    try {
        // One byte more than the limit, to notice a file that grew since it was measured.
        r.content.resize(kMaxPublishedBytes + 1);
        std::size_t have = 0;
        while (have < r.content.size()) {
            const ssize_t n = read(fd, r.content.data() + have, r.content.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.why = std::strerror(errno);
                r.content.clear();
                return r;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (have > kMaxPublishedBytes) {
            r.why = "it is larger than " + LimitText();
            r.content.clear();
            return r;
        }
        r.content.resize(have);
        r.content.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        r.why = "no memory to read it";
        r.content.clear();
        return r;
    }
    r.ok = true;
    return r;
}

PublishedValues ParsePublishedValues(std::string_view json) {
    PublishedValues out;
    try {
        Collector collector(out);
        out.ok = nlohmann::json::sax_parse(json.begin(), json.end(), &collector);
    } catch (const std::exception&) {
        out.ok = false;
        if (out.why.empty()) out.why = "it could not be parsed";
    }
    if (!out.ok) {
        out.numbers.clear();
        out.skipped.clear();
        out.skippedCount = 0;
        if (out.why.empty()) out.why = "not valid JSON";
    }
    return out;
}

std::string LoggableKey(std::string_view key) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
            out += static_cast<char>(c);
        else
            out += fmt::format("\\x{:02X}", static_cast<unsigned>(c));
    }
    out += '"';
    if (key.size() > kShown) out += fmt::format(" (cut, {} bytes)", key.size());
    return out;
}

}  // namespace engine
