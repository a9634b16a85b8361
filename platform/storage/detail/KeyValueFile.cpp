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

// Null when SQLite could not open it; then `verdict` and `detail`, when given, say why.
sqlite3* OpenRaw(const std::string& name, int flags, StoreVerdict* verdict = nullptr,
                 std::string* detail = nullptr) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why;
        const StoreVerdict v = ClassifyFailure(db, rc, why);
        if (verdict) *verdict = v;
        if (detail) *detail = "SQLite could not open it: " + why;
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// SQLITE_OK, or the failure with `detail` saying why (taken before the rollback clears it).
int CreateTable(sqlite3* db, std::string& detail) {
    std::string sql =
        fmt::format("BEGIN; {}; PRAGMA user_version={}; COMMIT", kCreateTable, kStoreSchemaVersion);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return rc;
    detail = DescribeFailure(db, rc);
    Exec(db, "ROLLBACK");
    return rc;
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
                                                         std::string* why, StoreVerdict* verdictOut) {
    std::unique_ptr<KeyValueFile> file(new KeyValueFile());
    file->db_ = db;  // closed with the file on failure
    file->label_ = std::string(label);
    std::string detail;
    StoreVerdict verdict = CheckStore(db, detail);
    bool ok = verdict == StoreVerdict::Ok || verdict == StoreVerdict::Empty;
    if (ok) {
        int rc = verdict == StoreVerdict::Empty ? CreateTable(db, detail) : SQLITE_OK;
        if (rc == SQLITE_OK && !file->Prepare()) {
            rc = sqlite3_errcode(db);
            detail = DescribeFailure(db, rc);
        }
        if (rc != SQLITE_OK) {
            // Only a refusal of the layout says the file is not a store; a failing disk does not.
            verdict = IsDiskFailure(rc) ? StoreVerdict::Unavailable : StoreVerdict::NotAStore;
            ok = false;
        }
    }
    if (verdictOut) *verdictOut = verdict;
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
    sqlite3* db = OpenRaw(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &o.verdict, &o.detail);
    if (!db) return o;
    o.verdict = CheckStore(db, o.detail);
    if (o.verdict == StoreVerdict::Ok) {
        // The statements are prepared (a read of the schema) before anything is written.
        o.file = KeyValueFile::OpenDatabase(db, label, &o.detail, &o.verdict);
        if (o.file && !MakeDurable(db)) {
            // A store, readable: the caller falls back to a copy.
            const int rc = sqlite3_errcode(db);
            o.detail = DescribeFailure(db, rc);
            if (IsDiskFailure(rc)) o.verdict = StoreVerdict::Unavailable;
            o.file.reset();
        }
        return o;
    }
    if (o.verdict == StoreVerdict::Empty) {
        if (!MakeDurable(db)) {
            o.detail = DescribeFailure(db, sqlite3_errcode(db));
            sqlite3_close_v2(db);
            return o;
        }
        o.file = KeyValueFile::OpenDatabase(db, label, &o.detail, &o.verdict);
        return o;
    }
    sqlite3_close_v2(db);
    return o;
}

// The file read without writing (as it is: no log replayed into it), copied into memory.
Outcome OpenCopy(const fs::path& path, std::string_view label) {
    Outcome o;
    // Without a write-ahead log beside it the file alone holds the store: read as immutable, nothing is
    // made beside it. A log left by a killed writer is read too where its index can be had, or read
    // into memory when the index cannot grow (a full disk); elsewhere the file alone is what there is.
    fs::path log = path;
    log += "-wal";
    std::error_code ec;
    std::vector<const char*> queries;
    if (fs::exists(log, ec)) {
        queries.push_back("mode=ro");
        queries.push_back("mode=ro&readonly_shm=1");
    }
    queries.push_back("immutable=1");
    for (const char* query : queries) {
        sqlite3* ro =
            OpenRaw(SqliteUri(path, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &o.verdict, &o.detail);
        if (!ro) {
            if (o.verdict != StoreVerdict::CantOpen && o.verdict != StoreVerdict::Unavailable) return o;
            continue;
        }
        o.verdict = CheckStore(ro, o.detail);
        if (o.verdict == StoreVerdict::Ok || o.verdict == StoreVerdict::Empty) {
            // A store it is: failing to copy it says nothing against the file.
            sqlite3* mem = CopyToMemory(ro, o.detail);
            if (mem) o.file = KeyValueFile::OpenDatabase(mem, label, &o.detail, &o.verdict);
            if (!o.file) o.verdict = StoreVerdict::Unavailable;
        }
        sqlite3_close_v2(ro);
        if (o.verdict != StoreVerdict::CantOpen && o.verdict != StoreVerdict::Unavailable) return o;
    }
    return o;
}

}  // namespace

std::unique_ptr<KeyValueFile> KeyValueFile::OpenFile(const fs::path& path, std::string_view label) {
    std::error_code ec;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    auto readOnlyWarning = [&](const std::string& why) {
        return fmt::format(
            "The {} {} is read-only ({}); its values are used, but progress in this run will not be saved.",
            label, path.string(), why);
    };

    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool exists = fs::exists(path, ec);
        const std::string notWritable = exists ? WhyNotWritable(path) : std::string();
        // Set when the store is played from a copy in memory: the one line that says so.
        std::string warning = notWritable.empty() ? std::string() : readOnlyWarning(notWritable);
        Outcome o = notWritable.empty() ? OpenWritable(path, label) : OpenCopy(path, label);
        if (!o.file && exists && notWritable.empty() &&
            (o.verdict == StoreVerdict::Ok || o.verdict == StoreVerdict::CantOpen ||
             o.verdict == StoreVerdict::Unavailable)) {
            // Readable, perhaps, though not for writing: a copy keeps the player's values.
            warning = o.verdict == StoreVerdict::Unavailable
                          ? fmt::format(
                                "The {} {} cannot be written ({}); its values are used, but progress "
                                "in this run will not be saved.",
                                label, path.string(), o.detail)
                          : readOnlyWarning("it cannot be opened for writing: " + o.detail);
            o = OpenCopy(path, label);
        }
        if (o.file) {
            o.file->path_ = path;
            if (!warning.empty()) {
                o.file->readOnly_ = true;
                Log::Warning(warning);
            }
            return std::move(o.file);
        }

        if (o.verdict == StoreVerdict::Busy) {
            Log::Error(fmt::format(
                "The {} {} is in use by another program ({}); keeping it for this run in memory only.", label,
                path.string(), o.detail));
            return nullptr;
        }
        if (exists && !ShownNotAStore(o.verdict) && o.verdict != StoreVerdict::Ok &&
            o.verdict != StoreVerdict::Empty) {
            // The disk failed, not the file: it stays, for a run on a disk that works.
            Log::Error(fmt::format(
                "The {} {} could not be read ({}); it is left as it is, and this run keeps the store in "
                "memory only, so progress in this run will not be saved.",
                label, path.string(), o.detail));
            return nullptr;
        }
        if (attempt > 0 || !exists || !ShownNotAStore(o.verdict)) {
            Log::Error(
                fmt::format("The {} {} could not be created ({}); keeping it for this run in memory only.",
                            label, path.string(), o.detail));
            return nullptr;
        }
        const char* reason = AsideReason(o.verdict);
        std::string moveError;
        const fs::path aside = MoveStoreAside(path, reason, moveError);
        if (aside.empty()) {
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

int KeyValueFile::Step(const Change& change) {
    sqlite3_stmt* stmt = std::holds_alternative<std::monostate>(change.value) ? erase_ : upsert_;
    BindKey(stmt, change.key);
    if (stmt == upsert_) {
        sqlite3_bind_text(stmt, 2, ValueTypeName(change.type), -1, SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int64_t>(&change.value))
            sqlite3_bind_int64(stmt, 3, *i);
        else if (const auto* d = std::get_if<double>(&change.value))
            sqlite3_bind_double(stmt, 3, *d);
        else if (const auto* t = std::get_if<std::string_view>(&change.value))
            sqlite3_bind_text(stmt, 3, t->empty() ? "" : t->data(), static_cast<int>(t->size()),
                              SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

KeyValueFile::Change KeyValueFile::View(const KeptChange& kept) {
    Change c{kept.key, kept.type, std::monostate{}};
    if (const auto* i = std::get_if<std::int64_t>(&kept.value)) c.value = *i;
    if (const auto* d = std::get_if<double>(&kept.value)) c.value = *d;
    if (const auto* t = std::get_if<std::string>(&kept.value)) c.value = std::string_view(*t);
    return c;
}

KeyValueFile::KeptChange KeyValueFile::Keep(const Change& change) {
    KeptChange k{std::string(change.key), change.type, std::monostate{}};
    if (const auto* i = std::get_if<std::int64_t>(&change.value)) k.value = *i;
    if (const auto* d = std::get_if<double>(&change.value)) k.value = *d;
    if (const auto* t = std::get_if<std::string_view>(&change.value)) k.value = std::string(*t);
    return k;
}

void KeyValueFile::Write(const Change& change) {
    const bool onDisk = !readOnly_ && !path_.empty();
    // A transaction's writes are kept until it commits, so that a disk that fails under it does not
    // lose them for the run.
    const bool keep = onDisk && depth_ > 0;
    if (keep) pending_.push_back(Keep(change));
    const int rc = Step(change);
    if (rc == SQLITE_DONE) return;
    if (onDisk && IsDiskFailure(rc)) {
        FallBackToMemory(rc);  // carries the transaction's writes over, this one included
        if (!keep) Step(change);
        return;
    }
    if (keep) pending_.pop_back();
    ReportFailure(std::holds_alternative<std::monostate>(change.value) ? "delete a key" : "save a key", rc);
}

void KeyValueFile::FallBackToMemory(int rc) {
    const std::string why = DescribeFailure(db_, rc);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    std::string copyError;
    sqlite3* mem = CopyToMemory(db_, copyError);
    std::string ignored;
    if (!mem && (mem = OpenRaw(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) &&
        CreateTable(mem, ignored) != SQLITE_OK) {
        sqlite3_close_v2(mem);
        mem = nullptr;
    }
    readOnly_ = true;  // one fall back, one line, whatever happens below
    if (!mem) {
        pending_.clear();
        Log::Error(
            fmt::format("The {} {} could not be written ({}), and no copy of it could be made in memory.",
                        label_, path_.string(), why));
        return;
    }
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    select_ = upsert_ = erase_ = nullptr;
    sqlite3_close_v2(db_);  // a log it cannot fold in for want of space stays beside the file
    db_ = mem;
    if (!Prepare()) {
        Log::Error(fmt::format("The {} could not be prepared in memory ({}).", label_, sqlite3_errmsg(db_)));
        pending_.clear();
        return;
    }
    for (const KeptChange& c : pending_) Step(View(c));
    pending_.clear();
    if (copyError.empty())
        Log::Warning(
            fmt::format("The {} {} could not be written ({}); what it held is kept, but progress from "
                        "now on in this run will not be saved.",
                        label_, path_.string(), why));
    else
        Log::Warning(
            fmt::format("The {} {} could not be written ({}) nor read ({}); the file is left as it "
                        "is, and this run goes on with an empty store whose progress will not be "
                        "saved.",
                        label_, path_.string(), why, copyError));
}

void KeyValueFile::PutInteger(std::string_view key, ValueType type, std::int64_t value) {
    std::lock_guard lock(mutex_);
    Write({key, type, value});
}

void KeyValueFile::PutReal(std::string_view key, ValueType type, double value) {
    std::lock_guard lock(mutex_);
    Write({key, type, value});
}

void KeyValueFile::PutText(std::string_view key, ValueType type, std::string_view value) {
    std::lock_guard lock(mutex_);
    Write({key, type, value});
}

bool KeyValueFile::Contains(std::string_view key) {
    std::lock_guard lock(mutex_);
    return Select(key, [](std::string_view, int) { return true; });
}

void KeyValueFile::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    Write({key, ValueType::Int, std::monostate{}});
}

void KeyValueFile::BeginTransaction() {
    std::lock_guard lock(mutex_);
    if (depth_++ > 0) return;
    // Immediate: the write lock is taken now (waiting for another writer as long as a write would), so
    // no write inside can find the store busy.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if (!readOnly_ && !path_.empty() && IsDiskFailure(rc))
        FallBackToMemory(rc);
    else
        ReportFailure("begin a change", rc);  // its writes are then committed one by one
}

void KeyValueFile::EndTransaction() {
    std::lock_guard lock(mutex_);
    if (depth_ == 0 || --depth_ > 0) return;
    if (!sqlite3_get_autocommit(db_)) {
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (!readOnly_ && !path_.empty() && IsDiskFailure(rc)) {
                FallBackToMemory(rc);
            } else {
                ReportFailure("save a change", rc);
                Exec(db_, "ROLLBACK");
            }
        }
    }
    pending_.clear();
}

}  // namespace engine::detail
