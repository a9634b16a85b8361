#pragma once
// One store file: a SQLite database with the single table
//   entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// where type is int, float, bool, string or datetime. Every write is its own transaction, synced into the
// write-ahead log, so it is on disk when the call returns (a kill leaves "<name>-wal" beside the file;
// the next open folds it in). Writes between BeginTransaction and EndTransaction are one transaction.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
    /// is moved. A disk that fails (full, an I/O error) is no reason to move a file: a store that can be
    /// read is copied into memory as a read-only one is, one that cannot is left as it is. Null only
    /// when no file could be opened, read or created (or another program holds it locked).
    static std::unique_ptr<KeyValueFile> OpenFile(const std::filesystem::path& path, std::string_view label);
    static std::unique_ptr<KeyValueFile> OpenInMemory(std::string_view label);
    /// Makes a store of an open database, which it takes over (closed on failure): an empty one gets the
    /// table, one with any other layout is refused: null, with why in `why`, or in a log line without it;
    /// `verdict`, when given, says which (Unavailable when the disk failed).
    static std::unique_ptr<KeyValueFile> OpenDatabase(sqlite3* db, std::string_view label,
                                                      std::string* why = nullptr,
                                                      StoreVerdict* verdict = nullptr);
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

    /// The writes until the matching EndTransaction are one change: on disk all of them or none, after a
    /// kill or a power cut too. Reads in between see them. Pairs nest; the outermost End commits.
    void BeginTransaction();
    void EndTransaction();

    const std::filesystem::path& path() const { return path_; }
    /// True when the file could not be written (at open or later, when the disk filled) and this store
    /// is its copy in memory.
    bool readOnly() const { return readOnly_; }

    static constexpr int kSchemaVersion = kStoreSchemaVersion;

private:
    KeyValueFile() = default;
    bool Prepare();
    // Runs the select with the key bound as ?1; `read` gets the row's type (one of the five) and the
    // value column's SQLite type.
    template <class Read>
    bool Select(std::string_view key, Read&& read);

    // One write: a value of `type` under `key`, or its deletion (no value). A view while it is made;
    // the open transaction keeps its own copies.
    template <class Text>
    struct BasicChange {
        Text key;
        ValueType type = ValueType::Int;
        std::variant<std::monostate, std::int64_t, double, Text> value;
    };
    using Change = BasicChange<std::string_view>;
    using KeptChange = BasicChange<std::string>;
    static Change View(const KeptChange& kept);
    static KeptChange Keep(const Change& change);
    void Write(const Change& change);
    int Step(const Change& change);
    // The file failed under a write: the store goes on from a copy in memory, with the changes of the
    // open transaction, and the file keeps what was committed.
    void FallBackToMemory(int rc);
    void ReportFailure(const char* what, int rc);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::filesystem::path path_;
    std::string label_;
    bool readOnly_ = false;
    int depth_ = 0;                    // transactions begun and not yet ended
    std::vector<KeptChange> pending_;  // the open transaction's writes, to carry over to memory
};

}  // namespace engine::detail
