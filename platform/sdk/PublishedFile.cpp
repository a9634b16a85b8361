#include "platform/sdk/PublishedFile.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/sdk/detail/RegularFile.h"

namespace engine {

namespace {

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
    detail::FileBytes bytes = detail::ReadRegularFile(file, kMaxPublishedBytes);
    PublishedBytes r;
    r.ok = bytes.state == detail::FileBytes::State::Read;
    r.content = std::move(bytes.content);
    r.why = std::move(bytes.why);
    return r;
}

PublishedValues ParsePublishedValues(std::string_view json) {
    PublishedValues out;
    // Said apart from other bad bytes: the parser would take a NUL for the end of the text and drop what
    // follows, and a file saved as UTF-16 would only be "not valid JSON, at byte 1".
    if (json.starts_with("\xFF\xFE") || json.starts_with("\xFE\xFF")) {
        out.why = "it is UTF-16 or UTF-32 text (a byte-order mark says so), not UTF-8";
        return out;
    }
    if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos) {
        out.why = fmt::format("it holds a NUL byte, at byte {}", nul + 1);
        return out;
    }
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
