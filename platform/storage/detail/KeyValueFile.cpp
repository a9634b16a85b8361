#include "platform/storage/detail/KeyValueFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "platform/core/Log.h"

namespace engine::detail {

namespace fs = std::filesystem;

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::Bool: return "bool";
        case ValueType::String: return "string";
        case ValueType::DateTime: return "datetime";
    }
    return "?";
}

namespace {

constexpr const char* kCreateTable = "CREATE TABLE entries(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// An empty view may carry no pointer; bind it as the empty text, never as NULL.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Local time as 20261226-082100, for the names of files moved aside.
std::string StampNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path AsideName(const fs::path& path, const char* reason) {
    std::string base = fmt::format("{}.{}-{}", path.filename().string(), reason, StampNow());
    fs::path candidate = path.parent_path() / base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = path.parent_path() / fmt::format("{}-{}", base, n);
    return candidate;
}

// Moves the file and any journal it left behind, so a stale journal is never played into the new store.
bool MoveAside(const fs::path& path, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        if (fs::exists(side, ec)) {
            fs::path sideAside = aside;
            sideAside += suffix;
            fs::rename(side, sideAside, ec);
        }
    }
    return true;
}

const char* ReasonName(int probe) {
    switch (probe) {
        case 2: return "corrupt";
        case 3: return "unreadable";
        case 4: return "not-a-store";
        case 5: return "newer-schema";
    }
    return "unusable";
}

}  // namespace

KeyValueFile::Probe KeyValueFile::ProbeAndPrepare(sqlite3* db, std::string& detail) {
    auto classify = [&](int rc) {
        detail = sqlite3_errmsg(db);
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED: return Probe::Busy;
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_FORMAT:
            case SQLITE_SCHEMA: return Probe::Corrupt;
            default: return Probe::Unreadable;
        }
    };
    sqlite3_busy_timeout(db, 2000);

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        sqlite3_finalize(stmt);
        return classify(rc);
    }
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (verdict != "ok") {
        detail = verdict;
        return Probe::Corrupt;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        detail = "the file is read-only";
        return Probe::Unreadable;
    }

    int version = 0;
    rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    if (sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    if (version > kSchemaVersion) {
        detail = fmt::format("layout version {} is newer than this game's {}", version, kSchemaVersion);
        return Probe::NewerSchema;
    }

    int others = 0;
    bool hasEntries = false;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string_view name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (name == "entries")
            hasEntries = true;
        else if (name.rfind("sqlite_autoindex_entries", 0) != 0)
            ++others;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return classify(rc);

    if (hasEntries) {
        bool key = false, type = false, value = false;
        rc = sqlite3_prepare_v2(db, "PRAGMA table_info(entries)", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return classify(rc);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string_view col = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            key |= col == "key";
            type |= col == "type";
            value |= col == "value";
        }
        sqlite3_finalize(stmt);
        if (!(key && type && value)) {
            detail = "its entries table lacks the key, type or value column";
            return Probe::NotAStore;
        }
    } else if (others > 0) {
        detail = "it holds other tables and no entries table";
        return Probe::NotAStore;
    }

    // Durable on return: every commit is synced into the write-ahead log (one sync per write instead of
    // the rollback journal's three); closing folds the log back into the file.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL"))
        return classify(sqlite3_errcode(db));
    if (!hasEntries) {
        std::string sql = fmt::format("BEGIN; {}; PRAGMA user_version={}; COMMIT", kCreateTable, kSchemaVersion);
        if (!Exec(db, sql.c_str())) {
            Probe p = classify(sqlite3_errcode(db));
            Exec(db, "ROLLBACK");
            return p;
        }
    }
    return Probe::Ok;
}

std::unique_ptr<KeyValueFile> KeyValueFile::OpenFile(const fs::path& path, std::string_view label) {
    std::error_code ec;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<KeyValueFile> file(new KeyValueFile());
        file->path_ = path;
        file->label_ = std::string(label);
        int rc = sqlite3_open_v2(path.c_str(), &file->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string detail;
        Probe probe = rc == SQLITE_OK ? ProbeAndPrepare(file->db_, detail) : Probe::Unreadable;
        if (rc != SQLITE_OK) detail = file->db_ ? sqlite3_errmsg(file->db_) : sqlite3_errstr(rc);
        if (probe == Probe::Ok && file->Prepare()) return file;
        if (probe == Probe::Ok) {
            detail = sqlite3_errmsg(file->db_);
            probe = Probe::Unreadable;
        }
        sqlite3_close_v2(file->db_);
        file->db_ = nullptr;

        if (probe == Probe::Busy) {
            Log::Error(fmt::format("The {} {} is in use by another program ({}); keeping it for this run in memory only.",
                                   label, path.string(), detail));
            return nullptr;
        }
        if (attempt > 0 || !fs::exists(path, ec)) {
            Log::Error(fmt::format("The {} {} could not be created ({}); keeping it for this run in memory only.", label,
                                   path.string(), detail));
            return nullptr;
        }
        const char* reason = ReasonName(static_cast<int>(probe));
        fs::path aside = AsideName(path, reason);
        std::string moveError;
        if (!MoveAside(path, aside, moveError)) {
            Log::Error(fmt::format("The {} {} cannot be used ({}) and could not be moved aside ({}); keeping it for this "
                                   "run in memory only.",
                                   label, path.string(), detail, moveError));
            return nullptr;
        }
        Log::Error(fmt::format("The {} {} cannot be used ({}: {}); moved it aside to {} and starting with an empty store.",
                               label, path.string(), reason, detail, aside.filename().string()));
    }
    return nullptr;
}

std::unique_ptr<KeyValueFile> KeyValueFile::OpenInMemory(std::string_view label) {
    std::unique_ptr<KeyValueFile> file(new KeyValueFile());
    file->label_ = std::string(label);
    std::string detail;
    if (sqlite3_open_v2(":memory:", &file->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        ProbeAndPrepare(file->db_, detail) != Probe::Ok || !file->Prepare()) {
        Log::Error(fmt::format("The {} could not be created in memory.", label));
        return nullptr;
    }
    return file;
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
    Log::Error(fmt::format("The {} could not {} ({}).", label_, what, rc == SQLITE_OK ? "?" : sqlite3_errmsg(db_)));
}

template <class Read>
bool KeyValueFile::Select(std::string_view key, Read&& read) {
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        std::string_view type = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        found = read(type, sqlite3_column_type(select_, 1));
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
        if (stored != ValueTypeName(type) || (column != SQLITE_FLOAT && column != SQLITE_INTEGER)) return false;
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
    sqlite3_bind_text(upsert_, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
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
