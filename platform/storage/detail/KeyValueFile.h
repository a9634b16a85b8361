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

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

enum class ValueType { Int, Float, Bool, String, DateTime };
const char* ValueTypeName(ValueType type);

class KeyValueFile {
public:
    /// The store in `path`, created when absent. A file that cannot be used as a store is renamed to
    /// "<name>.<reason>-<timestamp>" (reason: corrupt, unreadable, not-a-store, newer-schema) with a log
    /// line, and a fresh store takes its place. Null only when no file could be opened or created.
    static std::unique_ptr<KeyValueFile> OpenFile(const std::filesystem::path& path, std::string_view label);
    static std::unique_ptr<KeyValueFile> OpenInMemory(std::string_view label);
    ~KeyValueFile();

    std::optional<std::int64_t> GetInteger(std::string_view key, ValueType type);
    std::optional<double> GetReal(std::string_view key, ValueType type);
    std::optional<std::string> GetText(std::string_view key, ValueType type);
    void PutInteger(std::string_view key, ValueType type, std::int64_t value);
    void PutReal(std::string_view key, ValueType type, double value);
    void PutText(std::string_view key, ValueType type, std::string_view value);
    bool Contains(std::string_view key);
    void Erase(std::string_view key);

    const std::filesystem::path& path() const { return path_; }

    /// The table layout version written to the file header; a file with a larger one is from a newer game.
    static constexpr int kSchemaVersion = 1;

private:
    KeyValueFile() = default;
    enum class Probe { Ok, Busy, Corrupt, Unreadable, NotAStore, NewerSchema };
    static Probe ProbeAndPrepare(sqlite3* db, std::string& detail);
    bool Prepare();
    // Runs a prepared statement with the key bound as ?1; returns the stored type and value column.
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
};

}  // namespace engine::detail
