#pragma once
// The file of published remote-configuration values: a JSON object of key to number. Reading and
// parsing never throw, never block on what is not a regular file, never recurse on the file's nesting,
// and keep the content out of every message (keys are shortened and escaped, values only named by kind).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// Largest published file read, in bytes (1 MiB).
inline constexpr std::size_t kMaxPublishedBytes = std::size_t{1} << 20;
/// Deepest nesting of objects and arrays accepted in a published file (the top object is level 1).
inline constexpr int kMaxPublishedDepth = 32;

struct PublishedBytes {
    bool ok = false;
    std::string content;  // when ok
    std::string why;      // when not: why the file could not be read
};

/// The bytes of `file`: only a regular file (a FIFO, a device or a folder is refused at once), at most
/// kMaxPublishedBytes of it.
PublishedBytes ReadPublishedFile(const std::filesystem::path& file);

struct PublishedValues {
    using Number = std::variant<std::int64_t, double>;
    struct Skipped {
        std::string key;
        const char* kind;  // "text", "a boolean", "null", "an object" or "an array"
    };
    /// A JSON object within the limits; the numbers below are then usable.
    bool ok = false;
    /// When not ok: what is wrong, without quoting the content.
    std::string why;
    /// The object's number values; a key given twice keeps its last. Integers beyond 64 bits saturate.
    std::map<std::string, Number, std::less<>> numbers;
    /// The first few keys whose value is not a number, in file order, and how many there were in all.
    std::vector<Skipped> skipped;
    std::size_t skippedCount = 0;
    static constexpr std::size_t kSkippedKept = 5;
};

/// UTF-8 text, a leading byte-order mark skipped; a NUL byte anywhere, or UTF-16 or UTF-32 text, is refused.
PublishedValues ParsePublishedValues(std::string_view json);

/// A key from a published file as a log line may show it: quoted, at most 40 bytes of it, every byte
/// outside printable ASCII (and the quote and backslash) as \xNN.
std::string LoggableKey(std::string_view key);

}  // namespace engine
