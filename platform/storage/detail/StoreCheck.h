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
    Unavailable,  // the disk failed (an I/O error, no space, no memory): says nothing about the file
};

/// Reads the file's integrity, layout version and schema. `detail` says why when the verdict is not Ok
/// or Empty. Accepted layout: entries(key TEXT unique, type TEXT NOT NULL, value) as a table, with no
/// other columns and no triggers on it; other tables beside it are left alone.
StoreVerdict CheckStore(sqlite3* db, std::string& detail);

/// The verdict on a file whose reading failed with `rc`, and in `detail` why.
StoreVerdict ClassifyFailure(sqlite3* db, int rc, std::string& detail);

/// The word in the name of a file moved aside for this verdict.
const char* AsideReason(StoreVerdict verdict);

/// Whether the verdict shows the file is no store of ours, so that it may be moved aside; a file that
/// could not be read because of the disk or a lock is never one.
bool ShownNotAStore(StoreVerdict verdict);

/// Whether a failure with this SQLite result code came from the disk or the machine (I/O error, no
/// space, no memory, a file that cannot be opened or written) rather than from the store's content.
bool IsDiskFailure(int rc);

/// What went wrong, for a log line: "the disk is full" when it is, else SQLite's message for `rc`.
std::string DescribeFailure(sqlite3* db, int rc);

}  // namespace engine::detail
