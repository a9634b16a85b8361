#include "platform/storage/detail/StoreCheck.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

namespace engine::detail {

namespace {

// A text column as the bytes it holds; empty for NULL or any other SQLite type.
std::string TextAt(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

StoreVerdict ClassifyFailure(sqlite3* db, int rc, std::string& detail) {
    detail = DescribeFailure(db, rc);
    if (IsDiskFailure(rc) && (rc & 0xff) != SQLITE_CANTOPEN && (rc & 0xff) != SQLITE_READONLY)
        return StoreVerdict::Unavailable;
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreVerdict::Busy;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
            return StoreVerdict::CantOpen;  // a log or its index that cannot be made
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
            return StoreVerdict::Corrupt;
        default:
            return StoreVerdict::Unreadable;
    }
}

namespace {

/// Runs `sql` and hands every row to `row`; SQLITE_DONE when all went well.
template <class Row>
int EachRow(sqlite3* db, const std::string& sql, Row&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc;
}

struct Column {
    std::string name, declared;
    bool notNull = false;
    int pk = 0;
};

// Whether `key` alone is unique: the only primary-key column, or the one column of a full unique index.
int KeyIsUnique(sqlite3* db, const std::vector<Column>& columns, bool& unique) {
    int pkColumns = 0;
    bool keyIsPk = false;
    for (const Column& c : columns) {
        if (c.pk > 0) ++pkColumns;
        if (c.pk > 0 && c.name == "key") keyIsPk = true;
    }
    unique = keyIsPk && pkColumns == 1;
    if (unique) return SQLITE_DONE;
    std::vector<std::string> indexes;
    int rc = EachRow(db, "PRAGMA index_list(entries)", [&](sqlite3_stmt* s) {
        // seq, name, unique, origin, partial
        if (sqlite3_column_int(s, 2) == 1 && sqlite3_column_int(s, 4) == 0) indexes.push_back(TextAt(s, 1));
    });
    if (rc != SQLITE_DONE) return rc;
    for (const std::string& index : indexes) {
        std::vector<std::string> names;
        std::string sql = "PRAGMA index_info(\"";
        for (char c : index) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
        sql += "\")";
        rc = EachRow(db, sql, [&](sqlite3_stmt* s) { names.push_back(Lower(TextAt(s, 2))); });
        if (rc != SQLITE_DONE) return rc;
        if (names.size() == 1 && names[0] == "key") unique = true;
    }
    return SQLITE_DONE;
}

}  // namespace

StoreVerdict CheckStore(sqlite3* db, std::string& detail) {
    sqlite3_busy_timeout(db, 2000);

    std::string verdict;
    int rc = EachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = TextAt(s, 0);
    });
    if (rc != SQLITE_DONE) return ClassifyFailure(db, rc, detail);
    if (verdict != "ok") {
        detail =
            verdict.empty() ? std::string("the integrity check gave no verdict") : verdict.substr(0, 200);
        return StoreVerdict::Corrupt;
    }

    int version = 0;
    rc = EachRow(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_DONE) return ClassifyFailure(db, rc, detail);
    if (version > kStoreSchemaVersion) {
        detail = fmt::format("layout version {} is newer than this game's {}", version, kStoreSchemaVersion);
        return StoreVerdict::NewerSchema;
    }

    std::string entriesKind;
    int objects = 0, triggers = 0;
    rc = EachRow(db, "SELECT type, name, tbl_name FROM sqlite_master", [&](sqlite3_stmt* s) {
        const std::string type = TextAt(s, 0), name = TextAt(s, 1), table = Lower(TextAt(s, 2));
        if (Lower(name) == "entries") entriesKind = type;
        if (name.rfind("sqlite_", 0) != 0) ++objects;
        if (type == "trigger" && table == "entries") ++triggers;
    });
    if (rc != SQLITE_DONE) return ClassifyFailure(db, rc, detail);
    if (entriesKind.empty()) {
        if (objects == 0) return StoreVerdict::Empty;
        detail = "it holds other tables and no entries table";
        return StoreVerdict::NotAStore;
    }
    if (entriesKind != "table") {
        detail = fmt::format("its entries is a {}, not a table", entriesKind.substr(0, 20));
        return StoreVerdict::NotAStore;
    }
    if (triggers > 0) {
        detail = "its entries table has triggers";
        return StoreVerdict::NotAStore;
    }

    std::vector<Column> columns;
    rc = EachRow(db, "PRAGMA table_info(entries)", [&](sqlite3_stmt* s) {
        // cid, name, type, notnull, dflt_value, pk
        columns.push_back({Lower(TextAt(s, 1)), Lower(TextAt(s, 2)), sqlite3_column_int(s, 3) != 0,
                           sqlite3_column_int(s, 5)});
    });
    if (rc != SQLITE_DONE) return ClassifyFailure(db, rc, detail);
    auto find = [&](std::string_view name) -> const Column* {
        for (const Column& c : columns)
            if (c.name == name) return &c;
        return nullptr;
    };
    const Column* key = find("key");
    const Column* type = find("type");
    if (columns.size() != 3 || !key || !type || !find("value")) {
        detail = "its entries table does not have exactly the key, type and value columns";
        return StoreVerdict::NotAStore;
    }
    if (!type->notNull) {
        detail = "its type column allows NULL";
        return StoreVerdict::NotAStore;
    }
    if (key->declared != "text" || type->declared != "text") {
        detail = "its key or type column is not TEXT";
        return StoreVerdict::NotAStore;
    }
    bool unique = false;
    rc = KeyIsUnique(db, columns, unique);
    if (rc != SQLITE_DONE) return ClassifyFailure(db, rc, detail);
    if (!unique) {
        detail = "its key column is not unique";
        return StoreVerdict::NotAStore;
    }
    return StoreVerdict::Ok;
}

const char* AsideReason(StoreVerdict verdict) {
    // Every verdict named, so a new one is a compile warning until it has its word.
    switch (verdict) {
        case StoreVerdict::Corrupt:
            return "corrupt";
        case StoreVerdict::NotAStore:
            return "not-a-store";
        case StoreVerdict::NewerSchema:
            return "newer-schema";
        case StoreVerdict::Ok:
        case StoreVerdict::Empty:
        case StoreVerdict::Busy:
        case StoreVerdict::CantOpen:
        case StoreVerdict::Unreadable:
        case StoreVerdict::Unavailable:
            return "unreadable";
    }
    return "unreadable";
}

bool ShownNotAStore(StoreVerdict verdict) {
    switch (verdict) {
        case StoreVerdict::Corrupt:
        case StoreVerdict::NotAStore:
        case StoreVerdict::NewerSchema:
        case StoreVerdict::Unreadable:
            return true;
        case StoreVerdict::Ok:
        case StoreVerdict::Empty:
        case StoreVerdict::Busy:
        case StoreVerdict::CantOpen:
        case StoreVerdict::Unavailable:
            return false;
    }
    return false;
}

bool IsDiskFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

std::string DescribeFailure(sqlite3* db, int rc) {
    // The shared-memory index and a log that cannot grow fail as I/O errors; errno tells the full disk.
    const bool io = (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN;
    if ((rc & 0xff) == SQLITE_FULL || (io && db && sqlite3_system_errno(db) == ENOSPC))
        return "the disk is full";
    if (!db || sqlite3_errcode(db) == SQLITE_OK) return sqlite3_errstr(rc);
    return sqlite3_errmsg(db);
}

}  // namespace engine::detail
