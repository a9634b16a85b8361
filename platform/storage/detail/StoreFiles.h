#pragma once
// The file side of a store: whether it can be written, and moving a broken one aside.

#include <filesystem>
#include <string>

namespace engine::detail {

/// Empty when the file and its folder can be written; otherwise why not. A store in write-ahead-log
/// mode also needs its folder, for the log and its index beside the file.
std::string WhyNotWritable(const std::filesystem::path& path);

/// "<name>.<reason>-YYYYMMDD-HHMMSS" beside `path` (local time), with "-2", "-3", ... when taken.
std::filesystem::path AsideName(const std::filesystem::path& path, const char* reason);

/// Renames the file and any journal or log it left behind, so a stale journal is never played into the
/// new store. False (with `error`) when the file itself could not be renamed.
bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& error);

/// `path` as an SQLite file URI with `query`, every byte that is not plainly safe percent-encoded.
std::string SqliteUri(const std::filesystem::path& path, const char* query);

}  // namespace engine::detail
