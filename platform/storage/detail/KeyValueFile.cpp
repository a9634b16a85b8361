#include "platform/storage/detail/KeyValueFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/detail/StoreFiles.h"

namespace engine::detail {

namespace fs = std::filesystem;

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::Bool:
            return "bool";
        case ValueType::String:
            return "string";
        case ValueType::DateTime:
            return "datetime";
    }
    return "?";
}

namespace {

constexpr const char* kCreateTable = "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// An empty view may carry no pointer; bind it as the empty text, never as NULL.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3* OpenRaw(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

bool CreateTable(sqlite3* db) {
    std::string sql =
        fmt::format("BEGIN; {}; PRAGMA user_version={}; COMMIT", kCreateTable, kStoreSchemaVersion);
    if (Exec(db, sql.c_str())) return true;
    Exec(db, "ROLLBACK");
    return false;
}

// Durable on return: every commit is synced into the write-ahead log (one sync per write instead of
// the rollback journal's three); closing folds the log back into the file. A file system without the
// shared memory the log needs keeps the rollback journal, which is as durable.
bool MakeDurable(sqlite3* db) {
    Exec(db, "PRAGMA journal_mode=WAL");
    return Exec(db, "PRAGMA synchronous=FULL");
}

// A copy in memory of the database `from`; null (with `detail`) when it could not be copied.
sqlite3* CopyToMemory(sqlite3* from, std::string& detail) {
    sqlite3* mem = OpenRaw(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!mem) {
        detail = "no memory for a copy";
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", from, "main");
    const int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(mem);
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        detail = sqlite3_errstr(rc);
        sqlite3_close_v2(mem);
        return nullptr;
    }
    return mem;
}

struct Outcome {
    std::unique_ptr<KeyValueFile> file;
    StoreVerdict verdict = StoreVerdict::Unreadable;
    std::string detail;
};

// The row's type column, only when it is TEXT naming one of the five types.
std::optional<std::string_view> StoredType(sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!text) return std::nullopt;
    std::string_view type(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    for (ValueType t :
         {ValueType::Int, ValueType::Float, ValueType::Bool, ValueType::String, ValueType::DateTime})
        if (type == ValueTypeName(t)) return type;
    return std::nullopt;
}

}  // namespace

std::unique_ptr<KeyValueFile> KeyValueFile::OpenDatabase(sqlite3* db, std::string_view label,
                                                         std::string* why) {
    std::unique_ptr<KeyValueFile> file(new KeyValueFile());
    file->db_ = db;  // closed with the file on failure
    file->label_ = std::string(label);
    std::string detail;
    const StoreVerdict verdict = CheckStore(db, detail);
    bool ok = verdict == StoreVerdict::Ok || verdict == StoreVerdict::Empty;
    if (ok && ((verdict == StoreVerdict::Empty && !CreateTable(db)) || !file->Prepare())) {
        detail = sqlite3_errmsg(db);
        ok = false;
    }
    if (ok) return file;
    if (why)
        *why = detail;
    else
        Log::Error(fmt::format("The {} cannot be used ({}).", label, detail));
    return nullptr;
}

std::unique_ptr<KeyValueFile> KeyValueFile::OpenInMemory(std::string_view label) {
    sqlite3* db = OpenRaw(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) {
        Log::Error(fmt::format("The {} could not be created in memory.", label));
        return nullptr;
    }
    return OpenDatabase(db, label);
}

namespace {

// The file for reading and writing: checked and its statements prepared before anything is written.
Outcome OpenWritable(const fs::path& path, std::string_view label) {
    Outcome o;
    sqlite3* db = OpenRaw(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) {
        o.detail = "SQLite could not open it";
        return o;
    }
    o.verdict = CheckStore(db, o.detail);
    if (o.verdict == StoreVerdict::Ok) {
        // The statements are prepared (a read of the schema) before anything is written.
        o.file = KeyValueFile::OpenDatabase(db, label, &o.detail);
        if (!o.file) {
            o.verdict = StoreVerdict::NotAStore;
        } else if (!MakeDurable(db)) {
            o.detail = sqlite3_errmsg(db);  // a store, readable: the caller falls back to a copy
            o.file.reset();
        }
        return o;
    }
    if (o.verdict == StoreVerdict::Empty) {
        if (!MakeDurable(db)) {
            o.detail = sqlite3_errmsg(db);
            sqlite3_close_v2(db);
            return o;
        }
        o.file = KeyValueFile::OpenDatabase(db, label, &o.detail);
        return o;
    }
    sqlite3_close_v2(db);
    return o;
}

// The file read without writing (as it is: no log replayed into it), copied into memory.
Outcome OpenCopy(const fs::path& path, std::string_view label) {
    Outcome o;
    // Without a write-ahead log beside it the file alone holds the store: read as immutable, nothing is
    // made beside it. A log left by a killed writer is read too where its index can be had; elsewhere
    // the file alone is what there is.
    fs::path log = path;
    log += "-wal";
    std::error_code ec;
    std::vector<const char*> queries;
    if (fs::exists(log, ec)) queries.push_back("mode=ro");
    queries.push_back("immutable=1");
    for (const char* query : queries) {
        sqlite3* ro = OpenRaw(SqliteUri(path, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (!ro) {
            o.detail = "SQLite could not open it";
            continue;
        }
        o.verdict = CheckStore(ro, o.detail);
        if (o.verdict == StoreVerdict::Ok || o.verdict == StoreVerdict::Empty) {
            sqlite3* mem = CopyToMemory(ro, o.detail);
            if (mem) o.file = KeyValueFile::OpenDatabase(mem, label, &o.detail);
            if (!o.file) o.verdict = StoreVerdict::Unreadable;
        }
        sqlite3_close_v2(ro);
        if (o.verdict != StoreVerdict::CantOpen) return o;
    }
    return o;
}

}  // namespace

std::unique_ptr<KeyValueFile> KeyValueFile::OpenFile(const fs::path& path, std::string_view label) {
    std::error_code ec;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);

    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool exists = fs::exists(path, ec);
        std::string notWritable = exists ? WhyNotWritable(path) : std::string();
        Outcome o = notWritable.empty() ? OpenWritable(path, label) : OpenCopy(path, label);
        if (!o.file && exists && notWritable.empty() &&
            (o.verdict == StoreVerdict::Ok || o.verdict == StoreVerdict::CantOpen)) {
            // Readable, perhaps, though not for writing: a copy keeps the player's values.
            notWritable = "it cannot be opened for writing: " + o.detail;
            o = OpenCopy(path, label);
        }
        if (o.file) {
            o.file->path_ = path;
            if (!notWritable.empty()) {
                o.file->readOnly_ = true;
                Log::Warning(
                    fmt::format("The {} {} is read-only ({}); its values are used, but progress in this "
                                "run will not be saved.",
                                label, path.string(), notWritable));
            }
            return std::move(o.file);
        }

        if (o.verdict == StoreVerdict::Busy) {
            Log::Error(fmt::format(
                "The {} {} is in use by another program ({}); keeping it for this run in memory only.", label,
                path.string(), o.detail));
            return nullptr;
        }
        if (attempt > 0 || !exists || o.verdict == StoreVerdict::Ok || o.verdict == StoreVerdict::Empty) {
            Log::Error(
                fmt::format("The {} {} could not be created ({}); keeping it for this run in memory only.",
                            label, path.string(), o.detail));
            return nullptr;
        }
        const char* reason = AsideReason(o.verdict);
        const fs::path aside = AsideName(path, reason);
        std::string moveError;
        if (!MoveAside(path, aside, moveError)) {
            Log::Error(fmt::format(
                "The {} {} cannot be used ({}) and could not be moved aside ({}); keeping it for this "
                "run in memory only.",
                label, path.string(), o.detail, moveError));
            return nullptr;
        }
        Log::Error(fmt::format(
            "The {} {} cannot be used ({}: {}); moved it aside to {} and starting with an empty store.",
            label, path.string(), reason, o.detail, aside.filename().string()));
    }
    return nullptr;
}

KeyValueFile::~KeyValueFile() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    if (db_) sqlite3_close_v2(db_);
}

bool KeyValueFile::Prepare() {
    return sqlite3_prepare_v2(db_, "SELECT type, value FROM entries WHERE key = ?1", -1, &select_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &erase_, nullptr) == SQLITE_OK;
}

void KeyValueFile::ReportFailure(const char* what, int rc) {
    Log::Error(
        fmt::format("The {} could not {} ({}).", label_, what, rc == SQLITE_OK ? "?" : sqlite3_errmsg(db_)));
}

template <class Read>
bool KeyValueFile::Select(std::string_view key, Read&& read) {
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        if (std::optional<std::string_view> type = StoredType(select_))
            found = read(*type, sqlite3_column_type(select_, 1));
    } else if (rc != SQLITE_DONE) {
        ReportFailure("read a key", rc);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

std::optional<std::int64_t> KeyValueFile::GetInteger(std::string_view key, ValueType type) {
    std::lock_guard lock(mutex_);
    std::optional<std::int64_t> out;
    Select(key, [&](std::string_view stored, int column) {
        if (stored != ValueTypeName(type) || column != SQLITE_INTEGER) return false;
        out = sqlite3_column_int64(select_, 1);
        return true;
    });
    return out;
}

std::optional<double> KeyValueFile::GetReal(std::string_view key, ValueType type) {
    std::lock_guard lock(mutex_);
    std::optional<double> out;
    Select(key, [&](std::string_view stored, int column) {
        if (stored != ValueTypeName(type) || (column != SQLITE_FLOAT && column != SQLITE_INTEGER))
            return false;
        out = sqlite3_column_double(select_, 1);
        return true;
    });
    return out;
}

std::optional<std::string> KeyValueFile::GetText(std::string_view key, ValueType type) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> out;
    Select(key, [&](std::string_view stored, int column) {
        if (stored != ValueTypeName(type) || column != SQLITE_TEXT) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        if (!text) return false;  // out of memory
        out.emplace(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
        return true;
    });
    return out;
}

void KeyValueFile::Write(sqlite3_stmt* stmt, std::string_view key) {
    BindKey(stmt, key);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) ReportFailure(stmt == erase_ ? "delete a key" : "save a key", rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void KeyValueFile::PutInteger(std::string_view key, ValueType type, std::int64_t value) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_text(upsert_, 2, ValueTypeName(type), -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 3, value);
    Write(upsert_, key);
}

void KeyValueFile::PutReal(std::string_view key, ValueType type, double value) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_text(upsert_, 2, ValueTypeName(type), -1, SQLITE_STATIC);
    sqlite3_bind_double(upsert_, 3, value);
    Write(upsert_, key);
}

void KeyValueFile::PutText(std::string_view key, ValueType type, std::string_view value) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_text(upsert_, 2, ValueTypeName(type), -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    Write(upsert_, key);
}

bool KeyValueFile::Contains(std::string_view key) {
    std::lock_guard lock(mutex_);
    return Select(key, [](std::string_view, int) { return true; });
}

void KeyValueFile::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    Write(erase_, key);
}

}  // namespace engine::detail
