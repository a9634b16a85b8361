#pragma once
// Whether an open SQLite database is a store of ours, found by reading only: nothing in the file
// changes, so a file that fails can be moved aside with the bytes it had.

#include <string>

struct sqlite3;

namespace engine::detail {

/// The layout version in the file header (user_version); a file with a larger one is from a newer game.
inline constexpr int kStoreSchemaVersion = 1;

enum class StoreVerdict {
    Ok,           // the entries table with the store's layout
    Empty,        // no tables at all: a new store, the table still to be made
    Busy,         // another program holds it locked
    CantOpen,     // SQLite could not open it for reading (a write-ahead log it cannot share, say)
    Corrupt,      // not a database, or a damaged one
    Unreadable,   // any other read failure
    NotAStore,    // a database of some other layout
    NewerSchema,  // a store from a newer game
};

/// Reads the file's integrity, layout version and schema. `detail` says why when the verdict is not Ok
/// or Empty. Accepted layout: entries(key TEXT unique, type TEXT NOT NULL, value) as a table, with no
/// other columns and no triggers on it; other tables beside it are left alone.
StoreVerdict CheckStore(sqlite3* db, std::string& detail);

/// The word in the name of a file moved aside for this verdict.
const char* AsideReason(StoreVerdict verdict);

}  // namespace engine::detail
