#pragma once
// One store file: a SQLite database with the single table
//   entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// where type is int, float, bool, string or datetime. Every write is its own transaction, synced into the
// write-ahead log, so it is on disk when the call returns (a kill leaves "<name>-wal" beside the file;
// the next open folds it in).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/detail/StoreCheck.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

enum class ValueType { Int, Float, Bool, String, DateTime };
const char* ValueTypeName(ValueType type);

class KeyValueFile {
public:
    /// The store in `path`, created when absent. A file that cannot be read as a store is renamed to
    /// "<name>.<reason>-<timestamp>" (reason: corrupt, unreadable, not-a-store, newer-schema) with a log
    /// line, and a fresh store takes its place; the file is checked before anything in it changes, so the
    /// renamed file keeps its bytes. A store that can be read but not written (a read-only file or
    /// folder) is copied into memory with one log line: its values are used, nothing is saved, nothing
    /// is moved. Null only when no file could be opened or created (or another program holds it locked).
    static std::unique_ptr<KeyValueFile> OpenFile(const std::filesystem::path& path, std::string_view label);
    static std::unique_ptr<KeyValueFile> OpenInMemory(std::string_view label);
    /// Makes a store of an open database, which it takes over (closed on failure): an empty one gets the
    /// table, one with any other layout is refused: null, with why in `why`, or in a log line without it.
    static std::unique_ptr<KeyValueFile> OpenDatabase(sqlite3* db, std::string_view label,
                                                      std::string* why = nullptr);
    ~KeyValueFile();

    /// Every read gives nothing for a key that is absent, whose row's type is not `type` (compared as
    /// TEXT) or whose value's SQLite type is not the one `type` is kept as.
    std::optional<std::int64_t> GetInteger(std::string_view key, ValueType type);
    std::optional<double> GetReal(std::string_view key, ValueType type);
    std::optional<std::string> GetText(std::string_view key, ValueType type);
    void PutInteger(std::string_view key, ValueType type, std::int64_t value);
    void PutReal(std::string_view key, ValueType type, double value);
    void PutText(std::string_view key, ValueType type, std::string_view value);
    /// True for a key whose row names one of the five types.
    bool Contains(std::string_view key);
    void Erase(std::string_view key);

    const std::filesystem::path& path() const { return path_; }
    /// True when the file could not be written and this store is its copy in memory.
    bool readOnly() const { return readOnly_; }

    static constexpr int kSchemaVersion = kStoreSchemaVersion;

private:
    KeyValueFile() = default;
    bool Prepare();
    // Runs the select with the key bound as ?1; `read` gets the row's type (one of the five) and the
    // value column's SQLite type.
    template <class Read>
    bool Select(std::string_view key, Read&& read);
    void Write(sqlite3_stmt* stmt, std::string_view key);
    void ReportFailure(const char* what, int rc);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::filesystem::path path_;
    std::string label_;
    bool readOnly_ = false;
};

}  // namespace engine::detail
